/*
 * Checks the attribute and run helpers by value, and the direct writes by reading cells back from
 * a simulated screen. The screen starts blank in attribute 0x07, so a cell that still holds that
 * pair was not touched. Many checks therefore also look just beyond the written run, where an
 * overrun or a wrongly cut text would show.
 */
#include "screen/direct_write.h"

#include <gtest/gtest.h>

#include <string>

#include "screen/console.h"
#include "testing/memory_platform.h"
#include "testing/test_screen.h"

namespace {

class DirectWriteTest : public testing::Test {
 protected:
  MemoryPlatform p_;
  Screen s_ = StartScreen(p_);
};

// Background 8 sets bit 7: 8 * 16 + 14 = 142, or 0x8E. Background 16 gives 256, whose low byte is
// 0.
TEST(MakeAttrTest, PutsBackgroundHighAndForegroundLow) {
  struct Case {
    uint8_t fg, bg, attr;
  };
  // clang-format off
  const Case cases[] = {
      {15, 1, 0x1F},
      {0, 3, 0x30},
      {7, 0, 0x07},
      {14, 8, 0x8E},
      {16, 0, 0x10},  // not masked: the foreground spills into the background
      {0, 16, 0x00},  // only the low 8 bits remain
  };
  // clang-format on
  for (const Case& c : cases)
    EXPECT_EQ(MakeAttr(c.fg, c.bg), c.attr) << int{c.fg} << "," << int{c.bg};
}

TEST(RepeatCharTest, GivesOneCharacterAboveEighty) {
  struct Case {
    uint8_t n;
    std::string result;
  };
  // clang-format off
  const Case cases[] = {
      {0, ""},
      {1, "-"},
      {80, std::string(80, '-')},
      {81, "-"},
      {255, "-"},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(RepeatChar(c.n, '-'), c.result) << int{c.n};
  // CharRun has no limit at 80, unlike RepeatChar, so 200 copies come back in full.
  EXPECT_EQ(CharRun(0, '='), "");
  EXPECT_EQ(CharRun(200, '='), std::string(200, '='));
}

TEST_F(DirectWriteTest, PokeTextRunsOnIntoTheNextRow) {
  PokeText(s_, 78, 3, 0x1E, "abcde");
  EXPECT_EQ(Chars(p_, 3, 78, 80), "abc");
  // Columns 78 to 80 take three characters, d and e go on in row 4, and the third cell there must
  // keep its starting content.
  EXPECT_EQ(Chars(p_, 4, 1, 3), "de ");
  EXPECT_EQ(p_.At(2, 4), (Cell{'e', 0x1E}));
  EXPECT_EQ(p_.At(3, 4), (Cell{' ', 0x07}));
}

TEST_F(DirectWriteTest, AWritePastTheLastCellIsDropped) {
  // Only a and b fit in the last two cells. Row 1 is read afterwards to prove that the rest did
  // not wrap round to the top.
  PokeText(s_, 79, 25, 0x1E, "abcdef");
  PokeAttrs(s_, 80, 25, 0x4F, 1000);
  EXPECT_EQ(Chars(p_, 25, 79, 80), "ab");
  EXPECT_EQ(p_.At(80, 25).attr, 0x4F);
  EXPECT_EQ(p_.RowText(1), std::string(80, ' '));
  EXPECT_EQ(p_.At(1, 1).attr, 0x07);
}

TEST_F(DirectWriteTest, EmptyTextWritesNothing) {
  PokeText(s_, 5, 5, 0x4F, "");
  EXPECT_EQ(p_.At(5, 5), (Cell{' ', 0x07}));
}

TEST_F(DirectWriteTest, CharsAndAttrsEachLeaveTheOtherHalf) {
  PokeText(s_, 1, 2, 0x1F, "hello");
  PokeChars(s_, 2, 2, "EL");
  // Covers columns 4 to 6, one past the word, so a blank cell gets the attribute too and column 7
  // marks the end.
  PokeAttrs(s_, 4, 2, 0x70, 3);
  EXPECT_EQ(Chars(p_, 2, 1, 6), "hELlo ");
  EXPECT_EQ(p_.At(3, 2).attr, 0x1F);
  EXPECT_EQ(p_.At(4, 2), (Cell{'l', 0x70}));
  EXPECT_EQ(p_.At(6, 2), (Cell{' ', 0x70}));
  EXPECT_EQ(p_.At(7, 2).attr, 0x07);
}

TEST_F(DirectWriteTest, TextsGivenByColoursAreCutToEighty) {
  // The y characters stand beyond the limit; a missing cut would put them on the row below.
  const std::string hundred = std::string(80, 'x') + std::string(20, 'y');
  PokeTextColours(s_, 1, 1, 15, 1, hundred);
  CentreColours(s_, 1, 80, 3, 14, 4, hundred);
  EXPECT_EQ(p_.RowText(1), std::string(80, 'x'));
  EXPECT_EQ(p_.RowText(2), std::string(80, ' '));
  EXPECT_EQ(p_.At(80, 1).attr, 0x1F);
  EXPECT_EQ(p_.RowText(3), std::string(80, 'x'));
  EXPECT_EQ(p_.RowText(4), std::string(80, ' '));
  EXPECT_EQ(p_.At(1, 3).attr, 0x4E);
}

TEST_F(DirectWriteTest, CentringStartsShortTextsInTheMiddle) {
  struct Case {
    int x1, x2, length, start;
  };
  // clang-format off
  const Case cases[] = {
      {1, 80, 75, 3},
      {1, 80, 80, 1},
      {1, 80, 90, 1},
      {1, 80, 1, 40},
      {10, 20, 3, 14},
      {10, 20, 11, 10},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x1 << ".." << c.x2 << " length " << c.length);
    // A fresh screen for each case, so that marks from the previous text cannot disturb the
    // search.
    MemoryPlatform p;
    Screen s = StartScreen(p);
    CentreText(s, c.x1, c.x2, 5, 0x1F, std::string(c.length, '#'));
    // Two rows are joined because the 90-character text runs on into row 6. The first mark gives
    // the start, and the distance to the last gives the length.
    const std::string row = p.RowText(5) + p.RowText(6);
    EXPECT_EQ(static_cast<int>(row.find('#')) + 1, c.start);
    EXPECT_EQ(static_cast<int>(row.rfind('#') - row.find('#')) + 1, c.length);  // not cut
  }
}

TEST_F(DirectWriteTest, PokeAtCursorWritesInTheConsoleAttributeAndMovesTheCursor) {
  s_.display.CurrentAttr = 0x4E;
  MoveCursor(s_, 10, 7);
  PokeAtCursor(s_, "abc");
  EXPECT_EQ(p_.At(10, 7), (Cell{'a', 0x4E}));
  EXPECT_EQ(Chars(p_, 7, 10, 12), "abc");
  // Three characters from column 10 end in 12, leaving the cursor at 10 + 3 = 13.
  EXPECT_EQ(CursorCol(s_), 13);
  EXPECT_EQ(CursorRow(s_), 7);
}

TEST_F(DirectWriteTest, PokeAtCursorPastColumnEightyLeavesTheCursor) {
  struct Case {
    int col, length, col_after;
  };
  // clang-format off
  const Case cases[] = {
      {70, 10, 80},  // ends in column 79: the cursor may go to 80
      {70, 11, 70},  // the next column would be 81
      {70, 30, 70},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    MoveCursor(s_, c.col, 4);
    PokeAtCursor(s_, std::string(c.length, '*'));
    EXPECT_EQ(CursorCol(s_), c.col_after);
    EXPECT_EQ(CursorRow(s_), 4);
  }
  // The longest text fills columns 70 to 80, 11 cells, and its other 19 characters land here; the
  // two shorter ones never reach row 5.
  EXPECT_EQ(Chars(p_, 5, 1, 20), std::string(19, '*') + " ");  // the text itself is not cut
}

}  // namespace
