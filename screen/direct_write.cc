/*
 * Writes characters and attributes straight into screen cells through VideoAccess, without the
 * console's wrapping, scrolling or control characters. The colour, centring and row-clearing
 * variants come down to PokeText, which works out one cell index and counts on from it. Only
 * PokeAtCursor uses the console's cursor and window.
 */
#include "screen/direct_write.h"

#include "screen/console.h"
#include "screen/video_access.h"

namespace {

constexpr size_t kMaxRun = 80;  // texts given by colour numbers are cut to one screen row

}  // namespace

// A count above 80 gives a single character, not a cut run: 80 gives 80, 81 gives 1. CharRun has
// no such limit.
std::string RepeatChar(uint8_t n, char ch) {
  if (n == 0) return std::string();
  if (n > kScreenColumns) return std::string(1, ch);
  return std::string(n, ch);
}

std::string CharRun(uint8_t n, char ch) { return std::string(n, ch); }

void PokeText(Screen& screen, int col, int row, uint8_t attr, std::string_view text) {
  VideoAccess video(screen);
  int index = VideoAccess::Index(col, row);
  for (char c : text) video.Write(index++, Cell{static_cast<uint8_t>(c), attr});
}

void ClearRestOfRow(Screen& screen, int col, int row, uint8_t attr) {
  if (col < 1 || col > kScreenColumns) return;
  PokeText(screen, col, row, attr, std::string(kScreenColumns - col + 1, ' '));
}

void PokeChars(Screen& screen, int col, int row, std::string_view text) {
  VideoAccess video(screen);
  int index = VideoAccess::Index(col, row);
  for (char c : text) video.WriteChar(index++, static_cast<uint8_t>(c));
}

void PokeAttrs(Screen& screen, int col, int row, uint8_t attr, uint16_t count) {
  VideoAccess video(screen);
  const int first = VideoAccess::Index(col, row);
  for (int index = first; index < first + count; ++index) video.WriteAttr(index, attr);
}

void PokeTextColours(Screen& screen, int col, int row, uint8_t fg, uint8_t bg,
                     std::string_view text) {
  PokeText(screen, col, row, MakeAttr(fg, bg), text.substr(0, kMaxRun));
}

// An odd remainder goes to the right: 5 characters in columns 1 to 80 start at 1 + 75 / 2 = 38.
// Text as wide as the span or wider starts at x1 and is not cut at x2.
void CentreText(Screen& screen, int x1, int x2, int row, uint8_t attr, std::string_view text) {
  const int span = x2 - x1 + 1;
  const int length = static_cast<int>(text.size());
  const int start = length < span ? x1 + (span - length) / 2 : x1;
  PokeText(screen, start, row, attr, text);
}

void CentreColours(Screen& screen, int x1, int x2, int row, uint8_t fg, uint8_t bg,
                   std::string_view text) {
  CentreText(screen, x1, x2, row, MakeAttr(fg, bg), text.substr(0, kMaxRun));
}

void PokeAtCursor(Screen& screen, std::string_view text) {
  const int col = CursorCol(screen);
  const int row = CursorRow(screen);
  const ConsoleWindow& w = screen.window;
  // The cursor is relative to the window, cells to the screen: column 3 in a window whose left
  // edge is 5 is screen column 7.
  PokeText(screen, w.left + col - 1, w.top + row - 1, screen.display.CurrentAttr, text);
  MoveCursor(screen, col + static_cast<int>(text.size()), row);
}
