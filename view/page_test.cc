/*
 * Starts a viewer on a small generated document and reads the screen rows back as text to check
 * the bars, the section name and the page body. Start already draws the screen, so most tests look
 * at it directly; a test that changes the view afterwards must call the drawing function itself.
 * Column numbers count from 1, string offsets from 0.
 */
#include "view/page.h"

#include <gtest/gtest.h>

#include "tests/fixtures/viewer_fixture.h"

namespace {

TEST(DrawBars, TopBarHints) {
  struct Case {
    int sections;
    std::string hints;
    // Where the hints begin: 80 less their length plus 1, so 16 characters give 65 and 20 give 61.
    int column;
  };
  const Case cases[] = {
      {0, " <H>elp, <I>nfo ", 65},
      {1, " F1, <M>enu, <I>nfo ", 61},
      {3, " F1, <M>enu, <I>nfo ", 61},
  };
  for (const Case& c : cases) {
    ImageSpec layout_plan = SpecWithLines(NumberedLines(50));
    layout_plan.Title = "Manual";
    for (int i = 0; i < c.sections; ++i) layout_plan.sections.push_back({"Part", uint16_t(1 + 10 * i)});
    ViewerFixture f(layout_plan);
    f.Start();
    DrawBars(f.v);
    const std::string top = f.Row(1);
    EXPECT_EQ(top.substr(0, 6), "Manual");
    // Taken to the end of the row, so the hints must also finish exactly at column 80.
    EXPECT_EQ(top.substr(c.column - 1), c.hints) << c.sections << " sections";
    EXPECT_EQ(f.platform->At(1, 1).attr, f.v.screen.roles.BarAttr);
  }
}

TEST(DrawBars, BottomBarAndPosition) {
  struct Case {
    uint8_t permission;
    int lines;
    std::string position;  // columns 4..13
    std::string hint;      // the 19 columns of the output hint
  };
  const Case cases[] = {
      {0, 24, "   23  96%", std::string(19, ' ')},
      {1, 100, "   23  23%", "<P>rint,           "},
      {3, 10, "   10 100%", "<P>rint, <T>o file,"},
      {7, 200, "   23  12%", std::string(19, ' ')},  // 11.5 rounds up
  };
  for (const Case& c : cases) {
    ImageSpec layout_plan = SpecWithLines(NumberedLines(c.lines));
    layout_plan.OutputPermission = c.permission;
    ViewerFixture f(layout_plan);
    f.Start();
    const std::string bottom = f.Row(25);
    EXPECT_EQ(bottom.substr(0, 3), " L:");
    EXPECT_EQ(bottom.substr(3, 10), c.position) << c.lines;
    EXPECT_EQ(bottom.substr(13, 40), " \x18/\x19, PgUp/Dn,Hm,End, <F>ind, <R>epeat, ");
    EXPECT_EQ(bottom.substr(53, 19), c.hint) << int(c.permission);
    EXPECT_EQ(bottom.substr(72), " <Q>uit ");
  }
}

TEST(UpdatePosition, SectionNameCentredInTheFreeSpace) {
  ImageSpec layout_plan = SpecWithLines(NumberedLines(100));
  layout_plan.Title = "Catalogue";
  layout_plan.sections = {{"Intro", 5}, {"Reviews", 40}};
  ViewerFixture f(layout_plan);
  f.Start();
  // Lines before the first section start show section 1; the name stands centred between
  // the title (+3) and column 60, left of the hints.
  std::string top = f.Row(1);
  const std::string name = "\x15-Intro";
  // left 12, right 60: the text is centred on columns 12..60.
  const size_t at = top.find(name);
  ASSERT_NE(at, std::string::npos);
  // Columns 12 to 60 are 49 wide; the 7 characters leave 42, half of them in front, so the name
  // starts at column 33.
  EXPECT_EQ(static_cast<int>(at) + 1, 12 + (60 - 12 + 1 - 7) / 2);
  f.v.view.FirstLine = 40;
  UpdatePosition(f.v);
  top = f.Row(1);
  EXPECT_NE(top.find("\x15-Reviews"), std::string::npos);
  EXPECT_EQ(top.find("Intro"), std::string::npos) << "the old name is blanked";
  EXPECT_EQ(top.substr(0, 9), "Catalogue");
}

TEST(DrawPage, RowsPastTheEndAreBlank) {
  ViewerFixture f(SpecWithLines(NumberedLines(3)));
  f.Start();
  EXPECT_EQ(f.Row(2).substr(0, 6), "Line 1");
  EXPECT_EQ(f.Row(5), std::string(80, ' '));
  EXPECT_EQ(f.Row(24), std::string(80, ' '));
}

}  // namespace
