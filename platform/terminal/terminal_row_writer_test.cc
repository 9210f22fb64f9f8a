/*
 * Checks, byte for byte, what RowWriter sends to bring one row up to date. The screen state and
 * the video memory start out equal except in row 0; one DrawRow runs, its output is compared with
 * a table of expected strings, and the state it leaves must match the memory.
 */
#include "platform/terminal/terminal_row_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kRows = 25;
constexpr int kCols = kScreenColumns;
constexpr uint8_t kNormal = 0x07;
constexpr uint8_t kBright = 0x0F;

TerminalCaps Ansi() {
  TerminalCaps caps;
  caps.cup = "\033[%i%p1%d;%p2%dH";
  caps.hpa = "\033[%i%p1%dG";
  caps.cuf = "\033[%p1%dC";
  caps.cuf1 = "\033[C";
  caps.home = "\033[H";
  caps.el = "\033[K";
  caps.ech = "\033[%p1%dX";
  caps.sgr0 = "\033[m";
  caps.bold = "\033[1m";
  // With msgr off, MoveCursor would drop a bold pen before moving, which adds bytes.
  caps.msgr = true;
  return caps;
}

// Row 0 of a monochrome terminal that shows `shown` (the rest of the row blank), in the
// normal pen, the cursor not known; the bytes that bring it up to `wanted`.
std::string Draw(const std::string& shown, const std::vector<Cell>& wanted) {
  const TerminalCaps caps = Ansi();
  const CapFormat format(caps);
  const MovePlanner moves(caps, format);
  TerminalLook look;
  look.has_el = true;
  BuildGlyphs(caps, true, &look);
  BuildPens(PresentTraits{}, true, &look);
  ShownState state;
  state.shown.assign(kRows * kCols, Cell{' ', kNormal});
  for (size_t c = 0; c < shown.size(); ++c) state.shown[c].ch = static_cast<uint8_t>(shown[c]);
  // Known cells are drawn only where they differ; an unknown one is drawn even when equal.
  state.known.assign(kRows * kCols, 1);
  state.same_rows.assign(kRows, -1);
  // Starting in the normal pen keeps pen changes out of the expected bytes, except for the bright
  // cell.
  state.pen = look.pens[kNormal];
  state.pen_known = state.acs_known = state.region_known = true;
  state.region_bottom = kRows - 1;
  std::vector<Cell> memory(kRows * kCols, Cell{' ', kNormal});
  std::copy(wanted.begin(), wanted.end(), memory.begin());
  RowTails tails;
  tails.Reset(memory.data(), kRows, &look);
  std::string out;
  RowWriter writer(caps, format, moves, look, tails, &state, &out);
  writer.SetSize(kRows, kCols);
  writer.DrawRow(memory.data(), 0);
  // Holds when nothing is written too: the cells taken as shown must equal the row.
  EXPECT_TRUE(std::equal(memory.begin(), memory.begin() + kCols, state.shown.begin()));
  return out;
}

// Cells of text in one attribute.
std::vector<Cell> Text(const std::string& text, uint8_t attr = kNormal) {
  std::vector<Cell> cells;
  for (char ch : text) cells.push_back(Cell{static_cast<uint8_t>(ch), attr});
  return cells;
}

TEST(RowWriterTest, WritesTheChangedCellsShortest) {
  std::vector<Cell> brightened = Text("abc");
  brightened[1].attr = kBright;
  struct Case {
    const char* name;
    std::string shown;
    std::vector<Cell> wanted;
    std::string bytes;
  };
  // Rewriting the unchanged "a" costs 1 byte, less than a move, hence "bab". Erasing 20 blanks
  // takes 5 bytes instead of 20, and no move follows as the rest already matches.
  const Case cases[] = {
      {"unchanged", "abc", Text("abc"), ""},
      {"a word", "abc def ghi", Text("abc xyz ghi"), "\033[1;5Hxyz"},
      {"a cell between changes written again", "aaaaaaaa", Text("babaaaaa"), "\033[Hbab"},
      {"a blank tail erased", std::string(kCols, 'x'), Text("ab"), "\033[Hab\033[K"},
      {"a run of blanks erased", std::string(kCols, 'x'),
       Text(std::string(10, 'x') + std::string(20, ' ') + std::string(50, 'x')),
       "\033[1;11H\033[20X"},
      {"a cell in another pen", "abc", brightened, "\033[1;2H\033[1mb"},
  };
  for (const Case& c : cases) EXPECT_EQ(Draw(c.shown, c.wanted), c.bytes) << c.name;
}

}  // namespace
