#include "platform/terminal/terminal_scroll_find.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int kRows = 25;
constexpr int kCols = kScreenColumns;

// Row `line` of a text whose rows differ in every cell from those up to 25 lines away and
// have no runs or blank tails; `first` 'A' for new text unlike any of it.
void TextRow(Cell* row, int line, char first = 'a') {
  for (int c = 0; c < kCols; ++c) {
    row[c] = Cell{static_cast<uint8_t>(first + (line * 7 + c) % 26), 0x07};
  }
}

TerminalCaps Scrolling() {
  TerminalCaps caps;
  caps.csr = "\033[%i%p1%d;%p2%dr";
  caps.el = "\033[K";
  return caps;
}

struct Screens {
  ShownState shown;
  std::vector<Cell> memory = std::vector<Cell>(kRows * kCols);
  TerminalLook look;
  Screens() {
    shown.shown.resize(kRows * kCols);
    shown.known.assign(kRows * kCols, 1);
    shown.same_rows.assign(kRows, -1);
    for (int r = 0; r < kRows; ++r) TextRow(shown.shown.data() + r * kCols, r);
    memory = shown.shown;
    look.has_el = true;
    BuildPens(PresentTraits{}, true, &look);
  }
  Cell* Row(int r) { return memory.data() + r * kCols; }
  std::optional<FoundScroll> Find(const TerminalCaps& caps) {
    RowTails tails;
    tails.Reset(memory.data(), kRows, &look);
    return FindScroll(shown, memory.data(), kRows, kRows, caps, look, tails);
  }
};

TEST(ScrollFinderTest, FindsTheRowsShownElsewhere) {
  struct Case {
    const char* name;
    int shift;          // memory's rows are the shown ones this many rows on (0 none)
    int new_rows;       // rows of new text at the end the shift brings in
    int changed_words;  // rows with a changed cell instead
    bool found;
    ScrollEvent scroll;
    int saved;
  };
  const Case cases[] = {
      {"nothing changed", 0, 0, 0, false, {}, 0},
      {"a few rows changed in place", 0, 0, 2, false, {}, 0},
      {"turned on by 3 rows", 3, 3, 0, true, {0, 0, 24, 79, 3, true}, 22 * kCols},
      // The last row's last cell is never drawn.
      {"turned back by 2 rows", -2, 2, 0, true, {0, 0, 24, 79, 2, false}, 23 * kCols - 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Screens s;
    for (int r = 0; r < kRows; ++r) TextRow(s.Row(r), r + c.shift);
    for (int i = 0; i < c.new_rows; ++i) TextRow(s.Row(c.shift > 0 ? kRows - 1 - i : i), i, 'A');
    for (int i = 0; i < c.changed_words; ++i) s.Row(5 + i)[10] = Cell{'#', 0x07};
    std::optional<FoundScroll> found = s.Find(Scrolling());
    ASSERT_EQ(found.has_value(), c.found);
    if (!found) continue;
    EXPECT_EQ(found->scroll.top, c.scroll.top);
    EXPECT_EQ(found->scroll.bottom, c.scroll.bottom);
    EXPECT_EQ(found->scroll.lines, c.scroll.lines);
    EXPECT_EQ(found->scroll.up, c.scroll.up);
    EXPECT_EQ(found->saved, c.saved);
  }
}

TEST(ScrollFinderTest, NoneOnATerminalThatCannotScroll) {
  Screens s;
  for (int r = 0; r < kRows; ++r) TextRow(s.Row(r), r + 3);
  EXPECT_TRUE(s.Find(Scrolling()).has_value());
  EXPECT_FALSE(s.Find(TerminalCaps{}).has_value());
}

}  // namespace
