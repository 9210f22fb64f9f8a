// Pop-up panels that save what they cover, and the cursor, until they close.
#pragma once

#include <cstdint>

#include "screen/screen.h"

/// Saves the rectangle and the cursor state on the pop-up stack, then draws a panel on it.
/// With the stack full nothing happens.
void OpenPopUp(Screen& screen, int x1, int y1, int x2, int y2, uint8_t fg, uint8_t bg,
               uint8_t style);
/// Restores and drops the newest pop-up's area and cursor; nothing when none is open.
void ClosePopUp(Screen& screen);
