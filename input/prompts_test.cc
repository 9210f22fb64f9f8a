/*
 * Runs the prompts with scripted keys and compares the screen during the first key read with the
 * screen afterwards. The tests cover the field's place and colours, the text and exit key
 * returned, the insert mode carried between prompts, and the return of the status line.
 */
#include "input/prompts.h"

#include <gtest/gtest.h>

#include "screen/console.h"
#include "testing/test_viewer.h"
#include "view/page.h"

namespace {

// The status line as DrawBars leaves it on the bottom row, drawn before the dialogue.
std::string DrawStatusLine(TestViewer& t) {
  DrawBars(t.v);
  return t.platform.RowText(t.v.rows());
}

TEST(PromptLine, ShowsABarWhileEditingAndTheAnswerInTheOrdinaryColoursAfter) {
  struct Case {
    DisplayClass display;
    uint8_t field_attr;
  };
  const Case cases[] = {
      {DisplayClass::kVgaColour, 0x1F},
      {DisplayClass::kMonochrome, 0x70},
  };
  for (const Case& c : cases) {
    TestViewer t(c.display);
    // The prompt takes columns 3 to 8 and the field 9 to 16, so column 17 is the first cell that
    // must stay untouched.
    const Cell beyond = t.platform.At(17, 10);
    t.v.screen.display.CurrentAttr = 0x47;
    // A character typed as the first key replaces the whole pre-filled text, so x gives "x" and
    // not "abcdefx".
    t.platform.Press("x\r");
    std::string text = "abcdef";
    EXPECT_EQ(PromptLine(t.v, 3, 10, 8, "Name: ", text), keys::kEnter);
    EXPECT_EQ(text, "x");

    const KeyReadShot& editing = t.platform.shots.at(0);
    EXPECT_EQ(editing.Text(3, 10, 14), "Name: abcdef  ");
    for (int col = 3; col <= 8; ++col) EXPECT_EQ(editing.At(col, 10).attr, 0x4F) << col;
    for (int col = 9; col <= 16; ++col) EXPECT_EQ(editing.At(col, 10).attr, c.field_attr) << col;
    EXPECT_EQ(editing.At(17, 10), beyond);
    // The cursor starts just after the pre-filled text: column 9 plus 6 characters.
    EXPECT_EQ(editing.cursor_col, 15);

    // The answer is padded to the full 8 columns, so nothing of "abcdef" is left.
    EXPECT_EQ(t.platform.RowText(10).substr(2, 14), "Name: x       ");
    for (int col = 3; col <= 16; ++col) EXPECT_EQ(t.platform.At(col, 10).attr, 0x47) << col;
    EXPECT_EQ(t.platform.At(17, 10), beyond);
    EXPECT_EQ(t.v.screen.display.CurrentAttr, 0x47);
  }
}

TEST(AskLine, EditsA37ColumnFieldOnTheBottomRowThenRestoresTheStatusLine) {
  struct Case {
    std::string_view script;
    std::string_view text;
    uint8_t exit_key;
  };
  // Starting with End keeps the old text, so "er" is appended to it. Up and Down end the edit like
  // Enter, and only Esc brings the initial text back.
  const Case cases[] = {
      {"new\r", "new", keys::kEnter},
      {"new\x1b", "old", keys::kEsc},
      {"<End>er<Up>", "older", keys::kUp},  // callers that test only for Esc accept it
      {"<Down>", "old", keys::kDown},
  };
  for (const Case& c : cases) {
    TestViewer t;
    t.v.screen.roles.MessageAttr = 0x4E;
    const std::string status = DrawStatusLine(t);
    const uint8_t bar = t.platform.At(1, 25).attr;
    PressScript(t.platform, c.script);
    EXPECT_EQ(AskLine(t.v, "Find: ", "old"), c.text) << c.script;
    EXPECT_EQ(t.v.input.PromptExitKey, c.exit_key) << c.script;

    const KeyReadShot& editing = t.platform.shots.at(0);
    EXPECT_EQ(editing.Text(1, 25, 11), " Find: old ");
    EXPECT_EQ(editing.At(1, 25).attr, 0x4F);
    EXPECT_EQ(editing.At(8, 25).attr, 0x1F);
    // The last column of the field: it starts at 8 and is 37 wide.
    EXPECT_EQ(editing.At(44, 25).attr, 0x1F);
    for (int col : {45, 80}) EXPECT_EQ(editing.At(col, 25), (Cell{' ', 0x4E})) << "cleared";
    EXPECT_EQ(editing.cursor_row, 25);
    EXPECT_EQ(editing.cursor_col, 11);

    EXPECT_EQ(t.platform.RowText(25), status) << c.script;
    EXPECT_EQ(t.platform.At(1, 25).attr, bar);
    EXPECT_FALSE(t.platform.video().cursor_visible());
    // AskLine parks the cursor at the top left and leaves NormalAttr set, not the colour it found.
    EXPECT_EQ(CursorCol(t.v.screen), 1);
    EXPECT_EQ(CursorRow(t.v.screen), 1);
    EXPECT_EQ(t.v.screen.display.CurrentAttr, t.v.screen.roles.NormalAttr);
  }
}

TEST(AskLine, InsTogglesForTheNextPromptsToo) {
  TestViewer t;
  // The first Ins switches to overwriting, which lasts into the second prompt, where X replaces a.
  // The Ins in the third prompt switches back, so X is inserted before a.
  PressScript(t.platform, "<Ins>\r<Home>X\r<Ins><Home>X\r");
  AskLine(t.v, "First: ", "");
  EXPECT_EQ(AskLine(t.v, "Second: ", "ab"), "Xb");
  EXPECT_EQ(AskLine(t.v, "Third: ", "ab"), "Xab");
}

TEST(WaitMessage, ShowsTheMessageOverTheStatusLineCutAtColumn80) {
  const std::string sixty(60, 'm');
  const std::string ninety(90, 'n');
  struct Case {
    std::string message;
    std::string shown;
  };
  // The 60-character message comes to 81 with its frame and loses one trailing space; of the
  // 90-character one, 78 fit after the two leading spaces.
  const Case cases[] = {
      {"File saved", "  File saved.  Press any key.  "},
      {sixty, "  " + sixty + ".  Press any key. "},
      {ninety, "  " + ninety.substr(0, 78)},
  };
  for (const Case& c : cases) {
    TestViewer t;
    t.v.screen.roles.MessageAttr = 0x4E;
    const std::string status = DrawStatusLine(t);
    const std::string row_above = t.platform.RowText(24);
    // An extended key counts as any key too.
    t.platform.PressExtended(keys::kF1);
    WaitMessage(t.v, c.message);

    const KeyReadShot& waiting = t.platform.shots.at(0);
    const int n = static_cast<int>(c.shown.size());
    // Only the message's own columns are overwritten, so the end of the status line still shows
    // after a short message.
    EXPECT_EQ(waiting.Text(1, 25, 80), c.shown + status.substr(n)) << c.message;
    EXPECT_EQ(waiting.At(1, 25).attr, 0x4E);
    EXPECT_EQ(waiting.At(n, 25).attr, 0x4E);
    EXPECT_EQ(waiting.Text(1, 24, 80), row_above);

    EXPECT_EQ(t.platform.keys_queued(), 0u);
    EXPECT_EQ(t.platform.RowText(25), status);
    EXPECT_NE(t.platform.At(1, 25).attr, 0x4E);
  }
}

}  // namespace
