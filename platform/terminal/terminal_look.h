// How the cells of video memory look on the terminal: each byte's glyph, each attribute's
// pen, and what the terminal shows of them as last written.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "document/utf8.h"
#include "platform/platform.h"
#include "platform/terminal/terminal_caps.h"
#include "platform/terminal/terminal_colours.h"
#include "platform/video_bios.h"

static_assert(sizeof(Cell) == 2, "rows of cells are compared as bytes");
/// A cell as a 16-bit word: cells compared as words let the compiler compare a row 8 cells
/// at a time, without a branch a cell.
inline uint16_t CellWord(const Cell& cell) {
  uint16_t word;
  memcpy(&word, &cell, sizeof word);
  return word;
}

/// What the presenter needs to know of the terminal besides its entry.
struct PresentTraits {
  bool utf8 = false;
  DisplayClass display = DisplayClass::kMonochrome;
  int pairs = 0;  // colour combinations the terminal offers (colours squared, capped)
};

/// What the terminal's pen is: the attributes text is written with.
struct Pen {
  int fg = -1, bg = -1;  // terminal colours, -1 the terminal's own
  bool bold = false, underline = false, reverse = false, blink = false;
  bool operator==(const Pen&) const = default;
};

/// A cell as it goes out: its glyph's bytes, through the alternate character set or not.
struct Glyph {
  char bytes[kMaxUtf8Size];
  uint8_t size;
  bool acs;
};

struct TerminalLook {
  std::array<Glyph, 256> glyphs{};
  std::array<Pen, 256> pens{};           // of each attribute byte under the blink toggle
  std::array<bool, 256> blank{};         // the attribute shows no glyph (monochrome, fg == bg)
  std::array<uint8_t, 256> pen_class{};  // the first attribute byte of the same pen
  bool has_el = false;
  bool bce = false;  // erasing fills with the pen's background, on a terminal 80 wide

  /// How a cell goes out: a space where its attribute shows no glyph.
  const Glyph& GlyphOf(const Cell& cell) const {
    return blank[cell.attr] ? glyphs[' '] : glyphs[cell.ch];
  }
  bool IsBlank(const Cell& cell) const { return cell.ch == ' ' || blank[cell.attr]; }
  /// Erasing (lines, characters, scrolled-in rows) leaves blanks as drawn in this pen.
  bool ErasesIn(const Pen& pen) const {
    if (pen.underline || pen.reverse) return false;
    return pen.bg == -1 || bce;  // beyond the 80 columns the terminal's own background
  }
  /// Erase to end of line draws blanks in this pen.
  bool Erases(const Pen& pen) const { return has_el && ErasesIn(pen); }
};

/// Each byte's glyph: UTF-8 or the terminal's line-drawing set, a stand-in where it has none.
void BuildGlyphs(const TerminalCaps& caps, bool utf8, TerminalLook* look);
/// Each attribute's pen under the blink toggle, and the classes of equal pens.
void BuildPens(const PresentTraits& traits, bool blink, TerminalLook* look);
/// Runs of one cell shorter than this are written as they are: a repeat or an erase costs
/// about as much.
inline constexpr int kMinRun = 5;

/// Where the blank tail of a row begins, as drawing takes it: blanks in the pen of the last
/// cell, where erasing to end of line draws that pen; kScreenColumns for none.
int BlankTailOf(const Cell* line, const TerminalLook& look);

/// BlankTailOf each row of the video memory being presented, found at its first use (a
/// row's tail is wanted by the scroll search, its loss estimate and the drawing).
class RowTails {
 public:
  void Reset(const Cell* memory, int rows, const TerminalLook* look) {
    memory_ = memory;
    look_ = look;
    tails_.assign(static_cast<size_t>(rows), kUnknown);
  }
  int Of(int r) const {
    uint8_t& tail = tails_[static_cast<size_t>(r)];
    if (tail == kUnknown) {
      tail = static_cast<uint8_t>(
          BlankTailOf(memory_ + static_cast<ptrdiff_t>(r) * kScreenColumns, *look_));
    }
    return tail;
  }

 private:
  static constexpr uint8_t kUnknown = 0xFF;
  const Cell* memory_ = nullptr;
  const TerminalLook* look_ = nullptr;
  mutable std::vector<uint8_t> tails_;
};

/// What the terminal shows and its state as last written; unknown ones are set before use.
struct ShownState {
  std::vector<Cell> shown;     // 80 per row
  std::vector<uint8_t> known;  // 1 where shown holds what the terminal shows
  int cur_row = -1, cur_col = -1;
  Pen pen;
  bool pen_known = false;
  bool acs = false;
  bool acs_known = false;
  // The scroll region, 0-based rows; kept set between scrolls of the same rows.
  bool region_known = false;
  int region_top = 0, region_bottom = 0;
  // Whether row r shows row r of the video memory being presented; -1 not compared yet
  // (a comparison of whole rows, remembered until the row changes).
  std::vector<int8_t> same_rows;

  const Cell* ShownRow(int r) const {
    return shown.data() + static_cast<ptrdiff_t>(r) * kScreenColumns;
  }
  bool RowKnown(int r) const;
  /// Row r shows line, as compared before or now.
  bool RowSame(int r, const Cell* line);
  void ForgetSameRows() { std::fill(same_rows.begin(), same_rows.end(), int8_t{-1}); }
  /// Nothing shown is known.
  void Forget();
};

/// Row r of `state` shows line (known and equal), compared now.
bool ShowsRow(const ShownState& state, int r, const Cell* line);
