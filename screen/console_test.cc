/*
 * Runs the console against a simulated display. Before each test, 25 rows of distinct letters are
 * laid down, so a row that scrolled, vanished or was blanked shows in the first column. Positions
 * passed to the console count from the window's corner, whereas cells are read back in screen
 * coordinates and the platform's own cursor counts from 0.
 */
#include "screen/console.h"

#include <gtest/gtest.h>

#include <string>

#include "screen/direct_write.h"
#include "testing/memory_platform.h"
#include "testing/test_screen.h"

namespace {

class ConsoleTest : public testing::Test {
 protected:
  // Row r shows the letter 'a' + r - 1 across the screen.
  void SetUp() override {
    for (int row = 1; row <= 25; ++row) {
      // PokeText leaves the console cursor alone, and 80 characters fill a row exactly; through
      // ConsoleWrite the last row would scroll the pattern.
      PokeText(s_, 1, row, 0x07, std::string(80, static_cast<char>('a' + row - 1)));
    }
  }
  // The first letter of each row from `from` to `to`.
  std::string Column1(int from, int to) {
    std::string s;
    for (int row = from; row <= to; ++row) s.push_back(static_cast<char>(p_.At(1, row).ch));
    return s;
  }
  // Must be declared before s_, whose initialiser uses it.
  MemoryPlatform p_;
  Screen s_ = StartScreen(p_);
};

TEST_F(ConsoleTest, CursorMovesOnlyInsideTheWindow) {
  struct Case {
    int col, row;
    bool moves;
  };
  // clang-format off
  const Case cases[] = {
      {1, 1, true},
      {80, 25, true},
      {81, 1, false},
      {1, 26, false},
      {0, 5, false},
      {5, 0, false},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.col << "," << c.row);
    // Starting from a known place tells an ignored move from one that succeeded.
    MoveCursor(s_, 40, 12);
    MoveCursor(s_, c.col, c.row);
    EXPECT_EQ(CursorCol(s_), c.moves ? c.col : 40);
    EXPECT_EQ(CursorRow(s_), c.moves ? c.row : 12);
  }
}

TEST_F(ConsoleTest, PositionsInAWindowCountFromItsCorner) {
  SetWindow(s_, 1, 2, 80, 24);
  EXPECT_EQ(p_.video().cursor_row(), 1);  // the window's first row is screen row 2
  MoveCursor(s_, 5, 23);
  // Window row 23 is screen row 2 + 23 - 1 = 24, which the BIOS counts as 23.
  EXPECT_EQ(p_.video().cursor_row(), 23);
  EXPECT_EQ(CursorRow(s_), 23);
  MoveCursor(s_, 5, 24);  // screen row 25 lies outside the window
  EXPECT_EQ(CursorRow(s_), 23);
  ResetWindow(s_);
  // The cursor has not moved; only the origin changed, so screen row 24 now reads as 24.
  EXPECT_EQ(CursorRow(s_), 24);
  SetWindow(s_, 1, 1, 81, 25);  // does not fit: ignored
  EXPECT_EQ(s_.window.right, 80);
}

TEST_F(ConsoleTest, DeleteAndInsertRowScrollTheWindowThroughTheBios) {
  s_.display.CurrentAttr = 0x1F;
  SetWindow(s_, 1, 2, 80, 24);
  DeleteRow(s_);
  // The cursor stands on screen row 2, so b goes, c to x move up and row 24 turns blank; a and y
  // lie outside the window.
  EXPECT_EQ(Column1(1, 25), "acdefghijklmnopqrstuvwx y");
  EXPECT_EQ(p_.At(1, 24).attr, 0x1F);
  InsertRow(s_);
  EXPECT_EQ(Column1(1, 25), "a cdefghijklmnopqrstuvwxy");
  const std::vector<ScrollEvent> scrolls = p_.video().TakeScrolls();
  ASSERT_EQ(scrolls.size(), 2u);
  EXPECT_TRUE(scrolls[0].up);
  // Scroll events count rows from 0: window rows 2 to 24 appear as 1 to 23.
  EXPECT_EQ(scrolls[0].top, 1);
  EXPECT_EQ(scrolls[0].bottom, 23);
  EXPECT_EQ(scrolls[0].lines, 1);
  EXPECT_FALSE(scrolls[1].up);
}

TEST_F(ConsoleTest, ClearScreenBlanksTheWindowInTheCurrentAttribute) {
  s_.display.CurrentAttr = 0x07;
  SetWindow(s_, 1, 2, 80, 3);
  // Changed after SetWindow, so the blanks must take the attribute in force when ClearScreen runs.
  s_.display.CurrentAttr = 0x4F;
  ClearScreen(s_);
  EXPECT_EQ(Column1(1, 4), "a  d");
  EXPECT_EQ(p_.At(80, 3), (Cell{' ', 0x4F}));
  EXPECT_EQ(CursorCol(s_), 1);
  EXPECT_EQ(CursorRow(s_), 1);
}

TEST_F(ConsoleTest, ClearToLineEndStopsAtTheWindowEdge) {
  SetWindow(s_, 1, 1, 40, 25);
  MoveCursor(s_, 30, 3);
  ClearToLineEnd(s_);
  // Columns 30 to 40 are blank, 11 cells, between the untouched 29 and 41.
  EXPECT_EQ(Chars(p_, 3, 29, 41), "c           c");
}

TEST_F(ConsoleTest, WrittenLinesScrollTheScreenAtTheBottom) {
  s_.display.CurrentAttr = 0x0E;
  MoveCursor(s_, 1, 24);
  // This CR LF only steps from row 24 to 25; the one after the words scrolls them up to row 24,
  // where column 11 still shows the old y.
  ConsoleWriteLine(s_, "");
  ConsoleWriteLine(s_, "last words");
  EXPECT_EQ(Chars(p_, 24, 1, 11), "last wordsy");
  EXPECT_EQ(p_.At(1, 24), (Cell{'l', 0x0E}));
  EXPECT_EQ(p_.RowText(25), std::string(80, ' '));
  EXPECT_EQ(p_.At(1, 25).attr, 0x0E);
  EXPECT_EQ(Column1(1, 2), "bc");  // one row went off the top
  EXPECT_EQ(CursorCol(s_), 1);
  EXPECT_EQ(CursorRow(s_), 25);
}

TEST_F(ConsoleTest, WritingWrapsAtTheRightEdgeAndHonoursControls) {
  MoveCursor(s_, 78, 5);
  ConsoleWrite(s_, "wxyz");
  EXPECT_EQ(Chars(p_, 5, 78, 80), "wxy");
  EXPECT_EQ(p_.At(1, 6).ch, 'z');
  EXPECT_EQ(CursorCol(s_), 2);
  // CR brings A to column 1 over the z, and the surviving f in column 2 shows that BEL wrote no
  // character.
  ConsoleWrite(s_, "\b\b!\a\rA");
  EXPECT_EQ(Chars(p_, 6, 1, 2), "Af");
  EXPECT_EQ(CursorCol(s_), 2);
  EXPECT_EQ(CursorRow(s_), 6);
}

TEST_F(ConsoleTest, TextModeClearsAndRestoresTheStartingAttribute) {
  s_.display.CurrentAttr = 0x4F;
  SetTextMode(s_, 3);
  EXPECT_EQ(s_.display.CurrentAttr, s_.display.SavedTextAttr);
  EXPECT_EQ(p_.RowText(1), std::string(80, ' '));
}

}  // namespace
