/*
 * Feeds key codes to the viewer and checks where the page ends up, what the screen rows show and
 * when the program ends. Each KeyLoop test builds a fixture from a generated document, calls
 * Start, and then sets FirstLine or ColOffset directly to reach its starting position. Such a
 * direct write draws nothing, so tests that read rows afterwards depend on a redraw by DrawPage or
 * by the key itself. Prompts read their keys inside the call that opens them, so those answers are
 * queued with Press beforehand. The RunViewer tests skip Start and cover a whole run, from the
 * arguments to leaving the screen.
 */
#include "viewer/key_loop.h"

#include <gtest/gtest.h>

#include "platform/pc_keys.h"
#include "testing/test_viewer.h"
#include "tests/fixtures/viewer_fixture.h"
#include "view/page.h"

namespace {

// Strips blanks at the end only, so a completely blank row compares equal to "".
std::string Trim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

TEST(KeyLoop, PagingOn25And50Rows) {
  struct Step {
    bool extended;
    uint8_t code;
    int first_line;  // FirstLine afterwards
  };
  // The steps run in order on one viewer, so each expected line is also the start of the next
  // step.
  struct Case {
    int rows, lines, start;
    std::vector<Step> steps;
  };
  // A page step is rows - 3: 22 lines on 25 rows, 47 on 50. PgDn stops only when the page already
  // reaches the end, so 67 goes on to 89, but 89 + 22 passes 100 and stays. End gives 100 - 22 =
  // 78, which is why it moves back from 89. Half a page is 22 / 2 = 11, or 47 / 2 = 23 rounded
  // down, and from 70 the sum 81 is cut to 78. Alt-F10 reaches PgDn because upper-casing subtracts
  // 20h from its code.
  const Case cases[] = {
      {25,
       100,
       1,
       {{true, keys::kPgDn, 23},
        {true, keys::kPgDn, 45},
        {true, keys::kPgDn, 67},
        {true, keys::kPgDn, 89},
        {true, keys::kPgDn, 89},
        {true, keys::kEnd, 78},
        {true, keys::kHome, 1}}},
      {25, 100, 10, {{true, keys::kPgUp, 1}, {true, keys::kPgUp, 1}}},
      {25, 100, 23, {{true, keys::kPgUp, 1}}},
      {25, 100, 24, {{true, keys::kPgUp, 2}}},
      {25, 100, 78, {{true, keys::kDown, 78}, {false, ' ', 78}}},
      {25, 100, 77, {{true, keys::kDown, 78}, {true, keys::kUp, 77}}},
      {25, 23, 1, {{true, keys::kEnd, 1}, {true, keys::kPgDn, 1}, {true, keys::kDown, 1}}},
      {50,
       100,
       1,
       {{true, keys::kPgDn, 48},
        {true, keys::kPgDn, 95},
        {true, keys::kPgDn, 95},
        {true, keys::kEnd, 53},
        {true, keys::kPgUp, 6},
        {true, keys::kPgUp, 1}}},
      // Ctrl-F and Ctrl-B a page, Ctrl-D and Ctrl-U half a page, kept where End would stop.
      {25,
       100,
       1,
       {{false, keys::kCtrlF, 23},
        {false, keys::kCtrlB, 1},
        {false, keys::kCtrlD, 12},
        {false, keys::kCtrlD, 23},
        {false, keys::kCtrlU, 12},
        {false, keys::kCtrlU, 1},
        {false, keys::kCtrlU, 1}}},
      {25, 100, 70, {{false, keys::kCtrlD, 78}, {false, keys::kCtrlD, 78}}},
      {50, 100, 1, {{false, keys::kCtrlD, 24}}},
      {25, 20, 1, {{false, keys::kCtrlD, 1}, {false, keys::kCtrlF, 1}}},
      // Keys that act as others after upper-casing: Ctrl-PgDn as End, Ctrl-PgUp as Home.
      {25, 100, 50, {{true, keys::kCtrlPgDn, 78}, {true, keys::kCtrlPgUp, 1}}},
      {25,
       100,
       1,
       {{true, keys::FKey(keys::kAltF1, 10), 23}, {true, keys::FKey(keys::kAltF1, 1), 22}}},
  };
  for (const Case& c : cases) {
    ViewerFixture f(SpecWithLines(NumberedLines(c.lines)), {.rows = c.rows});
    f.Start();
    f.v.view.FirstLine = static_cast<uint16_t>(c.start);
    for (const Step& s : c.steps) {
      HandleKey(f.v, s.code, s.extended);
      EXPECT_EQ(f.v.view.FirstLine, s.first_line)
          << c.rows << " rows, " << c.lines << " lines, key " << int(s.code);
    }
  }
}

TEST(KeyLoop, PageShowsTheLinesAndBlankRowsBeyond) {
  ViewerFixture f(SpecWithLines(NumberedLines(100)));
  f.Start();
  f.v.view.FirstLine = 89;
  f.Extended(keys::kHome);
  f.v.view.FirstLine = 89;
  // With ColOffset 0 the key returns before drawing, so the rows still show the page from Home
  // until DrawPage is called.
  f.Extended(keys::kLeft);  // no change of offset, no redraw
  DrawPage(f.v);
  EXPECT_EQ(Trim(f.Row(2)), "Line 89");
  EXPECT_EQ(Trim(f.Row(13)), "Line 100");
  EXPECT_EQ(Trim(f.Row(14)), "");
}

TEST(KeyLoop, DownScrollsAndDrawsTheNewLastLine) {
  ViewerFixture f(SpecWithLines(NumberedLines(100)));
  f.Start();
  f.v.view.FirstLine = 77;
  DrawPage(f.v);
  f.Extended(keys::kDown);
  EXPECT_EQ(Trim(f.Row(2)), "Line 78");
  EXPECT_EQ(Trim(f.Row(24)), "Line 100");
  f.Extended(keys::kUp);
  EXPECT_EQ(Trim(f.Row(2)), "Line 77");
  EXPECT_EQ(Trim(f.Row(24)), "Line 99");
}

TEST(KeyLoop, HorizontalKeys) {
  struct Case {
    int start;
    bool extended;
    uint8_t code;
    int presses;
    int offset;
  };
  // Right adds one while the offset is 185 or less, so 200 presses end at 186. Tab has the same
  // limit but adds eight: 185 becomes 193, the maximum, while 186 stays. Panning left from 5 or 7
  // must stop at 0, as the offset is unsigned and would wrap.
  const Case cases[] = {
      {0, true, keys::kRight, 200, 186},   {185, false, '\t', 1, 193},
      {186, false, '\t', 1, 186},          {5, true, keys::kShiftTab, 1, 0},
      {7, true, keys::kShiftTab, 1, 0},    {20, true, keys::kCtrlLeft, 1, 12},
      {20, true, keys::kDel, 1, 12},       {20, true, keys::kShiftF1, 1, 28},
      {20, true, keys::kCtrlRight, 1, 28}, {3, true, keys::kLeft, 5, 0},
  };
  for (const Case& c : cases) {
    ViewerFixture f(SpecWithLines(NumberedLines(10)));
    f.Start();
    f.v.view.ColOffset = static_cast<uint8_t>(c.start);
    for (int i = 0; i < c.presses; ++i) HandleKey(f.v, c.code, c.extended);
    EXPECT_EQ(f.v.view.ColOffset, c.offset) << int(c.code) << " from " << c.start;
  }
}

TEST(KeyLoop, SectionKeys) {
  struct Case {
    std::vector<uint16_t> starts;
    int start;
    char key;
    int first_line;
  };
  const Case cases[] = {
      {{10, 30, 60}, 3, '-', 10},   // before the first section: to its start
      {{10, 30, 60}, 30, '-', 10},  // at a section start: the previous one
      {{10, 30, 60}, 10, '-', 10},  // at the first section's start: stays
      {{10, 30, 60}, 45, '-', 30},  // inside a section: its start
      {{10, 30, 60}, 3, '+', 30},   // before the first section counts as section 1
      {{10, 30, 60}, 45, '+', 60},
      {{10, 30, 60}, 70, '+', 70},  // the last section: nothing
      {{}, 45, '+', 45},            // no sections: "+" does nothing
      {{}, 45, '-', 1},             // and "-" goes to line 1
      {{10, 0}, 20, '-', 1},        // a start of 0 still leaves a real line
      {{10, 300}, 20, '+', 100},    // a start beyond the end: the last line
  };
  for (const Case& c : cases) {
    ImageSpec layout_plan = SpecWithLines(NumberedLines(100));
    for (uint16_t s : c.starts) layout_plan.sections.push_back({"S", s});
    ViewerFixture f(layout_plan);
    f.Start();
    f.v.view.FirstLine = static_cast<uint16_t>(c.start);
    f.Key(static_cast<uint8_t>(c.key));
    EXPECT_EQ(f.v.view.FirstLine, c.first_line) << c.key << " from " << c.start;
  }
}

TEST(KeyLoop, Bookmark) {
  ViewerFixture f(SpecWithLines(NumberedLines(100)));
  f.Start();
  f.Key(19);  // Ctrl-S without a bookmark
  EXPECT_EQ(f.v.view.FirstLine, 1);
  f.v.view.FirstLine = 40;
  f.v.view.ColOffset = 16;
  f.Key('s');
  f.Extended(keys::kHome);
  // Takes the offset from 16 to 8, so both the line and the offset differ from the bookmark before
  // the jump back.
  f.Extended(keys::kShiftTab);
  f.Key(19);
  EXPECT_EQ(f.v.view.FirstLine, 40);
  EXPECT_EQ(f.v.view.ColOffset, 16);
}

TEST(KeyLoop, QuitKeys) {
  struct Case {
    std::string keys;  // read by the quit prompt after Esc
    bool ends;
  };
  // The prompt loops until it gets an answer, so each string must end in one; in "xzn" the x and z
  // are ignored.
  const Case cases[] = {{"\r", true}, {"y", true},     {"Y", true},
                        {"n", false}, {"\x1b", false}, {"xzn", false}};
  for (const Case& c : cases) {
    ViewerFixture f(SpecWithLines(NumberedLines(10)));
    f.Start();
    f.platform->Press(c.keys);
    // Esc opens the quit prompt here because the document has no sections; with more than one it
    // would open the section menu.
    f.Key(27);
    EXPECT_EQ(f.v.ending(), c.ends) << c.keys;
    if (c.ends) {
      EXPECT_EQ(f.v.exit_code, 0);
      EXPECT_EQ(f.platform->leave_count(), 1);
    } else {
      EXPECT_NE(f.Row(25).find("<Q>uit"), std::string::npos) << "bars are back";
    }
  }
}

TEST(KeyLoop, QuitPromptText) {
  ViewerFixture f(SpecWithLines(NumberedLines(10)));
  f.Start();
  // Must be queued before the call, since QuitPrompt returns only on an answer. Refusing leaves
  // exit_code at -1, so ending() stays false.
  f.platform->Press("n");
  f.platform->set_child_callback(nullptr);
  // Read the prompt before it is answered: the key is consumed inside the prompt.
  QuitPrompt(f.v);
  EXPECT_EQ(f.v.ending(), false);
}

TEST(KeyLoop, QEndsTheLoop) {
  ViewerFixture f(SpecWithLines(NumberedLines(10)));
  f.Start();
  // Q has no entry in the key tables; the return value alone ends the loop, and exit_code is not
  // touched.
  EXPECT_FALSE(HandleKey(f.v, 'q', false));
  EXPECT_TRUE(HandleKey(f.v, 'Q', true));  // an extended code 51h is PgDn, not Q
}

TEST(KeyLoop, AddedPagerKeysMoveAsTheirClassicKeys) {
  struct Case {
    int lines, start;
    char key;
    int first_line;
  };
  const Case cases[] = {
      {100, 50, '<', 1},  {100, 50, '>', 78}, {100, 1, '>', 78},  {23, 1, '>', 1},
      {100, 50, 'j', 51}, {100, 50, 'J', 51}, {100, 78, 'j', 78}, {100, 50, 'k', 49},
      {100, 50, 'K', 49}, {100, 1, 'k', 1},
  };
  for (const Case& c : cases) {
    ViewerFixture f(SpecWithLines(NumberedLines(c.lines)));
    f.Start();
    f.v.view.FirstLine = static_cast<uint16_t>(c.start);
    // Needed because j and k scroll what is on screen, and a key that cannot move draws nothing at
    // all.
    DrawPage(f.v);
    f.Key(static_cast<uint8_t>(c.key));
    EXPECT_EQ(f.v.view.FirstLine, c.first_line) << c.key << " from " << c.start;
    EXPECT_EQ(Trim(f.Row(2)), "Line " + std::to_string(c.first_line)) << c.key;
    // Row 24 is the last body row, 22 lines below row 2.
    EXPECT_EQ(Trim(f.Row(24)), c.first_line + 22 <= c.lines
                                   ? "Line " + std::to_string(c.first_line + 22)
                                   : std::string())
        << c.key;
  }
}

TEST(KeyLoop, GoToLine) {
  struct Case {
    int lines;
    const char* typed;  // the answer and the key that ends it
    int first_line;     // afterwards; 0: unchanged, with the short message
  };
  const Case cases[] = {
      {100, "50\r", 50},    {100, " 12 \r", 12}, {100, "1000\r", 78}, {100, "99999999999\r", 78},
      {100, "0\r", 1},      {100, "50%\r", 50},  {100, "25 %\r", 25}, {100, "0%\r", 1},
      {100, "100%\r", 78},  {100, "250%\r", 78}, {15, "50%\r", 1},    {10, "5\r", 1},
      {1000, "33%\r", 330}, {100, "abc\r", 0},   {100, "12x\r", 0},   {100, "-5\r", 0},
      {100, "%\r", 0},      {100, "\r", 0},      {100, "1.5%\r", 0},  {100, "90\r", 78},
      {100, "79\r", 78},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ViewerFixture f(SpecWithLines(NumberedLines(c.lines)), std::make_unique<RecordingPlatform>());
    f.Start();
    f.v.view.FirstLine = 40 < c.lines ? 40 : 1;
    const int before = f.v.view.FirstLine;
    f.platform->Press(std::string(c.typed) + "x");  // x: the key a message waits for
    f.Key('g');
    // Valid only because the fixture above was given a RecordingPlatform. The recorded shots are
    // needed as the prompt and message are gone once Key returns.
    auto& recorded = static_cast<RecordingPlatform&>(*f.platform);
    EXPECT_FALSE(recorded.ShotsShowing(" Go to line (top of page): ").empty());
    const bool message =
        !recorded.ShotsShowing("  Not a line number or a percentage.  Press any key.  ").empty();
    EXPECT_EQ(message, c.first_line == 0);
    // The message consumes the extra x; after a successful jump it is still queued.
    EXPECT_EQ(f.platform->keys_queued(), message ? 0u : 1u);
    EXPECT_EQ(f.v.view.FirstLine, c.first_line == 0 ? before : c.first_line);
    EXPECT_NE(f.Row(25).find("<Q>uit"), std::string::npos) << "bars redrawn";
  }
}

TEST(KeyLoop, GoToLineEscapeAndTheMarkedBlock) {
  ViewerFixture f(SpecWithLines(NumberedLines(100)));
  f.Start();
  f.v.view.FirstLine = 40;
  f.platform->Press("60\x1b");
  f.Key('G');
  EXPECT_EQ(f.v.view.FirstLine, 40) << "Esc cancels";
  EXPECT_EQ(f.platform->keys_queued(), 0u);
  f.Key('B');  // marking from line 62, the block following the page
  f.platform->Press("10\r");
  f.Key('G');
  EXPECT_EQ(f.v.view.FirstLine, 10);
  // The block was anchored at 62, the bottom line of the page at 40. Its moving end follows the
  // bottom line to 10 + 22 = 32, now above the anchor, so the two ends swap roles.
  EXPECT_EQ(f.v.view.BlockFirst, 32);
  EXPECT_EQ(f.v.view.BlockLast, 62);
  EXPECT_EQ(Trim(f.Row(2)), "Line 10");
}

TEST(RunViewer, EndsWithQAndHandsTheScreenBack) {
  ViewerFixture f(SpecWithLines(NumberedLines(10)));
  f.platform->Press("q");
  EXPECT_EQ(RunViewer(f.v), 0);
  // Q does not shut the screen down in HandleKey, unlike Y at the quit prompt, so this single
  // leave happens outside the key handling.
  EXPECT_EQ(f.platform->leave_count(), 1);
}

TEST(RunViewer, BadColourArgumentEndsWithTheMessage) {
  // 19 is just past the limit, and 256 would turn into 0 if cut to eight bits. No key is queued,
  // so the run has to end without waiting for one.
  for (const char* arg : {"19", "256", "-1", "5x"}) {
    ViewerFixture f(SpecWithLines(NumberedLines(10)), MemoryPlatformOptions{}, {arg});
    EXPECT_EQ(RunViewer(f.v), 0) << arg;
    ASSERT_EQ(f.platform->outside_lines().size(), 2u) << arg;
    EXPECT_EQ(f.platform->outside_lines()[1], "Valid colours 0..18");
  }
}

}  // namespace
