// Presents video memory on the terminal: BIOS scrolls go out as terminal scrolls, then the
// cells that differ from what was presented last are handed to curses, then one update.
#pragma once

#include <curses.h>

#include <array>
#include <bitset>
#include <memory>
#include <vector>

#include "platform/platform.h"
#include "platform/terminal_colours.h"
#include "platform/terminal_screen.h"
#include "platform/video_bios.h"

inline constexpr int kMinTerminalColumns = 80;
inline constexpr int kMinTerminalRows = 24;
inline constexpr char kEnlargeNotice[] = "Please enlarge the window to at least 80 x 24";

class Presenter {
 public:
  explicit Presenter(const TerminalTraits& traits);

  /// Brings the terminal up to date with the adapter's video memory and cursor.
  void Present(VideoBios& bios);
  /// The next Present draws every cell (the terminal was cleared, resized or taken back).
  void Invalidate();

 private:
  struct Shown {
    Cell cell;
    bool valid = false;
  };

  void ShowNotice();
  void ApplyScroll(const ScrollEvent& scroll, int rows);
  void DrawChanges(const VideoBios& bios, int rows, int cols);
  void PlaceCursor(const VideoBios& bios, int rows, int cols);
  /// The colour pair of a style, set up on first use.
  int PairFor(const CursesStyle& style);
  /// What curses is given for a cell.
  const cchar_t& CursesCellFor(Cell cell);

  TerminalTraits traits_;
  std::vector<Shown> shown_;  // 80 per row, for the rows of the terminal
  bool notice_shown_ = false;
  bool erase_ = false;  // stdscr is to be cleared before the next drawing
  bool blink_ = true;
  int cursor_ = -1;  // the visibility last set: 0 hidden, 1 shown, -1 not set yet
  std::array<CursesStyle, 256> styles_{};
  // What curses is given for each character in an attribute, made the first time the pair is
  // drawn: a document uses a handful of attributes, and a page turn hands curses 1,800 cells.
  struct CellRow {
    std::array<cchar_t, 256> cells;
    std::bitset<256> made;
  };
  std::array<std::unique_ptr<CellRow>, 256> cells_;
  std::vector<bool> pair_ready_;
};
