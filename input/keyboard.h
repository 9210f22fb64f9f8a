// Reading the keyboard: one key as a one-byte code plus the extended-key flag.
#pragma once

#include <cstdint>

#include "view/viewer.h"

/// Waits for one key. A plain key returns its character byte with ExtendedKey cleared; an
/// extended key (ascii 0) returns its scan code with ExtendedKey set.
uint8_t GetKey(Viewer& v);

/// GetKey that also wakes on a change of terminal size: then it returns 0 with *resized true
/// and no key read. Otherwise *resized is false.
uint8_t GetKeyOrResize(Viewer& v, bool* resized);

/// Start-up: the monochrome flag from the BIOS video mode (7 = monochrome).
void InitKeyboard(Viewer& v);
