// The main loop: one key at a time, dispatched to navigation or to the dialogues.
#pragma once

#include "view/viewer.h"

void KeyLoop(Viewer& v);
/// One pass of the loop for a key already read: dispatch, then the position on the bars.
/// False when the loop ends (Q, or the program is ending).
bool HandleKey(Viewer& v, uint8_t code, bool extended);

/// Down and Space: one line on, the body scrolled by a row.
void LineDown(Viewer& v);
/// The page body (rows 2 .. ScreenRows - 1) moves one row down (true) or up.
void ScrollBody(Viewer& v, bool down);
/// Esc in a document with at most one section: "  Quit? (Y/N) Y  ".
void QuitPrompt(Viewer& v);
