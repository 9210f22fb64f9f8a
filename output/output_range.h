// The question that chooses the manuscript lines to print or send to a file.
#pragma once

#include "view/viewer.h"

/// Fixes a following block, then asks for the whole manuscript, the section, the screen or
/// the marked text and sets OutFirst, OutLast and MarkedOutput. PromptExitKey is 27 when the
/// user cancelled or there is nothing to output; the caller then stops.
void ChooseOutputRange(Viewer& v);
