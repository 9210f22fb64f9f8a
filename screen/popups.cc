/*
 * Keeps open pop-ups as a stack inside Screen. Opening records the covered cells and the cursor
 * before the panel is drawn, and closing puts back the newest record, so overlapping panels come
 * off in reverse order.
 */
#include "screen/popups.h"

#include <algorithm>

#include "screen/areas.h"
#include "screen/cursor.h"

void OpenPopUp(Screen& screen, int x1, int y1, int x2, int y2, uint8_t fg, uint8_t bg,
               uint8_t style) {
  PopUpStack& stack = screen.popups;
  if (stack.count >= kMaxPopUps) return;
  ++stack.count;
  SavedArea& entry = stack.entries[stack.count - 1];
  // Both corners are included, so 20..60 by 5..15 needs 41 * 11 = 451 cells; a reversed rectangle
  // counts as 0 instead of going negative.
  const int cells = std::max(x2 - x1 + 1, 0) * std::max(y2 - y1 + 1, 0);
  entry.cells.assign(static_cast<size_t>(cells), Cell{});
  SaveArea(screen, x1, y1, x2, y2, entry.cells);
  entry.x1 = static_cast<uint8_t>(x1);
  entry.y1 = static_cast<uint8_t>(y1);
  entry.x2 = static_cast<uint8_t>(x2);
  entry.y2 = static_cast<uint8_t>(y2);
  const CursorState cursor = GetCursorState(screen);
  entry.cursor_col = cursor.col;
  entry.cursor_row = cursor.row;
  entry.cursor_start = cursor.start;
  entry.cursor_end = cursor.end;
  PanelArea(screen, x1, y1, x2, y2, fg, bg, style);
}

void ClosePopUp(Screen& screen) {
  PopUpStack& stack = screen.popups;
  if (stack.count == 0) return;
  SavedArea& entry = stack.entries[stack.count - 1];
  RestoreArea(screen, entry.x1, entry.y1, entry.x2, entry.y2, entry.cells);
  SetCursorPos(screen, entry.cursor_col, entry.cursor_row);
  SetCursorShape(screen, entry.cursor_start, entry.cursor_end);
  // Empties the slot so that a closed pop-up keeps no saved cells.
  entry = SavedArea{};
  --stack.count;
}
