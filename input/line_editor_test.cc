/*
 * Drives EditLine and WriteAt on a TestViewer and checks the returned text, the ending key, the
 * screen row and the cursor. CheckEdit runs tables of edits that end with Enter, while the tests
 * for other ending keys, colours or lasting viewer state build their own viewer. Keys have to be
 * queued before EditLine is called, because it reads them until one ends the edit.
 */
#include "input/line_editor.h"

#include <gtest/gtest.h>

#include "screen/console.h"
#include "screen/cursor.h"
#include "testing/test_viewer.h"

namespace {

constexpr int kCol = 11;
constexpr int kRow = 5;

struct EditCase {
  std::string_view initial;
  int width;
  bool insert;
  std::string_view script;
  std::string_view text;  // returned, and shown in the field padded with blanks
  int caret;              // the cursor's column in the field at the end, from 0
};

// Runs the script (which must end the edit with Enter) and checks text, field and caret.
void CheckEdit(const EditCase& c) {
  TestViewer t;
  // Insert mode belongs to the viewer, not to the edit, and a new viewer starts with it on, so
  // overwrite cases have to switch it off here.
  t.v.input.InsertMode = c.insert;
  PressScript(t.platform, c.script);
  uint8_t key = 0;
  const std::string text = EditLine(t.v, kCol, kRow, c.width, c.initial, &key);
  const std::string where = std::string(c.initial) + " / " + std::string(c.script);
  EXPECT_EQ(text, c.text) << where;
  EXPECT_EQ(key, keys::kEnter) << where;
  std::string shown(c.text);
  // Padding to the full width catches characters left behind on the screen: "hell" in ten columns
  // must be followed by six blanks.
  shown.resize(c.width, ' ');
  // Screen columns count from 1 and the string from 0, so column 11 is index 10.
  EXPECT_EQ(t.platform.RowText(kRow).substr(kCol - 1, c.width), shown) << where;
  EXPECT_EQ(CursorCol(t.v.screen) - kCol, c.caret) << where;
  // A leftover key would mean that the edit ended before the script's final Enter.
  EXPECT_EQ(t.platform.keys_queued(), 0u) << where;
}

// The first key decides: "x" replaces "hello", but after Right, Backspace or even the refused "~"
// the old text stays and a following "x" is added to it.
TEST(EditLine, FirstKeyReplacesThePrefilledTextOnlyWhenItIsACharacter) {
  const EditCase cases[] = {
      {"hello", 10, true, "x\r", "x", 1},
      {"hello", 10, false, "x\r", "x", 1},
      {"hello", 10, true, "<Right>x\r", "hellox", 6},
      {"hello", 10, true, "<Home><Right>x\r", "hxello", 2},
      {"hello", 10, false, "<Home><Right>x\r", "hxllo", 2},
      {"hello", 10, true, "~x\r", "hellox", 6},  // "~" is no character of a field
      {"hello", 10, true, "\bx\r", "hellx", 5},
      {"", 10, true, "\r", "", 0},
  };
  for (const EditCase& c : cases) CheckEdit(c);
}

// A caret can't stand after a text that fills the field: five characters in five columns leave it
// at 4. Overwriting there replaces the last character each time, so "abcd" plus "xy" ends as
// "abcdy", while insert mode takes "x" and then refuses "y".
TEST(EditLine, FullFieldKeepsTheCaretOnTheLastPosition) {
  const EditCase cases[] = {
      {"abcde", 5, true, "<End>\r", "abcde", 4},
      {"abcde", 5, false, "<End>x\r", "abcdx", 4},
      {"abcde", 5, false, "<End>xy\r", "abcdy", 4},
      {"abcde", 5, true, "<End>x\r", "abcde", 4},  // insert into a full field does nothing
      {"abcde", 5, true, "<Home>x\r", "abcde", 0},
      {"abcd", 5, true, "<End>xy\r", "abcdx", 4},  // the last free column, then full
      {"abcd", 5, false, "<End>xy\r", "abcdy", 4},
      {"abcde", 5, true, "<Home><Right><Right><Right><Right><Right>\r", "abcde", 4},
      {"", 3, false, "xyz\r", "xyz", 2},
  };
  for (const EditCase& c : cases) CheckEdit(c);
}

// Backspace removes the character before the caret: two Lefts in "hello" move it from 5 to 3, and
// the "l" at 2 goes. Ins also works in the middle of an edit: in "ab" X replaces "a", then Y is
// inserted, which gives "XYb".
TEST(EditLine, EditingKeys) {
  const EditCase cases[] = {
      {"hello", 10, true, "\b\r", "hell", 4},
      {"hello", 10, true, "<Left><Left>\b\r", "helo", 2},
      {"hello", 10, true, "<Home>\b\r", "hello", 0},
      {"hello", 10, true, "<Home><Del>\r", "ello", 0},
      {"hello", 10, true, "<Left><Del>\r", "hell", 4},
      {"hello", 10, true, "<Del>\r", "hello", 5},  // nothing past the end
      {"hello", 10, true, "<Home><Left>X\r", "Xhello", 1},
      {"ab", 10, true, "<Home><Right><Right><Right>X\r", "abX", 3},
      {"hello", 10, true, "<Home><End>\r", "hello", 5},
      {"ab", 10, true, "<Home><Ins>X<Ins>Y\r", "XYb", 2},
  };
  for (const EditCase& c : cases) CheckEdit(c);
}

// A refused key neither ends the edit nor moves the caret, so the characters around it join up:
// "a~b" gives "ab" with the caret at 2.
TEST(EditLine, RefusesTildeControlCodesAndHighCodes) {
  const EditCase cases[] = {
      {"", 10, true, "a~b\r", "ab", 2},
      {"", 10, true, "a\xE9\x80\xFFz\r", "az", 2},
      {"", 10, true, "a\tb\x0C\r", "ab", 2},
      {"", 10, true, " }{!\r", " }{!", 4},  // space and "}" are the ends of the range
      {"", 10, true, "a<F1><PgDn>b\r", "ab", 2},
  };
  for (const EditCase& c : cases) CheckEdit(c);
}

// A file-name field takes "~" as well, and nothing more.
TEST(EditLine, AFileNameFieldTakesTilde) {
  struct Case {
    std::string_view script;
    std::string_view text;
  };
  // Raising the limit from 125 to 126 lets in "~" alone; the 127 in the second script is already
  // refused.
  const Case cases[] = {{"~/a~b\r", "~/a~b"}, {"~\x7F\xE9x\r", "~x"}};
  for (const Case& c : cases) {
    TestViewer t;
    PressScript(t.platform, c.script);
    uint8_t key = 0;
    EXPECT_EQ(EditLine(t.v, kCol, kRow, 10, "", &key, kLastFileNameChar), c.text) << c.script;
  }
}

TEST(EditLine, EscRestoresTheInitialTextAndBlanksTheRest) {
  TestViewer t;
  PressScript(t.platform, "<End>more text\x1b");
  uint8_t key = 0;
  EXPECT_EQ(EditLine(t.v, kCol, kRow, 20, "abc", &key), "abc");
  EXPECT_EQ(key, keys::kEsc);
  EXPECT_FALSE(t.v.input.ExtendedKey);
  // The comparison takes 21 columns, one more than the field: "abc", the field's 17 other columns
  // and the column after it.
  EXPECT_EQ(t.platform.RowText(kRow).substr(kCol - 1, 21), "abc" + std::string(18, ' '));
}

TEST(EditLine, UpAndDownEndTheEditWithTheEditedText) {
  for (const uint8_t scan : {keys::kUp, keys::kDown}) {
    TestViewer t;
    t.platform.Press("new");
    t.platform.PressExtended(scan);
    // These nine keys must stay queued for the next reader, because the arrow before them has
    // already ended the edit.
    t.platform.Press("left over");
    uint8_t key = 0;
    EXPECT_EQ(EditLine(t.v, kCol, kRow, 20, "old", &key), "new");
    EXPECT_EQ(key, scan);
    // Callers need this flag, since the scan codes of Up and Down equal the characters "H" and
    // "P".
    EXPECT_TRUE(t.v.input.ExtendedKey);
    EXPECT_EQ(t.platform.keys_queued(), 9u);
  }
}

TEST(EditLine, TypedHDoesNotEndTheEditLikeUp) {
  TestViewer t;
  t.platform.Press("HP\r");  // the codes of Up and Down
  uint8_t key = 0;
  EXPECT_EQ(EditLine(t.v, kCol, kRow, 20, "", &key), "HP");
  EXPECT_EQ(key, keys::kEnter);
}

TEST(EditLine, InsertModeOutlivesTheEdit) {
  TestViewer t;
  ASSERT_TRUE(t.v.input.InsertMode);
  // Both edits are queued at once, and the first stops at its Enter. Insert mode is then off, so X
  // overwrites "a" and gives "Xb", not "Xab". Home comes first so that X doesn't replace the whole
  // text.
  PressScript(t.platform, "<Ins>\r<Home>X\r");
  uint8_t key = 0;
  EditLine(t.v, kCol, kRow, 20, "", &key);
  EXPECT_FALSE(t.v.input.InsertMode);
  EXPECT_EQ(EditLine(t.v, kCol, kRow, 20, "ab", &key), "Xb");
}

TEST(EditLine, StartsWithTheTextAndTheCaretAfterItInTheEditingCursor) {
  struct Case {
    DisplayClass display;
    uint8_t start, end;
  };
  const Case cases[] = {
      {DisplayClass::kVgaColour, 6, 7},
      {DisplayClass::kMonochrome, 12, 13},
  };
  for (const Case& c : cases) {
    TestViewer t(c.display);
    t.v.screen.display.CurrentAttr = 0x4E;
    t.platform.Press("\r");
    uint8_t key = 0;
    EditLine(t.v, kCol, kRow, 10, "abc", &key);
    // A shot is recorded when a key is read, so the single Enter leaves one, showing the field
    // before any key has acted.
    ASSERT_EQ(t.platform.shots.size(), 1u);
    const KeyReadShot& shot = t.platform.shots[0];
    EXPECT_EQ(shot.Text(kCol, kRow, 4), "abc ");
    EXPECT_EQ(shot.At(kCol, kRow).attr, 0x4E);
    // Three characters put the caret at column 11 + 3 = 14.
    EXPECT_EQ(shot.cursor_col, kCol + 3);
    EXPECT_EQ(shot.cursor_row, kRow);
    EXPECT_EQ(shot.cursor_start, c.start);
    EXPECT_EQ(shot.cursor_end, c.end);
  }
}

TEST(WriteAt, WritesInTheCurrentAttributeAndLeavesTheCursorAfterTheText) {
  TestViewer t;
  t.v.screen.display.CurrentAttr = 0x2A;
  // Eleven characters from column 70 end exactly at column 80, the edge where the cursor has to
  // wrap.
  WriteAt(t.v, 70, 3, "end of rows");
  EXPECT_EQ(t.platform.RowText(3).substr(69), "end of rows");
  EXPECT_EQ(t.platform.At(70, 3).attr, 0x2A);
  EXPECT_EQ(t.platform.At(80, 3).attr, 0x2A);
  // The cursor-moving output wraps: just after column 80 is column 1 of the next row.
  EXPECT_EQ(CursorCol(t.v.screen), 1);
  EXPECT_EQ(CursorRow(t.v.screen), 4);
  WriteAt(t.v, 5, 7, "abc");
  EXPECT_EQ(CursorCol(t.v.screen), 8);
  EXPECT_EQ(CursorRow(t.v.screen), 7);
}

}  // namespace
