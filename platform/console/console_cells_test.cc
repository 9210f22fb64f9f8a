#include "platform/console/console_cells.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ConsoleCells, CharactersGoThroughCodePage437AndAttributesStayAsTheyAre) {
  struct Case {
    Cell cell;
    ConsoleCell shown;
  } cases[] = {
      {{'A', 0x1E}, {u'A', 0x1E}},        // a letter
      {{0x00, 0x07}, {u' ', 0x07}},       // NUL is a blank
      {{0xFF, 0x70}, {u' ', 0x70}},       // so is 255
      {{0x01, 0x0F}, {u'\u263A', 0x0F}},  // the smiley, not a control character
      {{0xC9, 0x4F}, {u'\u2554', 0x4F}},  // box drawing
      {{0xB0, 0xF1}, {u'\u2591', 0xF1}},  // bit 7: a bright background, as the console has it
      {{0x82, 0x2A}, {u'\u00E9', 0x2A}},  // accented letter
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ConsoleCellFor(c.cell), c.shown) << int{c.cell.ch};
  }
}

TEST(ConsoleCells, OnlyChangedRunsAreWrittenAndANewSizeRewritesAll) {
  const int rows = 3;
  std::vector<Cell> shown(rows * kScreenColumns);
  std::vector<Cell> now = shown;
  EXPECT_TRUE(ChangedSpans(shown, now.data(), rows).empty());

  now[0 * kScreenColumns + 5].ch = 'x';
  now[0 * kScreenColumns + 9].attr = 0x1F;
  now[2 * kScreenColumns + 79].ch = 'z';
  EXPECT_EQ(ChangedSpans(shown, now.data(), rows), (std::vector<CellSpan>{{0, 5, 9}, {2, 79, 79}}));

  const std::vector<Cell> nothing_shown;
  EXPECT_EQ(ChangedSpans(nothing_shown, now.data(), rows),
            (std::vector<CellSpan>{{0, 0, 79}, {1, 0, 79}, {2, 0, 79}}));
}

}  // namespace
