// Draws every character byte and every attribute for the end-to-end tests, then waits for a
// key. Layout on the 80 x 25 screen, rows and columns counted from 1 as the terminal shows
// them:
//   byte b         at row 2 + b / 16, column 2 + b % 16, attribute 07h;
//   attribute a    at row 2 + a / 16, column 20 + a % 16, as the letter 'W';
//   the marker     "glyph grid ready" at row 20, column 2, attribute 07h.
// Blinking is switched off first (attribute bit 7 is a bright background) unless the one
// argument is --blink: through the video BIOS on a VGA, the mode control register on a CGA; a
// monochrome adapter always blinks. The cursor is hidden, so that a restored terminal shows it
// again.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace {

constexpr int kGridTop = 2;         // 1-based row of byte 0 and of attribute 0
constexpr int kGlyphLeft = 2;       // 1-based column of byte 0
constexpr int kAttributeLeft = 20;  // 1-based column of attribute 0
constexpr int kMarkerRow = 20;
constexpr std::string_view kMarker = "glyph grid ready";
constexpr uint16_t kCgaModePort = 0x3D8;
constexpr uint8_t kCgaTextBlink = 0x29;   // 80 x 25 text, video on, bit 7 blinks
constexpr uint8_t kCgaTextBright = 0x09;  // the same with bright backgrounds

void Put(Platform& platform, int row, int col, uint8_t ch, uint8_t attr) {
  platform.adapter().VideoMemory()[(row - 1) * kScreenColumns + (col - 1)] = Cell{ch, attr};
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  std::unique_ptr<Platform> platform = MakeTerminalPlatform(&error);
  if (!platform) {
    std::fprintf(stderr, "glyph_grid: %s\n", error.c_str());
    return 1;
  }
  bool keep_blink = argc > 1 && std::strcmp(argv[1], "--blink") == 0;
  VideoRegs blink{.ax = 0x1003, .bx = static_cast<uint16_t>(keep_blink ? 1 : 0)};
  platform->adapter().VideoBios(blink);
  platform->adapter().WritePort(kCgaModePort, keep_blink ? kCgaTextBlink : kCgaTextBright);
  VideoRegs hide_cursor{.ax = 0x0100, .cx = 0x2000};
  platform->adapter().VideoBios(hide_cursor);

  for (int b = 0; b < 256; ++b) {
    Put(*platform, kGridTop + b / 16, kGlyphLeft + b % 16, static_cast<uint8_t>(b), 0x07);
  }
  for (int a = 0; a < 256; ++a) {
    Put(*platform, kGridTop + a / 16, kAttributeLeft + a % 16, 'W', static_cast<uint8_t>(a));
  }
  for (size_t i = 0; i < kMarker.size(); ++i) {
    Put(*platform, kMarkerRow, 2 + static_cast<int>(i), static_cast<uint8_t>(kMarker[i]), 0x07);
  }
  while (platform->keyboard().ReadKey().resized) {
  }
  return 0;
}
