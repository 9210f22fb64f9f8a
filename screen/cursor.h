// The BIOS cursor of the active display page: position and shape.
#pragma once

#include <cstdint>

#include "screen/screen.h"

/// Cursor position (1-based) and scan lines; a hidden cursor reads back as 0, 0.
struct CursorState {
  uint8_t col = 1, row = 1;
  uint8_t start = 0, end = 0;
};

CursorState GetCursorState(Screen& screen);
/// Places the BIOS cursor at a 1-based column and row.
void SetCursorPos(Screen& screen, uint8_t col, uint8_t row);
/// Sets the cursor's scan lines; (0, 0) hides it.
void SetCursorShape(Screen& screen, uint8_t start, uint8_t end);
/// An underline cursor from CursorTop.
void ShowTextCursor(Screen& screen);
void HideTextCursor(Screen& screen);
