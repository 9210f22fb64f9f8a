/*
 * Checks the section bounds on a 100-line manuscript and the padding of section titles.
 * SectionFirstLine runs before CurrentSection is compared, because that call sets it.
 */
#include "view/sections.h"

#include <gtest/gtest.h>

#include "tests/fixtures/fixture_image.h"

namespace {

// A 100-line manuscript with sections starting at the given lines.
std::vector<uint8_t> WithSections(std::vector<uint16_t> starts) {
  ImageSpec layout_plan = SpecWithLines(std::vector<std::string>(100, "text"));
  for (size_t i = 0; i < starts.size(); ++i)
    layout_plan.sections.push_back({"Section " + std::to_string(i + 1), starts[i]});
  return MakeImage(layout_plan);
}

TEST(Sections, FirstAndLastLineOfTheSectionThatHoldsThePage) {
  struct Case {
    std::vector<uint16_t> starts;
    uint16_t first_line;
    uint16_t first, last, current;
  };
  const Case cases[] = {
      {{10, 30, 60}, 45, 30, 59, 2},
      {{10, 30, 60}, 30, 30, 59, 2},
      {{10, 30, 60}, 60, 60, 100, 3},
      {{10, 30, 60}, 3, 10, 29, 1},   // before the first section: section 1
      {{10}, 3, 10, 100, 1},
      {{10}, 50, 10, 100, 1},
      {{}, 50, 1, 100, 0},            // no sections: the whole manuscript
      {{10, 200}, 50, 10, 100, 1},    // a start beyond the end is cut to LineCount
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> image = WithSections(c.starts);
    ViewState v;
    v.FirstLine = c.first_line;
    EXPECT_EQ(SectionFirstLine(HeaderOf(image), v), c.first) << c.first_line;
    EXPECT_EQ(v.CurrentSection, c.current) << c.first_line;
    EXPECT_EQ(SectionLastLine(HeaderOf(image), v, 100), c.last) << c.first_line;
  }
}

TEST(Sections, PadTitlesToTheLongestTrimmedTitle) {
  ImageSpec layout_plan = SpecWithLines({"x"});
  layout_plan.sections = {{"Intro   ", 1}, {"Longer one", 1}, {"", 1}};
  std::vector<uint8_t> image = MakeImage(layout_plan);
  DocHeader& h = HeaderOf(image);
  // "Intro   " counts as 5 once trimmed and "Longer one" as 10, so 10 wins and the empty title
  // becomes ten blanks.
  EXPECT_EQ(PadSectionTitles(h), 10);
  EXPECT_EQ(h.SectionTitle(1).view(), "Intro     ");
  EXPECT_EQ(h.SectionTitle(2).view(), "Longer one");
  EXPECT_EQ(h.SectionTitle(3).view(), "          ");
}

TEST(Sections, NoTitlesGiveWidthZero) {
  std::vector<uint8_t> image = MakeImage(SpecWithLines({"x"}));
  // With no titles neither loop runs, and the starting width of 0 is returned.
  EXPECT_EQ(PadSectionTitles(HeaderOf(image)), 0);
}

}  // namespace
