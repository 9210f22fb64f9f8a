// What a state read back from a swap image may hold: only what the viewer itself could have
// written, so that a child which rewrote the image (and its checksum) cannot steer it.
#pragma once

#include <string>

#include "view/viewer.h"

/// The first field of `restored` out of the range the viewer keeps it in, or that differs
/// from what `own` knows for certain (the bound text blocks, the swap file's name and
/// handle); "" when every field may be the viewer's own.
std::string SwapStateFault(const Viewer& restored, const Viewer& own);
