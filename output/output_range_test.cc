#include "output/output_range.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "output/block_marking.h"
#include "screen/cursor.h"
#include "screen/direct_write.h"
#include "testing/test_viewer.h"
#include "tests/fixtures/viewer_fixture.h"
#include "view/page.h"

namespace {

const std::string kQuestion =
    " <W>hole manuscript, <S>ection, s<C>reen, or <M>arked text? (or Esc) ";

// 100 lines; sections from lines 10, 30 and 60 unless `sectioned` is false.
ImageSpec Manuscript(bool sectioned = true) {
  ImageSpec doc = SpecWithLines(NumberedLines(100));
  if (sectioned) doc.sections = {{"One", 10}, {"Two", 30}, {"Three", 60}};
  return doc;
}

// f is declared before recorder, so the platform exists when the reference to it is bound. The
// cast holds because the constructor itself hands f a RecordingPlatform.
struct RecordedFixture {
  explicit RecordedFixture(const ImageSpec& doc)
      : f(doc, std::make_unique<RecordingPlatform>()),
        recorder(static_cast<RecordingPlatform&>(*f.platform)) {
    f.Start();
    recorder.shots.clear();  // the start-up menu's key
  }
  ViewerFixture f;
  RecordingPlatform& recorder;
};

TEST(ChooseOutputRange, RangeForEachAnswer) {
  struct Case {
    const char* name;
    bool sectioned;
    int first_line;
    bool block;  // B on the page of lines 1..23, then the page moved to first_line
    const char* keys;
    int out_first, out_last;
    bool marked;
  };
  // clang-format off
  const Case cases[] = {
      {"W", true, 45, false, "W", 1, 100, false},
      {"lower-case w", true, 45, false, "w", 1, 100, false},
      {"S inside a section", true, 45, false, "S", 30, 59, false},
      {"S before the first section", true, 3, false, "S", 10, 29, false},
      {"S in the last section", true, 70, false, "S", 60, 100, false},
      {"S without sections", false, 45, false, "S", 1, 100, false},
      {"C", true, 5, false, "C", 5, 27, false},
      {"C on the last page", true, 90, false, "C", 90, 100, false},
      {"M with a block", true, 30, true, "M", 23, 52, true},
      {"Enter without a block: S", true, 45, false, "\r", 30, 59, false},
      {"Enter without block or sections: W", false, 45, false, "\r", 1, 100, false},
      {"Enter with a block: M", true, 30, true, "\r", 23, 52, true},
      {"W with a block", true, 30, true, "W", 1, 100, false},
      {"other keys are ignored", true, 5, false, "xQ1C", 5, 27, false},
  };
  // clang-format on
  for (const Case& c : cases) {
    ViewerFixture f(Manuscript(c.sectioned));
    f.Start();
    if (c.block) f.Key('B');
    MoveTo(f.v, c.first_line);
    UpdateBlock(f.v);
    // Starts as the opposite of the expected value, so the check passes only if the answer wrote
    // the flag.
    f.v.output.MarkedOutput = !c.marked;
    f.platform->Press(c.keys);
    f.platform->Press("z");  // must stay unread
    ChooseOutputRange(f.v);
    EXPECT_NE(f.v.input.PromptExitKey, keys::kEsc) << c.name;
    EXPECT_EQ(f.v.output.OutFirst, c.out_first) << c.name;
    EXPECT_EQ(f.v.output.OutLast, c.out_last) << c.name;
    EXPECT_EQ(f.v.output.MarkedOutput, c.marked) << c.name;
    // Only the z is left: the ignored keys of "xQ1C" were read, and nothing was taken after the
    // accepted letter.
    EXPECT_EQ(f.platform->keys_queued(), 1u) << c.name;
  }
}

TEST(ChooseOutputRange, QuestionShowsTheDefault) {
  struct Case {
    bool block;
    std::string shown;
  };
  const Case cases[] = {{false, kQuestion + "S "}, {true, kQuestion + "M "}};
  for (const Case& c : cases) {
    RecordedFixture r(Manuscript());
    if (c.block) r.f.Key('B');
    PokeText(r.f.v.screen, 1, 25, 0x07, std::string(80, '#'));  // the bottom row is blanked
    r.f.platform->Press("W");
    ChooseOutputRange(r.f.v);
    ASSERT_EQ(r.recorder.shots.size(), 1u);
    const KeyReadShot& shot = r.recorder.shots[0];
    // The question fills columns 1 to 69, so the default letter sits in column 70; with the blank
    // after it the text is 71 long, and 9 spaces complete the row.
    const std::string expected = c.shown + std::string(80 - c.shown.size(), ' ');
    EXPECT_EQ(shot.Text(1, 25, 80), expected);
    for (int col = 1; col <= 80; ++col) {
      EXPECT_EQ(shot.At(col, 25).attr, r.f.v.screen.roles.MessageAttr) << col;
    }
    EXPECT_EQ(shot.cursor_col, static_cast<int>(c.shown.size()) - 1) << "on the default letter";
    EXPECT_EQ(shot.cursor_row, 25);
    // Afterwards: the status line back, the cursor hidden, the normal attribute.
    EXPECT_EQ(r.f.Row(25).substr(0, 3), " L:");
    EXPECT_EQ(GetCursorState(r.f.v.screen).start, 0);
    EXPECT_EQ(GetCursorState(r.f.v.screen).end, 0);
    EXPECT_EQ(r.f.v.screen.display.CurrentAttr, r.f.v.screen.roles.NormalAttr);
  }
}

TEST(ChooseOutputRange, MarkedTextWithoutABlock) {
  RecordedFixture r(Manuscript());
  // Kept to show that the message and the redrawn bars leave the manuscript text as it was.
  const std::string page_row = r.f.Row(10);
  r.f.v.output.OutFirst = 7;
  r.f.v.output.OutLast = 8;
  // M answers the question and x dismisses the message, hence two key reads and two shots.
  r.f.platform->Press("Mx");
  ChooseOutputRange(r.f.v);
  EXPECT_EQ(r.f.v.input.PromptExitKey, keys::kEsc);
  EXPECT_EQ(r.f.v.output.OutFirst, 7);
  EXPECT_EQ(r.f.v.output.OutLast, 8);
  EXPECT_FALSE(r.f.v.output.MarkedOutput);
  ASSERT_EQ(r.recorder.shots.size(), 2u) << "the message waits for a key";
  const std::string message =
      "  No text has been marked.  Press \"B\" to mark a block.  Press any key.  ";
  EXPECT_EQ(r.recorder.shots[1].Text(1, 25, static_cast<int>(message.size())), message);
  EXPECT_EQ(r.f.Row(25).substr(0, 3), " L:");
  EXPECT_EQ(r.f.Row(10), page_row);
}

TEST(ChooseOutputRange, EscKeepsTheRangeAndFixesTheBlock) {
  ViewerFixture f(Manuscript());
  f.Start();
  f.Key('B');
  f.Extended(keys::kDown);  // block 23..24
  f.v.output.OutFirst = 7;
  f.v.output.OutLast = 8;
  // Set to true to show that Esc leaves the flag alone, unlike M without a block, which clears it.
  f.v.output.MarkedOutput = true;
  f.platform->Press("\x1b");
  ChooseOutputRange(f.v);
  EXPECT_EQ(f.v.input.PromptExitKey, keys::kEsc);
  EXPECT_EQ(f.v.output.OutFirst, 7);
  EXPECT_EQ(f.v.output.OutLast, 8);
  EXPECT_TRUE(f.v.output.MarkedOutput);
  EXPECT_TRUE(f.v.view.Marking);
  EXPECT_FALSE(f.v.view.BlockFollows);
  // These keys move the page, yet the block keeps the 23..24 it had at the question, because
  // UpdateBlock returns when BlockFollows is false.
  f.Extended(keys::kDown);
  f.Extended(keys::kPgDn);
  EXPECT_EQ(f.v.view.BlockFirst, 23);
  EXPECT_EQ(f.v.view.BlockLast, 24);
}

TEST(ChooseOutputRange, AnsweredRangeFixesTheBlockUntilBRemovesIt) {
  ViewerFixture f(Manuscript());
  f.Start();
  f.Key('B');
  for (int i = 0; i < 3; ++i) f.Extended(keys::kDown);
  EXPECT_EQ(f.v.view.BlockLast, 26);
  f.platform->Press("M");
  ChooseOutputRange(f.v);
  EXPECT_EQ(f.v.output.OutFirst, 23);
  EXPECT_EQ(f.v.output.OutLast, 26);
  // The page now ends at 29 while the block stays at 23..26, so the next marking anchors at 29 and
  // one Down makes it 29..30.
  for (int i = 0; i < 3; ++i) f.Extended(keys::kDown);
  EXPECT_EQ(f.v.view.BlockFirst, 23);
  EXPECT_EQ(f.v.view.BlockLast, 26);
  f.Key('B');
  f.Key('B');  // a new block follows the page again
  f.Extended(keys::kDown);
  EXPECT_EQ(f.v.view.BlockFirst, 29);
  EXPECT_EQ(f.v.view.BlockLast, 30);
}

}  // namespace
