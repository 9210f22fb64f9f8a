/*
 * Checks that closing a pop-up brings back exactly what was there when it opened, both text and
 * cursor. Each screen row has its own letter and attribute, so a misplaced restore is visible.
 * Tests compare snapshots of the rows taken before opening and after closing, and read the cursor
 * from the platform, where positions count from 0.
 */
#include "screen/popups.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/cursor.h"
#include "screen/direct_write.h"
#include "testing/memory_platform.h"
#include "testing/test_screen.h"

namespace {

class PopUpsTest : public testing::Test {
 protected:
  void SetUp() override {
    for (int row = 1; row <= 25; ++row) {
      PokeText(s_, 1, row, static_cast<uint8_t>(row),
               std::string(80, static_cast<char>('@' + row)));
    }
  }
  // Holds characters only; attributes need a check of their own.
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    for (int row = 1; row <= 25; ++row) rows.push_back(p_.RowText(row));
    return rows;
  }
  MemoryPlatform p_;
  Screen s_ = StartScreen(p_);
};

TEST_F(PopUpsTest, ClosingWithNothingOpenChangesNothing) {
  SetCursorPos(s_, 12, 9);
  SetCursorShape(s_, 6, 7);
  const std::vector<std::string> before = Rows();
  ClosePopUp(s_);
  EXPECT_EQ(Rows(), before);
  EXPECT_EQ(s_.popups.count, 0);
  EXPECT_EQ(p_.video().cursor_col(), 11);
  EXPECT_EQ(p_.video().cursor_row(), 8);
  EXPECT_EQ(p_.video().cursor_start(), 6);
}

TEST_F(PopUpsTest, APopUpOpenedWithTheCursorHiddenLeavesItHidden) {
  SetCursorPos(s_, 3, 4);
  ASSERT_FALSE(p_.video().cursor_visible());  // the viewer runs with a hidden cursor
  const std::vector<std::string> before = Rows();
  OpenPopUp(s_, 20, 5, 60, 15, 15, 1, 2);
  EXPECT_EQ(s_.popups.count, 1);
  EXPECT_EQ(p_.At(21, 5).ch, 0xC9);
  // Foreground 15 on background 1 gives 1 * 16 + 15 = 0x1F.
  EXPECT_EQ(p_.At(40, 10), (Cell{' ', 0x1F}));
  // The dialogue shows the cursor and moves it.
  ShowTextCursor(s_);
  // Both shape and position are disturbed, so the checks after closing can pass only if the saved
  // cursor is put back.
  SetCursorPos(s_, 30, 10);
  ClosePopUp(s_);
  EXPECT_EQ(Rows(), before);
  // Row 10 was filled with attribute 10, so the colours came back too.
  EXPECT_EQ(p_.At(40, 10).attr, 10);
  EXPECT_EQ(s_.popups.count, 0);
  EXPECT_FALSE(p_.video().cursor_visible());
  EXPECT_EQ(p_.video().cursor_col(), 2);
  EXPECT_EQ(p_.video().cursor_row(), 3);
}

TEST_F(PopUpsTest, NestedPopUpsCloseNewestFirstAndRestoreTheCursorShape) {
  ShowTextCursor(s_);
  const std::vector<std::string> before = Rows();
  OpenPopUp(s_, 1, 1, 40, 10, 15, 1, 1);
  // Taken with the first panel open: the second overlaps it in columns 30 to 40, rows 5 to 10, and
  // closing must return that panel, not the bare screen.
  const std::vector<std::string> with_one = Rows();
  HideTextCursor(s_);
  OpenPopUp(s_, 30, 5, 70, 20, 0, 7, 2);
  EXPECT_EQ(s_.popups.count, 2);
  ClosePopUp(s_);
  EXPECT_EQ(Rows(), with_one);
  EXPECT_FALSE(p_.video().cursor_visible());
  ClosePopUp(s_);
  EXPECT_EQ(Rows(), before);
  EXPECT_TRUE(p_.video().cursor_visible());
  EXPECT_EQ(p_.video().cursor_start(), 6);
  EXPECT_EQ(p_.video().cursor_end(), 7);
}

TEST_F(PopUpsTest, TheStateCopiesWithItsSavedAreas) {
  OpenPopUp(s_, 10, 10, 20, 12, 15, 1, 1);
  // Both states draw on the same platform, but the copy must own its saved cells, because closing
  // the original empties the original's entry.
  Screen copy = s_;
  ClosePopUp(s_);
  const std::vector<std::string> restored = Rows();
  // Eleven characters overwrite columns 10 to 20 of row 11, inside the saved area, so the copy has
  // real damage to repair.
  PokeText(s_, 10, 11, 0x07, "xxxxxxxxxxx");
  ClosePopUp(copy);
  EXPECT_EQ(Rows(), restored);
}

}  // namespace
