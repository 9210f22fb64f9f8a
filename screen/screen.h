// The screen layer's state in one copyable record: the display classification, the pop-up
// stack, the console window and the attribute roles. The free functions of screen/ take it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/platform.h"

constexpr uint16_t kMonoSegment = 0xB000;
constexpr uint16_t kColourSegment = 0xB800;

/// What display set-up found; all but CurrentAttr are written by the set-up steps only.
struct DisplayState {
  uint8_t DisplayKind = 0;  // 1 monochrome, 2 CGA, 3 EGA/MCGA/VGA; 0 before DetectDisplayKind
  uint8_t ScreenRows = 25;
  uint16_t ScreenSegment = kColourSegment;
  bool SnowCheck = false;  // synchronise each video memory access with the retrace
  bool CgaBlinkReapply = false;
  uint8_t CursorTop = 6;         // first scan line of the visible cursor
  uint8_t CurrentAttr = 0x07;    // the console's text attribute
  uint8_t SavedTextAttr = 0x07;  // the console's attribute when the program started
};

/// A rectangle of the screen saved with the cursor, rows packed top to bottom.
struct SavedArea {
  std::vector<Cell> cells{};
  uint8_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  uint8_t cursor_col = 0, cursor_row = 0;
  uint8_t cursor_start = 0, cursor_end = 0;
};

constexpr int kMaxPopUps = 10;

struct PopUpStack {
  uint8_t count = 0;
  std::array<SavedArea, kMaxPopUps> entries{};  // entry n (1-based) is entries[n - 1]
};

/// The console's window, in screen columns and rows (1-based, inclusive).
struct ConsoleWindow {
  uint8_t left = 1, top = 1, right = kScreenColumns, bottom = 25;
};

/// The attribute bytes that everything drawn takes its colours from.
struct ColourRoles {
  uint8_t NormalAttr = 0x07;
  uint8_t Code6Attr = 0x0E;
  uint8_t Code16Attr = 0x0A;
  uint8_t Code3Attr = 0x0F;
  uint8_t BarAttr = 0x70;
  uint8_t MessageAttr = 0x1F;
  uint8_t FoundAttr = 0x30;
  uint8_t BlockAttr = 0x70;
};

struct Screen {
  Platform* platform = nullptr;
  DisplayState display{};
  PopUpStack popups{};
  ConsoleWindow window{};
  ColourRoles roles{};
};
