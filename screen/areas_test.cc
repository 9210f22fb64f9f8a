/*
 * Runs the rectangle routines on an in-memory display and compares what it then shows, cell by
 * cell or as row text. The fixture first covers 25 rows with dots, so a cell that was wrongly
 * touched stands out as much as one that was missed. In the helpers' arguments, Chars takes a row
 * and then the first and last column, while At takes the column before the row.
 */
#include "screen/areas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/direct_write.h"
#include "testing/memory_platform.h"
#include "testing/test_screen.h"

namespace {

class AreasTest : public testing::Test {
 protected:
  // Every cell shows a dot in attribute 07h, so untouched cells are visible.
  void SetUp() override {
    for (int row = 1; row <= 25; ++row) PokeText(s_, 1, row, 0x07, std::string(80, '.'));
  }
  // Must stay above s_: members are initialised in the order of declaration, and s_ is started on
  // this platform.
  MemoryPlatform p_;
  Screen s_ = StartScreen(p_);
};

TEST_F(AreasTest, SingleFrameDrawsTheBorderOnly) {
  FrameArea(s_, 3, 2, 8, 5, 15, 1, 1);
  // The frame covers columns 3 to 8. Columns 2 to 9 are read, so the dots at both ends show that
  // it does not spill sideways.
  EXPECT_EQ(Chars(p_, 2, 2, 9), ".\xDA\xC4\xC4\xC4\xC4\xBF.");
  EXPECT_EQ(Chars(p_, 3, 2, 9), ".\xB3....\xB3.");
  EXPECT_EQ(Chars(p_, 4, 2, 9), ".\xB3....\xB3.");
  EXPECT_EQ(Chars(p_, 5, 2, 9), ".\xC0\xC4\xC4\xC4\xC4\xD9.");
  EXPECT_EQ(Chars(p_, 6, 2, 9), "........");
  // Foreground 15 on background 1 is 1 * 16 + 15 = 1Fh.
  EXPECT_EQ(p_.At(3, 2).attr, 0x1F);
  EXPECT_EQ(p_.At(8, 5).attr, 0x1F);
  EXPECT_EQ(p_.At(4, 3).attr, 0x07);  // the interior keeps its attribute too
}

TEST_F(AreasTest, DoubleFrameUsesTheDoubleLines) {
  FrameArea(s_, 1, 1, 4, 3, 7, 0, 2);
  EXPECT_EQ(Chars(p_, 1, 1, 4), "\xC9\xCD\xCD\xBB");
  EXPECT_EQ(Chars(p_, 2, 1, 4), "\xBA..\xBA");
  EXPECT_EQ(Chars(p_, 3, 1, 4), "\xC8\xCD\xCD\xBC");
}

TEST_F(AreasTest, FrameTwoColumnsWideHasNoHorizontalRun) {
  // The run between the corners is 11 - 10 - 1 = 0 characters long, so the corners touch.
  FrameArea(s_, 10, 2, 11, 4, 15, 1, 1);
  EXPECT_EQ(Chars(p_, 2, 9, 12), ".\xDA\xBF.");
  EXPECT_EQ(Chars(p_, 3, 9, 12), ".\xB3\xB3.");
  EXPECT_EQ(Chars(p_, 4, 9, 12), ".\xC0\xD9.");
}

TEST_F(AreasTest, BlankAreaStopsAtColumnEighty) {
  BlankArea(s_, 1, 1, 95, 1, 0, 7);
  EXPECT_EQ(p_.RowText(1), std::string(80, ' '));
  EXPECT_EQ(p_.At(80, 1).attr, 0x70);
  // Row 2 is read to show that the 15 columns cut off do not carry over into it.
  EXPECT_EQ(p_.RowText(2), std::string(80, '.'));
  EXPECT_EQ(p_.At(1, 2).attr, 0x07);
}

TEST_F(AreasTest, PanelKeepsItsOutermostColumnsBlank) {
  PanelArea(s_, 8, 6, 72, 20, 15, 1, 1);
  // Each row is checked on both sides of each panel edge: columns 8 and 72 are blank in the
  // panel's colours, while 7 and 73 still hold the fixture's dots.
  for (int row = 6; row <= 20; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(p_.At(7, row), (Cell{'.', 0x07}));
    EXPECT_EQ(p_.At(8, row), (Cell{' ', 0x1F}));
    EXPECT_EQ(p_.At(72, row), (Cell{' ', 0x1F}));
    EXPECT_EQ(p_.At(73, row), (Cell{'.', 0x07}));
  }
  EXPECT_EQ(p_.At(9, 6).ch, 0xDA);
  EXPECT_EQ(p_.At(71, 6).ch, 0xBF);
  EXPECT_EQ(p_.At(9, 12).ch, 0xB3);
  EXPECT_EQ(p_.At(71, 12).ch, 0xB3);
  EXPECT_EQ(p_.At(9, 20).ch, 0xC0);
  EXPECT_EQ(p_.At(71, 20).ch, 0xD9);
  EXPECT_EQ(p_.At(40, 12), (Cell{' ', 0x1F}));
  EXPECT_EQ(p_.RowText(5), std::string(80, '.'));
  EXPECT_EQ(p_.RowText(21), std::string(80, '.'));
}

TEST_F(AreasTest, PaintAndFillColourTheRectangle) {
  PaintArea(s_, 2, 2, 3, 3, 14, 4);
  FillArea(s_, 10, 2, 12, 3, 0, 7, '\xB0');
  // The dot survives because PaintArea changes attributes alone; 14 on 4 gives 4Eh.
  EXPECT_EQ(p_.At(2, 2), (Cell{'.', 0x4E}));
  EXPECT_EQ(p_.At(3, 3), (Cell{'.', 0x4E}));
  EXPECT_EQ(p_.At(4, 3), (Cell{'.', 0x07}));
  EXPECT_EQ(Chars(p_, 2, 9, 13), ".\xB0\xB0\xB0.");
  EXPECT_EQ(Chars(p_, 3, 9, 13), ".\xB0\xB0\xB0.");
  EXPECT_EQ(p_.At(12, 3).attr, 0x70);
}

TEST_F(AreasTest, UpsideDownRectanglesDrawNothing) {
  PaintArea(s_, 1, 5, 10, 4, 14, 4);
  FillArea(s_, 1, 5, 10, 4, 14, 4, '#');
  BlankArea(s_, 1, 5, 10, 4, 14, 4);
  FrameArea(s_, 1, 5, 10, 4, 14, 4, 1);
  PanelArea(s_, 1, 5, 10, 4, 14, 4, 2);
  // The whole screen is compared, since a stray edge could land on a row outside 4 and 5.
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(p_.RowText(row), std::string(80, '.')) << row;
}

TEST_F(AreasTest, SavedRowsArePackedAndComeBack) {
  PokeText(s_, 5, 3, 0x1E, "abc");
  PokeText(s_, 5, 4, 0x4F, "def");
  // Three columns by two rows. Index 3 holding the 'd' below shows that the second row follows the
  // first without a gap.
  std::vector<Cell> saved(6);
  SaveArea(s_, 5, 3, 7, 4, saved);
  EXPECT_EQ(saved[0], (Cell{'a', 0x1E}));
  EXPECT_EQ(saved[2], (Cell{'c', 0x1E}));
  EXPECT_EQ(saved[3], (Cell{'d', 0x4F}));
  EXPECT_EQ(saved[5], (Cell{'f', 0x4F}));
  // Wipes the screen, so the text found afterwards can have come from the buffer alone.
  BlankArea(s_, 1, 1, 80, 25, 0, 0);
  RestoreArea(s_, 5, 3, 7, 4, saved);
  EXPECT_EQ(Chars(p_, 3, 4, 8), " abc ");
  EXPECT_EQ(Chars(p_, 4, 4, 8), " def ");
  EXPECT_EQ(ReadCell(s_, 6, 4), (Cell{'e', 0x4F}));
  EXPECT_EQ(ReadCellChar(s_, 7, 3), 'c');
}

}  // namespace
