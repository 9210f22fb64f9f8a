/*
 * Writes text and moves the cursor inside a window of the screen, wrapping at its right edge and
 * scrolling at its bottom. Callers count columns and rows from the window's corner, the code
 * inside works in 1-based screen positions, and the BIOS scroll wants them from 0. The cursor
 * position is not stored here: it is fetched with GetCursorState and put back with SetCursorPos.
 */
#include "screen/console.h"

#include "screen/cursor.h"
#include "screen/video_access.h"

namespace {

int WindowWidth(const ConsoleWindow& w) { return w.right - w.left + 1; }
int WindowHeight(const ConsoleWindow& w) { return w.bottom - w.top + 1; }

// A BIOS scroll (06h up, 07h down) of the window's rows top..bottom (screen rows, 1-based).
void ScrollRows(Screen& screen, uint8_t service, int top, int bottom, uint8_t lines) {
  const ConsoleWindow& w = screen.window;
  VideoRegs regs;
  regs.set_ah(service);
  regs.set_al(lines);
  // BH is the attribute the BIOS gives to the rows it blanks.
  regs.set_bh(screen.display.CurrentAttr);
  regs.set_ch(static_cast<uint8_t>(top - 1));
  regs.set_cl(static_cast<uint8_t>(w.left - 1));
  regs.set_dh(static_cast<uint8_t>(bottom - 1));
  regs.set_dl(static_cast<uint8_t>(w.right - 1));
  screen.platform->adapter().VideoBios(regs);
}

}  // namespace

void SetTextMode(Screen& screen, uint8_t mode) {
  VideoRegs regs;
  regs.set_al(mode);
  screen.platform->adapter().VideoBios(regs);
  ResetWindow(screen);
  screen.display.CurrentAttr = screen.display.SavedTextAttr;
}

void SetWindow(Screen& screen, int x1, int y1, int x2, int y2) {
  // A window that does not fit is refused whole, not clipped, and both the old window and the
  // cursor stay as they were.
  if (x1 < 1 || x1 > x2 || x2 > kScreenColumns || y1 < 1 || y1 > y2 ||
      y2 > screen.display.ScreenRows) {
    return;
  }
  screen.window = ConsoleWindow{static_cast<uint8_t>(x1), static_cast<uint8_t>(y1),
                                static_cast<uint8_t>(x2), static_cast<uint8_t>(y2)};
  MoveCursor(screen, 1, 1);
}

void ResetWindow(Screen& screen) {
  screen.window = ConsoleWindow{1, 1, kScreenColumns, screen.display.ScreenRows};
}

void MoveCursor(Screen& screen, int col, int row) {
  const ConsoleWindow& w = screen.window;
  if (col < 1 || col > WindowWidth(w) || row < 1 || row > WindowHeight(w)) return;
  // Turns window positions into screen positions: with left at 10, column 3 is screen column 12.
  SetCursorPos(screen, static_cast<uint8_t>(w.left + col - 1),
               static_cast<uint8_t>(w.top + row - 1));
}

int CursorCol(Screen& screen) { return GetCursorState(screen).col - screen.window.left + 1; }

int CursorRow(Screen& screen) { return GetCursorState(screen).row - screen.window.top + 1; }

void ClearScreen(Screen& screen) {
  // A line count of 0 tells the BIOS to blank the whole area.
  ScrollRows(screen, 0x06, screen.window.top, screen.window.bottom, 0);
  MoveCursor(screen, 1, 1);
}

void ClearToLineEnd(Screen& screen) {
  const CursorState cursor = GetCursorState(screen);
  VideoAccess video(screen);
  // Stops at the window's edge, not the screen's, and leaves the cursor where it is.
  for (int col = cursor.col; col <= screen.window.right; ++col) {
    video.Write(VideoAccess::Index(col, cursor.row), Cell{' ', screen.display.CurrentAttr});
  }
}

void InsertRow(Screen& screen) {
  // Scrolling down from the cursor's row leaves that row blank and pushes the window's last row
  // out; rows above the cursor stay.
  ScrollRows(screen, 0x07, GetCursorState(screen).row, screen.window.bottom, 1);
}

void DeleteRow(Screen& screen) {
  ScrollRows(screen, 0x06, GetCursorState(screen).row, screen.window.bottom, 1);
}

void ConsoleWrite(Screen& screen, std::string_view text) {
  const ConsoleWindow& w = screen.window;
  const CursorState cursor = GetCursorState(screen);
  int col = cursor.col;
  int row = cursor.row;
  auto line_feed = [&] {
    // On the last row the text moves up instead, and row stays at the bottom. The column is kept,
    // so a new line at the left edge needs '\r' too.
    if (++row > w.bottom) {
      ScrollRows(screen, 0x06, w.top, w.bottom, 1);
      row = w.bottom;
    }
  };
  for (char c : text) {
    switch (c) {
      case '\r':
        col = w.left;
        break;
      case '\n':
        line_feed();
        break;
      case '\b':
        // Steps back without erasing and stops at the left edge.
        if (col > w.left) --col;
        break;
      case '\a':
        screen.platform->adapter().Beep();
        break;
      default: {
        VideoAccess video(screen);
        video.Write(VideoAccess::Index(col, row),
                    Cell{static_cast<uint8_t>(c), screen.display.CurrentAttr});
        // Wraps as soon as the last column is filled. A text exactly as wide as the window,
        // written from its left edge with ConsoleWriteLine, therefore moves down two rows.
        if (++col > w.right) {
          col = w.left;
          line_feed();
        }
      }
    }
  }
  // The cursor is set once, after the whole text; until then col and row stand in for it.
  SetCursorPos(screen, static_cast<uint8_t>(col), static_cast<uint8_t>(row));
}

void ConsoleWriteLine(Screen& screen, std::string_view text) {
  ConsoleWrite(screen, text);
  ConsoleWrite(screen, "\r\n");
}
