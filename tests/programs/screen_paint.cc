// Paints pages of text for the terminal benchmark. Keys: f paints every row anew, r changes
// row 5, s scrolls the body (rows 2 .. last - 1) up one row through the video BIOS and fills
// the new bottom row, q quits. Shows "paint ready" in the top row at the start.
#include <cstdio>
#include <memory>
#include <string>

#include "platform/platform.h"

namespace {

constexpr uint8_t kBodyAttr = 0x1F;
constexpr uint8_t kHighlightAttr = 0x1E;
constexpr uint8_t kStatusAttr = 0x70;
constexpr int kChangedRow = 5;  // 1-based

// One row of word-like text that differs from one seed to the next.
void PaintRow(Platform& platform, int row, int seed, uint8_t attr) {
  Cell* line = platform.adapter().VideoMemory() + (row - 1) * kScreenColumns;
  unsigned state = static_cast<unsigned>(seed) * 2654435761u + 1;
  int word_left = 0;
  bool highlight = false;
  for (int col = 0; col < kScreenColumns; ++col) {
    state = state * 1103515245u + 12345u;
    if (word_left == 0) {
      word_left = 2 + (state >> 16) % 8;
      highlight = attr == kBodyAttr && (state >> 8) % 9 == 0;
      line[col] = Cell{' ', attr};
      continue;
    }
    --word_left;
    line[col] =
        Cell{static_cast<uint8_t>('a' + (state >> 16) % 26), highlight ? kHighlightAttr : attr};
  }
}

void PaintAll(Platform& platform, int rows, int generation) {
  for (int row = 1; row <= rows; ++row) {
    bool status = row == 1 || row == rows;
    PaintRow(platform, row, generation * 1000 + row, status ? kStatusAttr : kBodyAttr);
  }
}

void ScrollBody(Platform& platform, int rows) {
  VideoRegs scroll{.ax = 0x0601,
                   .bx = static_cast<uint16_t>(kBodyAttr << 8),
                   .cx = 0x0100,
                   .dx = static_cast<uint16_t>(((rows - 2) << 8) | (kScreenColumns - 1))};
  platform.adapter().VideoBios(scroll);
}

}  // namespace

int main() {
  std::string error;
  std::unique_ptr<Platform> platform = MakeTerminalPlatform(&error);
  if (!platform) {
    std::fprintf(stderr, "screen_paint: %s\n", error.c_str());
    return 1;
  }
  int rows = platform->adapter().TextRows();
  int generation = 0;
  PaintAll(*platform, rows, generation);
  const std::string ready = "paint ready";
  for (size_t i = 0; i < ready.size(); ++i) {
    platform->adapter().VideoMemory()[i] = Cell{static_cast<uint8_t>(ready[i]), kStatusAttr};
  }
  for (;;) {
    BiosKey key = platform->keyboard().ReadKey();
    if (key.resized) continue;
    ++generation;
    switch (key.ascii) {
      case 'f':
        PaintAll(*platform, rows, generation);
        break;
      case 'r':
        PaintRow(*platform, kChangedRow, generation * 1000 + kChangedRow, kBodyAttr);
        break;
      case 's':
        ScrollBody(*platform, rows);
        PaintRow(*platform, rows - 1, generation * 1000, kBodyAttr);
        break;
      case 'q':
        return 0;
      default:
        break;
    }
  }
}
