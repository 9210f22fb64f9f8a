/*
 * Draws and copies rectangles of text cells by splitting each into rows. The drawing routines hand
 * each row, or each piece of a frame, to the Poke calls, while saving and restoring open one
 * VideoAccess and move single cells by index. Fills and panels are built from the simpler
 * routines, where the order of the steps matters, and reading one cell is a save of a 1 by 1
 * rectangle.
 */
#include "screen/areas.h"

#include <algorithm>
#include <string>

#include "screen/direct_write.h"
#include "screen/video_access.h"

namespace {

struct FrameChars {
  char top_left, top_right, bottom_left, bottom_right, horizontal, vertical;
};

// Code page 437 line drawing, by style.
constexpr FrameChars kFrames[] = {
    {'\xDA', '\xBF', '\xC0', '\xD9', '\xC4', '\xB3'},  // 1 single line
    {'\xC9', '\xBB', '\xC8', '\xBC', '\xCD', '\xBA'},  // 2 double line
};

// The view points at the caller's char, so c must outlive it. The members of kFrames do, being
// static.
std::string_view One(const char& c) { return std::string_view(&c, 1); }

}  // namespace

void PaintArea(Screen& screen, int x1, int y1, int x2, int y2, uint8_t fg, uint8_t bg) {
  for (int row = y1; row <= y2; ++row) {
    // Both edge columns count, hence the + 1: columns 3 to 8 are 6 cells.
    PokeAttrs(screen, x1, row, MakeAttr(fg, bg), static_cast<uint16_t>(x2 - x1 + 1));
  }
}

void FillArea(Screen& screen, int x1, int y1, int x2, int y2, uint8_t fg, uint8_t bg, char ch) {
  PaintArea(screen, x1, y1, x2, y2, fg, bg);
  for (int row = y1; row <= y2; ++row) {
    PokeChars(screen, x1, row, RepeatChar(static_cast<uint8_t>(x2 - x1 + 1), ch));
  }
}

void BlankArea(Screen& screen, int x1, int y1, int x2, int y2, uint8_t fg, uint8_t bg) {
  // With x1 = 1, an x2 of 95 becomes 80 and 80 blanks are written to each row.
  x2 = std::min(x2, kScreenColumns);
  for (int row = y1; row <= y2; ++row) {
    PokeText(screen, x1, row, MakeAttr(fg, bg), RepeatChar(static_cast<uint8_t>(x2 - x1 + 1), ' '));
  }
}

void FrameArea(Screen& screen, int x1, int y1, int x2, int y2, uint8_t fg, uint8_t bg,
               uint8_t style) {
  // The top and bottom edges are drawn outside the loop, so an upside-down rectangle has to be
  // turned away here.
  if (y1 > y2) return;
  // A style other than 2 gives the single line.
  const FrameChars& f = kFrames[style == 2 ? 1 : 0];
  const uint8_t attr = MakeAttr(fg, bg);
  // The run fills the columns between the corners: 3 to 8 gives 4 characters, 10 to 11 gives none.
  const std::string run = RepeatChar(static_cast<uint8_t>(x2 - x1 - 1), f.horizontal);
  PokeText(screen, x1, y1, attr, One(f.top_left));
  PokeText(screen, x1 + 1, y1, attr, run);
  PokeText(screen, x2, y1, attr, One(f.top_right));
  for (int row = y1 + 1; row <= y2 - 1; ++row) {
    PokeText(screen, x1, row, attr, One(f.vertical));
    PokeText(screen, x2, row, attr, One(f.vertical));
  }
  PokeText(screen, x1, y2, attr, One(f.bottom_left));
  PokeText(screen, x1 + 1, y2, attr, run);
  PokeText(screen, x2, y2, attr, One(f.bottom_right));
}

void PanelArea(Screen& screen, int x1, int y1, int x2, int y2, uint8_t fg, uint8_t bg,
               uint8_t style) {
  BlankArea(screen, x1, y1, x2, y2, fg, bg);
  // The frame must come second, because the blanks cover the same rows and would wipe it out.
  FrameArea(screen, x1 + 1, y1, x2 - 1, y2, fg, bg, style);
}

void SaveArea(Screen& screen, int x1, int y1, int x2, int y2, std::span<Cell> buffer) {
  const int width = x2 - x1 + 1;
  if (width <= 0) return;
  VideoAccess video(screen);
  // Runs on across rows, so the buffer is packed: for columns 5 to 7, the second row starts at
  // index 3. When the buffer is full, the remaining cells are left out.
  size_t out = 0;
  for (int row = y1; row <= y2; ++row) {
    const int first = VideoAccess::Index(x1, row);
    for (int i = 0; i < width && out < buffer.size(); ++i) buffer[out++] = video.Read(first + i);
  }
}

void RestoreArea(Screen& screen, int x1, int y1, int x2, int y2, std::span<const Cell> buffer) {
  const int width = x2 - x1 + 1;
  if (width <= 0) return;
  VideoAccess video(screen);
  // Counts as SaveArea does, so the rectangle needs the width it was saved with, or the rows shift
  // against each other. Cells beyond the end of the buffer keep what they show.
  size_t in = 0;
  for (int row = y1; row <= y2; ++row) {
    const int first = VideoAccess::Index(x1, row);
    for (int i = 0; i < width && in < buffer.size(); ++i) video.Write(first + i, buffer[in++]);
  }
}

Cell ReadCell(Screen& screen, int col, int row) {
  Cell cell;
  SaveArea(screen, col, row, col, row, std::span<Cell>(&cell, 1));
  return cell;
}

uint8_t ReadCellChar(Screen& screen, int col, int row) { return ReadCell(screen, col, row).ch; }
