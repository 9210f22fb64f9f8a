/*
 * Drives the menu with queued keys and compares exact screen cells with the layout and colours
 * expected. ShowSectionMenu runs to its end in one call, so the keys go in first and
 * RecordingPlatform copies the screen at each key read. MenuFixture's Open adds a cancelling "c"
 * and returns the last copy, the menu as it stood before that key took effect; tests that finish
 * by Enter or by quitting call ShowSectionMenu themselves. Most expected positions rest on a
 * screen of 25 rows and titles of eight characters.
 */
#include "viewer/section_menu.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "platform/pc_keys.h"
#include "screen/display_setup.h"
#include "tests/fixtures/viewer_fixture.h"
#include "view/sections.h"

namespace {

// A copy of the text in the menu's own code, which is local to that source; the two have to be
// changed together.
const std::string kHint =
    " Select with arrow keys, Enter to accept, <C>ancel, Escape or \"Q\" to quit ";

// "Title 01", "Title 02", ...: eight characters each.
std::string NumberedTitle(int k) {
  char title[24];  // room for any int
  // The leading zero keeps the length at eight up to title 99, and the expected columns depend on
  // that length.
  std::snprintf(title, sizeof title, "Title %02d", k);
  return title;
}

// Section k starts on line 10 k.
ImageSpec MenuSpec(int titles, int lines = 400) {
  ImageSpec layout_plan = SpecWithLines(NumberedLines(lines));
  for (int k = 1; k <= titles; ++k)
    layout_plan.sections.push_back({NumberedTitle(k), static_cast<uint16_t>(10 * k)});
  return layout_plan;
}

// What the screen showed at one key read.
struct Screenshot {
  std::vector<Cell> cells;

  // Columns and rows count from 1, the cells from 0: column 37 of row 12 is cell 11 * 80 + 36 =
  // 916. There is no range check.
  Cell At(int col, int row) const { return cells[(row - 1) * kScreenColumns + col - 1]; }
  std::string Text(int col, int row, int length) const {
    std::string text;
    for (int c = col; c < col + length; ++c) text.push_back(static_cast<char>(At(c, row).ch));
    return text;
  }
  std::string Row(int row) const { return Text(1, row, kScreenColumns); }
  std::string Dump() const {
    std::string dump;
    // The row count is taken from the copy itself, so a dump is also right for a screen of another
    // height.
    for (size_t row = 1; row <= cells.size() / kScreenColumns; ++row) dump += Row(row) + "\n";
    return dump;
  }
};

// Keeps the screen at every key read, to see what the menu showed while it waited.
class RecordingPlatform : public MemoryPlatform {
 public:
  using MemoryPlatform::MemoryPlatform;
  // The copy is made before the base class hands over the key, so screens[i] shows what the reader
  // saw when read i began, not what that key led to.
  BiosKey ReadKey(bool wake_on_resize) override {
    const Cell* memory = VideoMemory();
    screens.push_back({{memory, memory + kScreenColumns * TextRows()}});
    return MemoryPlatform::ReadKey(wake_on_resize);
  }
  std::vector<Screenshot> screens;
};

// A viewer after the start-up steps the menu relies on (display set-up, padded titles),
// without start-up opening the menu itself.
struct MenuFixture {
  explicit MenuFixture(const ImageSpec& layout_plan, MemoryPlatformOptions options = {})
      : platform(options), image(MakeImage(layout_plan)), v(MakeViewer(&platform, image, {})) {
    InitModules(v);
    SetUpDisplay(v.screen);
    v.screen.display.SavedTextAttr = v.screen.display.CurrentAttr;
    // The layout centres its columns by this width. For titles of eight characters half of it is
    // 4, which puts a single column at 41 - 4 = 37.
    v.page.TitleWidth = PadSectionTitles(v.header());
  }

  /// The menu over the given keys, then "c" (cancel); returns the menu as it was at the "c".
  const Screenshot& Open(std::string_view keys = "") {
    platform.Press(keys);
    platform.Press("c");
    ShowSectionMenu(v);
    // The reference points into screens. A later key read may move the vector's storage, so the
    // result must be used before the menu is opened again.
    return platform.screens.back();
  }
  std::string Row(int row) { return platform.RowText(row); }

  // The order of these members matters: v is given the platform's address and the image, so it has
  // to be built after both, and it is destroyed before them.
  RecordingPlatform platform;
  std::vector<uint8_t> image;
  Viewer v;
};

// The counts sit where the layout changes. Six titles give a top of 14 - 3 - 1 = 10 and a first
// row of 11, while seven skip the extra step and start on row 12. Sixteen and 31 are moved one row
// down, and 34 gives columns of unequal length.
TEST(SectionMenu, ItemPlaces) {
  struct Place {
    int k, col, row;
  };
  struct Case {
    int titles;
    std::vector<Place> places;
  };
  // Titles of 8 characters: columns at 37; 17 and 57; 13, 37 and 61.
  const Case cases[] = {
      {6, {{1, 37, 11}, {6, 37, 16}}},
      {7, {{1, 37, 12}, {7, 37, 18}}},
      {8, {{1, 37, 11}, {8, 37, 18}}},
      {16, {{1, 37, 8}, {16, 37, 23}}},
      {22, {{1, 17, 10}, {11, 17, 20}, {12, 57, 10}, {22, 57, 20}}},
      {31, {{1, 17, 8}, {16, 17, 23}, {17, 57, 8}, {31, 57, 22}}},
      {34, {{1, 13, 9}, {12, 13, 20}, {13, 37, 9}, {23, 37, 19}, {24, 61, 9}, {34, 61, 19}}},
  };
  for (const Case& c : cases) {
    MenuFixture f(MenuSpec(c.titles));
    const Screenshot& menu = f.Open();
    for (const Place& p : c.places) {
      EXPECT_EQ(menu.Text(p.col, p.row, 8), NumberedTitle(p.k))
          << c.titles << " titles, item " << p.k << "\n"
          << menu.Dump();
    }
    // Nothing on the row above the first item, inside the frame.
    EXPECT_EQ(menu.Text(2, c.places[0].row - 1, 78), std::string(78, ' ')) << c.titles;
  }
}

TEST(SectionMenu, CursorKeysMoveTheHighlight) {
  struct Case {
    int titles, from;
    uint8_t key;
    int to;
  };
  // With 21 titles, item 11 has no partner in the shorter second column: 11 + 11 is 22, held to
  // 21. The way back from 21 leads to 10, so going across and returning need not end on the same
  // item.
  const Case cases[] = {
      {6, 1, keys::kUp, 6},
      {6, 6, keys::kDown, 1},
      {6, 3, keys::kDown, 4},
      {6, 5, keys::kHome, 1},
      {6, 2, keys::kEnd, 6},
      {6, 3, keys::kLeft, 3},
      {6, 3, keys::kRight, 3},
      {6, 3, keys::kF5, 3},
      {6, 3, keys::kAltF1, 2},  // upper-cased to Up
      {34, 1, keys::kUp, 34},
      {34, 34, keys::kDown, 1},
      // Two columns of 11 and 10.
      {21, 11, keys::kLeft, 21},
      {21, 11, keys::kRight, 21},
      {21, 5, keys::kRight, 16},
      {21, 16, keys::kLeft, 5},
      {21, 21, keys::kRight, 10},
      // Three columns of 12, 11 and 11 (the last item of column 2 is 23).
      {34, 12, keys::kRight, 24},
      {34, 1, keys::kRight, 13},
      {34, 13, keys::kRight, 24},
      {34, 23, keys::kRight, 34},
      {34, 24, keys::kRight, 1},
      {34, 1, keys::kLeft, 24},
      {34, 12, keys::kLeft, 34},
      {34, 13, keys::kLeft, 1},
      {34, 24, keys::kLeft, 13},
  };
  for (const Case& c : cases) {
    MenuFixture f(MenuSpec(c.titles));
    f.v.menu.MenuItem = static_cast<uint8_t>(c.from);
    // Queued before Open adds its "c", so the key acts on the item set above and the cancel comes
    // after it.
    f.platform.PressExtended(c.key);
    f.Open();
    EXPECT_EQ(f.v.menu.MenuItem, c.to)
        << c.titles << " titles, key " << int(c.key) << " on " << c.from;
    // Cancelling with "C" reports Escape's code, 27, just as the key loop would see it for a real
    // cancel.
    EXPECT_EQ(f.v.input.PromptExitKey, 27);
  }
}

TEST(SectionMenu, HighlightFollowsTheKeys) {
  MenuFixture f(MenuSpec(6));
  f.platform.PressExtended(keys::kDown);
  // Down was queued first, so these four keys arrive with item 2 highlighted and must leave it
  // there.
  const Screenshot& menu = f.Open("x+ \t");  // ordinary keys that end nothing
  EXPECT_EQ(f.v.menu.MenuItem, 2);
  EXPECT_EQ(menu.At(37, 11).attr, 0x1F);  // item 1 back in the menu colour
  EXPECT_EQ(menu.At(37, 12).attr, 0x70);
}

TEST(SectionMenu, ColoursByStyleAndDisplay) {
  struct Case {
    DisplayClass display;
    uint8_t style;
    uint8_t menu_attr, select_attr;
  };
  const Case cases[] = {
      {DisplayClass::kVgaColour, 7, 0x02, 0x20},   // green on black, black on green
      {DisplayClass::kVgaColour, 15, 0x2F, 0x02},  // white on green, green on black
      {DisplayClass::kVgaColour, 20, 0x9F, 0xF0},  // a last digit of 0 counts as 10
      {DisplayClass::kVgaColour, 1, 0x4E, 0x1A},   // the document's own pair
      {DisplayClass::kVgaColour, 60, 0x4E, 0x1A},  // above 50: style 1
      {DisplayClass::kMonochrome, 7, 0x0F, 0x70}, {DisplayClass::kMonochrome, 15, 0x0F, 0x70},
  };
  for (const Case& c : cases) {
    ImageSpec layout_plan = MenuSpec(6);
    layout_plan.MenuStyle = c.style;
    // This pair differs from the colours expected of the other styles, so a style that took it by
    // mistake would fail.
    layout_plan.DocMenuAttr = 0x4E;
    layout_plan.DocMenuBarAttr = 0x1A;
    MenuFixture f(layout_plan, {.display = c.display});
    // Highlighting item 2 leaves item 1 in the plain colour, so one screen shows both.
    f.v.menu.MenuItem = 2;
    const Screenshot& menu = f.Open();
    const std::string label = "style " + std::to_string(c.style);
    EXPECT_EQ(menu.At(40, 3).attr, c.menu_attr) << label;     // the blank screen
    EXPECT_EQ(menu.At(1, 1).attr, c.menu_attr) << label;      // the frame
    EXPECT_EQ(menu.At(37, 11).attr, c.menu_attr) << label;    // item 1
    EXPECT_EQ(menu.At(37, 12).attr, c.select_attr) << label;  // item 2, highlighted
    // A title of eight characters fills columns 37 to 44, so 44 is the last highlighted cell and
    // 45 must be back in the menu colour.
    EXPECT_EQ(menu.At(44, 12).attr, c.select_attr) << label;
    EXPECT_EQ(menu.At(45, 12).attr, c.menu_attr) << label;
    // Column 4 is the hint's first cell, after three cells of the frame.
    EXPECT_EQ(menu.At(4, 25).attr, c.menu_attr) << label;  // the hint
  }
}

TEST(SectionMenu, HeadingBoxFlanksByStyleBand) {
  const std::string kGradientLeft = std::string(11, '\xB0') + std::string(5, '\xB1') +
                                    std::string(3, '\xB2') + std::string(1, '\xDB');
  const std::string kGradientRight = std::string(1, '\xDB') + std::string(3, '\xB2') +
                                     std::string(5, '\xB1') + std::string(10, '\xB0');
  struct Case {
    DisplayClass display;
    uint8_t style;
    std::string left, right;
    uint8_t style_after;
  };
  // Style 10 is the highest of the gradient band, and 15, 25, 35 and 45 take one style from each
  // band after it. Style 60 tells the displays apart: in colour it is reset to 1 and gets the
  // gradient, in monochrome it keeps the solid flanks.
  const Case cases[] = {
      {DisplayClass::kVgaColour, 5, kGradientLeft, kGradientRight, 5},
      {DisplayClass::kVgaColour, 7, kGradientLeft, kGradientRight, 7},
      {DisplayClass::kVgaColour, 10, kGradientLeft, kGradientRight, 10},
      {DisplayClass::kVgaColour, 15, std::string(20, '\xB0'), std::string(19, '\xB0'), 15},
      {DisplayClass::kVgaColour, 25, std::string(20, '\xB1'), std::string(19, '\xB1'), 25},
      {DisplayClass::kVgaColour, 35, std::string(20, '\xB2'), std::string(19, '\xB2'), 35},
      {DisplayClass::kVgaColour, 45, std::string(20, '\xDB'), std::string(19, '\xDB'), 45},
      {DisplayClass::kVgaColour, 60, kGradientLeft, kGradientRight, 1},
      // Without colour the style is not reset: its band still shades the box.
      {DisplayClass::kMonochrome, 60, std::string(20, '\xDB'), std::string(19, '\xDB'), 60},
  };
  for (const Case& c : cases) {
    ImageSpec layout_plan = MenuSpec(6);
    layout_plan.MenuStyle = c.style;
    layout_plan.Headings = {"Alpha"};
    MenuFixture f(layout_plan, {.display = c.display});
    const Screenshot& menu = f.Open();
    const std::string label = "style " + std::to_string(c.style);
    EXPECT_EQ(menu.Row(1), c.left + std::string(41, '\xDF') + c.right) << label;
    // The bottom edge lies on row count + 2, which is row 3 for a single heading.
    EXPECT_EQ(menu.Row(3), c.left + std::string(41, '\xDC') + c.right) << label;
    // Read from the header after the menu has closed, because the reset is written into the
    // document and not only used for drawing.
    EXPECT_EQ(f.v.header().MenuStyle, c.style_after) << label;
  }
}

TEST(SectionMenu, HeadingBoxRows) {
  const std::string kTop =
      std::string(20, '\xDB') + std::string(41, '\xDF') + std::string(19, '\xDB');
  const std::string kBottom =
      std::string(20, '\xDB') + std::string(41, '\xDC') + std::string(19, '\xDB');
  const std::vector<std::string> headings = {"Alpha", "Bravo", "Charlie"};
  for (int count = 0; count <= 3; ++count) {
    ImageSpec layout_plan = MenuSpec(2);
    layout_plan.MenuStyle = 47;  // solid flanks, green on black
    layout_plan.Headings.assign(headings.begin(), headings.begin() + count);
    MenuFixture f(layout_plan);
    const Screenshot& menu = f.Open();
    const std::string label = std::to_string(count) + " headings";
    // With no headings there is no box at all, and the frame's own corner and side show on the
    // first two rows.
    if (count == 0) {
      EXPECT_EQ(menu.Row(1), "\xDA" + std::string(78, '\xC4') + "\xBF") << label;
      EXPECT_EQ(menu.Row(2).front(), '\xB3') << label;
      continue;
    }
    EXPECT_EQ(menu.Row(1), kTop) << label;
    for (int i = 1; i <= count; ++i) {
      const std::string& heading = headings[i - 1];
      const int length = static_cast<int>(heading.size());
      // An odd remainder leaves the extra blank on the right: "Alpha" has 75 columns to spare, 37
      // of them go to the left, and it starts in column 38.
      const int col = 1 + (80 - length) / 2;
      EXPECT_EQ(menu.Text(1, i + 1, 20), std::string(20, '\xDB')) << label;
      EXPECT_EQ(menu.Text(21, i + 1, col - 21), std::string(col - 21, ' ')) << label;
      EXPECT_EQ(menu.Text(col, i + 1, length), heading) << label;
      EXPECT_EQ(menu.At(col, i + 1).attr, 0x0E) << label;  // yellow on the menu's black
      EXPECT_EQ(menu.At(21, i + 1).attr, 0x02) << label;
      EXPECT_EQ(menu.Text(62, i + 1, 19), std::string(19, '\xDB')) << label;
    }
    EXPECT_EQ(menu.Row(count + 2), kBottom) << label;
    EXPECT_EQ(menu.Row(count + 3).front(), '\xB3') << label;  // the frame's side below the box
  }
}

TEST(SectionMenu, HintOverTheFrameBottom) {
  MenuFixture f(MenuSpec(6));
  const Screenshot& menu = f.Open();
  // The hint's 74 characters leave six of the 80 columns, so a corner and two line cells of the
  // frame stay visible on either side.
  EXPECT_EQ(menu.Row(25), "\xC0\xC4\xC4" + kHint + "\xC4\xC4\xD9");
}

TEST(SectionMenu, BackdropLinesLimitedToTheScreen) {
  ImageSpec layout_plan = MenuSpec(2, 30);
  layout_plan.BackdropOn = 1;
  layout_plan.Headings = {"Alpha"};
  // Thirty lines are more than the 25 rows can take, so the drawing has to stop at the screen's
  // edge and not at the end of the list.
  for (int j = 1; j <= 30; ++j) layout_plan.backdrop.push_back("Back " + std::to_string(j));
  MenuFixture f(layout_plan);
  // A panned view is the harder case: were the offset not set aside, the start of each backdrop
  // line would be hidden.
  f.v.view.ColOffset = 3;
  f.v.view.FirstLine = 20;
  const Screenshot& menu = f.Open();
  for (int j = 1; j <= 25; ++j) {
    const std::string line = "Back " + std::to_string(j);
    EXPECT_EQ(menu.Text(1, j, 8), line + std::string(8 - line.size(), ' ')) << "row " << j << "\n"
                                                                            << menu.Dump();
  }
  EXPECT_EQ(menu.Text(37, 13, 8), NumberedTitle(1));  // the items over the backdrop
  EXPECT_EQ(menu.Text(37, 14, 8), NumberedTitle(2));
  // Afterwards: the offset is back and the page shows nothing beyond the manuscript.
  EXPECT_EQ(f.v.view.ColOffset, 3);
  EXPECT_FALSE(f.v.page.ShowBeyondEnd);
  EXPECT_EQ(f.Row(13), std::string(80, ' '));
}

TEST(SectionMenu, ThreeColumnsCutLongTitles) {
  ImageSpec layout_plan = SpecWithLines(NumberedLines(400));
  // Eight characters and 22 dashes make 30, well over the 22 that three columns allow.
  for (int k = 1; k <= 34; ++k)
    layout_plan.sections.push_back({NumberedTitle(k) + std::string(22, '-'), uint16_t(10 * k)});
  MenuFixture f(layout_plan);
  // Makes sure that the titles start out uncut; otherwise the width checked later would prove
  // nothing.
  ASSERT_EQ(f.v.page.TitleWidth, 30);
  // Eight characters and 14 dashes make the 22 that remain.
  const auto cut = [](int k) { return NumberedTitle(k) + std::string(14, '-'); };
  f.platform.PressExtended(keys::kRight);  // item 13
  f.platform.Press("\r");
  ShowSectionMenu(f.v);
  const Screenshot& menu = f.platform.screens.back();
  // Half of 22 is 11, so the columns start at 17 - 11 = 6, then at 30 and 54. The 23rd character
  // read here is the gap after the title, and a blank there shows that nothing of the longer title
  // was drawn.
  EXPECT_EQ(menu.Text(6, 9, 23), cut(1) + " ");
  EXPECT_EQ(menu.Text(30, 9, 23), cut(13) + " ");
  EXPECT_EQ(menu.Text(54, 9, 22), cut(24));
  EXPECT_EQ(f.v.page.TitleWidth, 22);
  EXPECT_EQ(f.v.header().SectionTitle(34).view(), cut(34));
  // The top bar names the section by its cut title.
  EXPECT_EQ(f.v.view.FirstLine, 130);
  EXPECT_NE(f.Row(1).find("\x15-" + cut(13)), std::string::npos) << f.Row(1);
  // A title cut too late would still contain the name searched for above. One more dash after it
  // would give that away.
  EXPECT_EQ(f.Row(1).find("\x15-" + cut(13) + "-"), std::string::npos) << f.Row(1);
}

TEST(SectionMenu, EnterJumpsToTheSectionStart) {
  struct Case {
    uint16_t start;  // of section 3
    int first_line;
  };
  const Case cases[] = {
      {30, 30},
      {0, 1},      // a start of 0 still leaves a real line
      {900, 400},  // a start beyond the end: the last line
  };
  for (const Case& c : cases) {
    ImageSpec layout_plan = MenuSpec(6);
    layout_plan.sections[2].start = c.start;
    MenuFixture f(layout_plan);
    // A starting line that none of the cases expects, so the view must really have moved.
    f.v.view.FirstLine = 100;
    // Two steps down from item 1 reach section 3, whose start was replaced above.
    f.platform.PressExtended(keys::kDown);
    f.platform.PressExtended(keys::kDown);
    f.platform.Press("\r");
    ShowSectionMenu(f.v);
    const std::string line = "Line " + std::to_string(c.first_line);
    EXPECT_EQ(f.v.input.PromptExitKey, 0);
    EXPECT_EQ(f.v.menu.MenuItem, 3);
    EXPECT_EQ(f.v.view.FirstLine, c.first_line) << "start " << c.start;
    EXPECT_EQ(f.Row(2).substr(0, line.size() + 1), line + " ") << "start " << c.start;
    EXPECT_NE(f.Row(25).find("<Q>uit"), std::string::npos);  // the bars are back
  }
}

TEST(SectionMenu, CancelKeepsTheViewAndTheItem) {
  MenuFixture f(MenuSpec(6));
  f.v.view.FirstLine = 35;
  f.platform.PressExtended(keys::kDown);
  f.Open();
  EXPECT_EQ(f.v.input.PromptExitKey, 27);
  EXPECT_EQ(f.v.view.FirstLine, 35);
  EXPECT_EQ(f.Row(2).substr(0, 8), "Line 35 ");
  EXPECT_NE(f.Row(1).find("\x15-Title 03"), std::string::npos) << f.Row(1);

  const Screenshot& again = f.Open();  // the next opening highlights item 2 again
  EXPECT_EQ(again.At(37, 11).attr, 0x1F);
  EXPECT_EQ(again.At(37, 12).attr, 0x70);
}

TEST(SectionMenu, QuitBoxThenNoBringsTheMenuBack) {
  struct Case {
    int headings;
    int question_row;
  };
  const Case cases[] = {{0, 13}, {3, 14}};
  for (const Case& c : cases) {
    ImageSpec layout_plan = MenuSpec(6);
    layout_plan.Headings.assign(c.headings, "Heading");
    MenuFixture f(layout_plan);
    f.platform.Press("\x1b");
    // Arrives while the question is open, where an unfiltered "Q" would count as a yes and end the
    // program.
    f.platform.PressExtended(keys::kPgDn);  // not the "Q" its code reads as
    f.Open("xn");
    const std::vector<Screenshot>& screens = f.platform.screens;
    // One screen for each key read: Escape at the menu, then PgDn, "x" and "n" at the question,
    // and the closing "c" at the menu drawn anew. Screen 1 is therefore the first to show the box,
    // and screen 4 the restored menu.
    ASSERT_EQ(screens.size(), 5u);
    const Screenshot& box = screens[1];
    // The question is written two rows below r, so this recovers the row from which the box's
    // edges are measured.
    const int r = c.question_row - 2;
    const std::string label = std::to_string(c.headings) + " headings";
    EXPECT_EQ(box.Text(35, c.question_row, 12), "Quit ? (Y/N)") << label << "\n" << box.Dump();
    EXPECT_EQ(box.At(35, c.question_row).attr, 0x1F) << label;
    EXPECT_EQ(box.Text(21, r - 1, 41), "\xC9" + std::string(39, '\xCD') + "\xBB") << label;
    EXPECT_EQ(box.Text(21, r + 5, 41), "\xC8" + std::string(39, '\xCD') + "\xBC") << label;
    EXPECT_EQ(box.Text(22, r + 1, 39), std::string(39, ' ')) << label;
    EXPECT_EQ(screens[4].cells, screens[0].cells) << label;  // the whole menu as it first was
    EXPECT_FALSE(f.v.ending());
    EXPECT_EQ(f.platform.leave_count(), 0);
  }
}

TEST(SectionMenu, QuitEndsTheProgram) {
  // A plain "q" in either case quits at once, while the strings that begin with Escape go through
  // the question. In the last one the "x" is passed over before "Y" confirms.
  const char* const cases[] = {"q", "Q", "\x1bq", "\x1by", "\x1bxY"};
  for (const char* keys : cases) {
    MenuFixture f(MenuSpec(6));
    f.v.view.FirstLine = 40;
    f.platform.Press(keys);
    ShowSectionMenu(f.v);
    EXPECT_TRUE(f.v.ending()) << keys;
    EXPECT_EQ(f.v.exit_code, 0) << keys;
    EXPECT_EQ(f.platform.leave_count(), 1) << keys;
    // An empty queue shows that the program did not end before the string's last key, as it would
    // if Escape alone were enough.
    EXPECT_EQ(f.platform.keys_queued(), 0u) << keys;
    EXPECT_EQ(f.v.view.FirstLine, 40) << keys;
    EXPECT_EQ(f.Row(2), std::string(80, ' ')) << keys;  // no page drawn after the hand-back
  }
}

TEST(SectionMenu, ResizeDrawsTheMenuAgainAtTheNewSize) {
  MenuFixture f(MenuSpec(6));
  f.v.menu.MenuItem = 3;
  // The viewer adopts the new height inside the menu's key loop, when the change is reported to
  // it. The screen checked below is the one at the closing "c", which comes after the redraw.
  f.platform.Resize(30);
  const Screenshot& menu = f.Open();
  EXPECT_EQ(f.v.rows(), 30);
  EXPECT_EQ(menu.Row(30), "\xC0\xC4\xC4" + kHint + "\xC4\xC4\xD9");
  // Row 25 held the hint at the old height; now it must be an ordinary side of the frame.
  EXPECT_EQ(menu.Row(25).front(), '\xB3');
  EXPECT_EQ(menu.At(80, 27).attr, 0x1F);
  EXPECT_EQ(menu.At(40, 27).attr, 0x1F);  // the new rows coloured too
  // Items are placed from a fixed middle row, not from the screen's height: the top is still 10,
  // so item 3 stays on row 13.
  EXPECT_EQ(menu.At(37, 13).attr, 0x70);  // item 3 still highlighted
  EXPECT_EQ(f.v.menu.MenuItem, 3);
}

}  // namespace
