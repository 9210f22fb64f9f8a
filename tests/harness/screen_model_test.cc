/*
 * Feeds terminal output, escape sequences included, to a ScreenModel and checks the screen that
 * results: cells, row text, cursor, pen, modes and replies. Every test builds its own model, so
 * nothing carries over between tests. Within a test the order of the Feed calls matters, since
 * each acts on the state left by the ones before. Positions count from 1, row before column, as in
 * the escape sequences.
 */
#include "tests/harness/screen_model.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct SgrCase {
  const char* sgr;  // parameters of ESC [ ... m before the letter
  int fg, bg;
  bool bold, underline, reverse, blink;
};

// The colours are what the model must report, not the parameters: 97 is the eighth bright
// foreground, so 8 + 7 = 15, and 100 the first bright background, 8. An index after 38;5 is kept
// as it is, while an RGB colour shows only as kDirectColour.
constexpr SgrCase kSgrCases[] = {
    {"0", kDefaultColour, kDefaultColour, false, false, false, false},
    {"31;44", 1, 4, false, false, false, false},
    {"97;100", 15, 8, false, false, false, false},
    {"38;5;200;48;5;17", 200, 17, false, false, false, false},
    {"1;4", kDefaultColour, kDefaultColour, true, true, false, false},
    {"7;5", kDefaultColour, kDefaultColour, false, false, true, true},
    {"38;2;1;2;3", kDirectColour, kDefaultColour, false, false, false, false},
    {"32;42;39;49", kDefaultColour, kDefaultColour, false, false, false, false},
};

TEST(ScreenModelTest, CellsCarryColourIndicesAndAttributes) {
  for (const SgrCase& c : kSgrCases) {
    ScreenModel screen(5, 20);
    screen.Feed(std::string("\x1b[") + c.sgr + "mQ");
    ScreenCell cell = screen.CellAt(1, 1);
    SCOPED_TRACE(c.sgr);
    EXPECT_EQ(cell.glyph, U'Q');
    EXPECT_EQ(cell.fg, c.fg);
    EXPECT_EQ(cell.bg, c.bg);
    EXPECT_EQ(cell.bold, c.bold);
    EXPECT_EQ(cell.underline, c.underline);
    EXPECT_EQ(cell.reverse, c.reverse);
    EXPECT_EQ(cell.blink, c.blink);
  }
}

TEST(ScreenModelTest, UnwrittenAndOutsideCellsAreDefaultBlanks) {
  ScreenModel screen(5, 20);
  screen.Feed("\x1b[31mx");
  // Cell 2,2 is on the grid but unwritten; the others lie just outside 5 x 20. The pen is still
  // red, so a default colour shows that it does not leak into blanks.
  for (auto [row, col] : {std::pair{2, 2}, {0, 1}, {1, 21}, {6, 1}}) {
    ScreenCell cell = screen.CellAt(row, col);
    EXPECT_EQ(cell.glyph, U' ') << row << "," << col;
    EXPECT_EQ(cell.fg, kDefaultColour) << row << "," << col;
  }
}

TEST(ScreenModelTest, RowTextIsUtf8WithTrailingBlanksDropped) {
  ScreenModel screen(5, 20);
  screen.Feed("\x1b[2;3H\xe2\x95\x94\xe2\x95\x90 a\xc3\xa9   ");
  EXPECT_EQ(screen.RowText(2), "  \u2554\u2550 a\u00e9");
  EXPECT_EQ(screen.CellAt(2, 3).glyph, U'\u2554');
  EXPECT_EQ(screen.RowText(1), "");
  EXPECT_TRUE(screen.Contains("\u2550 a"));
  EXPECT_FALSE(screen.Contains("a\u00e9 "));
  // Every row ends in a line feed, empty ones too: five rows, five line feeds.
  EXPECT_EQ(screen.Text(), "\n  \u2554\u2550 a\u00e9\n\n\n\n");
}

TEST(ScreenModelTest, TracksCursorAndItsVisibility) {
  ScreenModel screen(25, 80);
  EXPECT_TRUE(screen.cursor_visible());
  screen.Feed("\x1b[12;34H\x1b[?25l");
  EXPECT_EQ(screen.cursor_row(), 12);
  EXPECT_EQ(screen.cursor_col(), 34);
  EXPECT_FALSE(screen.cursor_visible());
  screen.Feed("\x1b[?12l\x1b[?25h");
  EXPECT_TRUE(screen.cursor_visible());
}

TEST(ScreenModelTest, AlternateScreenKeepsThePrimaryOneApart) {
  ScreenModel screen(5, 20);
  screen.Feed("shell prompt");
  // The erase must clear the alternate screen only, or the prompt could not return below.
  screen.Feed("\x1b[?1049h\x1b[H\x1b[2Jfull screen");
  EXPECT_TRUE(screen.alt_screen());
  EXPECT_EQ(screen.RowText(1), "full screen");
  screen.Feed("\x1b[?1049l");
  EXPECT_FALSE(screen.alt_screen());
  EXPECT_EQ(screen.RowText(1), "shell prompt");
}

TEST(ScreenModelTest, PenIsPlainOnlyWithDefaultColoursAndNoAttributes) {
  struct Case {
    const char* sgr;
    bool plain;
  };
  // clang-format off
  constexpr Case kCases[] = {
      {"0", true},
      {"31", false},
      {"44", false},
      {"1", false},
      {"4", false},
      {"5", false},
      {"7", false},
      {"1;31;44;0", true},
  };
  // clang-format on
  for (const Case& c : kCases) {
    ScreenModel screen(5, 20);
    screen.Feed(std::string("\x1b[") + c.sgr + "m");
    EXPECT_EQ(screen.pen_plain(), c.plain) << c.sgr;
  }
}

TEST(ScreenModelTest, KnowsTheCursorKeyMode) {
  ScreenModel screen(5, 20);
  EXPECT_FALSE(screen.application_cursor_keys());
  screen.Feed("\x1b[?1h\x1b=");
  EXPECT_TRUE(screen.application_cursor_keys());
  EXPECT_EQ(screen.TakeReplies(), "");  // the probe is not sent to the program
  screen.Feed("\x1b[?1l\x1b>");
  EXPECT_FALSE(screen.application_cursor_keys());
}

TEST(ScreenModelTest, AnswersStatusRequests) {
  ScreenModel screen(5, 20);
  screen.Feed("\x1b[3;7H\x1b[6n");
  EXPECT_EQ(screen.TakeReplies(), "\x1b[3;7R");
  // Taking the replies empties them, so the second call finds nothing.
  EXPECT_EQ(screen.TakeReplies(), "");
}

TEST(ScreenModelTest, ResizeChangesTheGrid) {
  ScreenModel screen(25, 80);
  screen.Resize(50, 100);
  // This cell exists only after the resize: row 50 and column 100 are both beyond 25 x 80.
  screen.Feed("\x1b[50;100HZ");
  EXPECT_EQ(screen.rows(), 50);
  EXPECT_EQ(screen.cols(), 100);
  EXPECT_EQ(screen.CellAt(50, 100).glyph, U'Z');
}

}  // namespace
