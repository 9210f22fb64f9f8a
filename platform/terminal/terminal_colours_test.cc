/*
 * Checks the mapping from PC attribute bytes to terminal colours, colour pairs and video
 * attributes. The early tests compare the display class, the colour order and whole styles with
 * tables of literal values, so a wrong formula in the code cannot hide in the expectation. A sweep
 * over all 256 attributes then shows that the pair numbers fill each plan without a clash or a
 * gap. The last test covers a terminal with too few pairs for colour. Every case calls free
 * functions and shares only constants, so the order of the tests does not matter.
 */
#include "platform/terminal/terminal_colours.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr DisplayClass kVga = DisplayClass::kVgaColour;
constexpr DisplayClass kCga = DisplayClass::kCga;
constexpr DisplayClass kMono = DisplayClass::kMonochrome;
// 64 is the lowest count that still gives the 8 x 8 plan. The 16 x 16 plan needs 256 pairs, and
// the VGA class as well.
constexpr int kManyPairs = 65536;  // xterm-256color
constexpr int kBasePairs = 64;     // xterm, linux, screen

// Two digits, the h and the terminator take four bytes for an attribute of 0..255; snprintf would
// cut anything longer than the buffer.
std::string Hex(int attr) {
  char text[8];
  snprintf(text, sizeof text, "%02Xh", attr);
  return text;
}

// The rows stand on both sides of the limits 8 and 16. A negative count falls below 8 like any
// small one, and no_color wins over any number of colours.
TEST(TerminalColoursTest, DisplayClassFollowsColoursAndNoColor) {
  struct Case {
    int colors;
    bool no_color;
    DisplayClass display;
  };
  // clang-format off
  const Case cases[] = {
      {-1,  false, kMono},
      {0,   false, kMono},
      {7,   false, kMono},
      {8,   false, kCga},
      {15,  false, kCga},
      {16,  false, kVga},
      {256, false, kVga},
      {256, true,  kMono},
      {8,   true,  kMono},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(DisplayClassFor(c.colors, c.no_color), c.display) << c.colors << " " << c.no_color;
  }
}

TEST(TerminalColoursTest, PcColoursTakeTheAnsiOrder) {
  // Blue and red swap places, so bits 0 and 2 trade while the intensity bit stays: 1 becomes 4, 3
  // becomes 6, 9 becomes 12.
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(TerminalColour(pc), expected[pc]) << pc;
}

// One attribute and the whole look expected of it. Members left out of style keep their defaults
// (pair 0, fg and bg -1, flags false), so a monochrome row also demands that no colour is set. For
// 9Eh without blink, foreground 14 becomes 11 and background 9 becomes 12, giving pair 1 + 11 * 16
// + 12 = 189; with blink, bit 7 leaves the background, which becomes 4, and the pair is 181.
struct StyleCase {
  uint8_t attr;
  bool blink;
  DisplayClass display;
  int pairs;
  CursesStyle style;
};

// clang-format off
const StyleCase kStyleCases[] = {
    // VGA, 16 x 16 pairs: pair 1 + fg * 16 + bg of the terminal colours
    {0x07, false, kVga, kManyPairs, {.pair = 1 + 7 * 16 + 0,  .fg = 7,  .bg = 0}},
    {0x1F, false, kVga, kManyPairs, {.pair = 1 + 15 * 16 + 4, .fg = 15, .bg = 4}},
    {0x4E, false, kVga, kManyPairs, {.pair = 1 + 11 * 16 + 1, .fg = 11, .bg = 1}},
    {0xF0, false, kVga, kManyPairs, {.pair = 1 + 0 * 16 + 15, .fg = 0,  .bg = 15}},
    {0x9E, false, kVga, kManyPairs, {.pair = 1 + 11 * 16 + 12, .fg = 11, .bg = 12}},
    {0x9E, true,  kVga, kManyPairs, {.pair = 1 + 11 * 16 + 4, .fg = 11, .bg = 4, .blink = true}},
    {0x00, false, kVga, kManyPairs, {.pair = 1,               .fg = 0,  .bg = 0}},
    // VGA class on a terminal of 64 pairs: the 8 x 8 fallback
    {0x9E, false, kVga, kBasePairs, {.pair = 1 + 3 * 8 + 4, .fg = 3, .bg = 4, .bold = true}},
    // CGA: backgrounds 0..7, a bright foreground is bold
    {0x1F, false, kCga, kBasePairs, {.pair = 1 + 7 * 8 + 4, .fg = 7, .bg = 4, .bold = true}},
    {0xF0, false, kCga, kBasePairs, {.pair = 1 + 0 * 8 + 7, .fg = 0, .bg = 7}},
    {0xF0, true,  kCga, kBasePairs, {.pair = 1 + 0 * 8 + 7, .fg = 0, .bg = 7, .blink = true}},
    {0x77, false, kCga, kBasePairs, {.pair = 1 + 7 * 8 + 7, .fg = 7, .bg = 7}},
    {0x1F, false, kCga, kManyPairs, {.pair = 1 + 7 * 8 + 4, .fg = 7, .bg = 4, .bold = true}},
    // monochrome: intensity, underline for foreground 1 on black, reverse for a light
    // background, nothing at all for equal foreground and background
    {0x07, false, kMono, 0, {}},
    {0x0F, false, kMono, 0, {.bold = true}},
    {0x01, false, kMono, 0, {.underline = true}},
    {0x09, false, kMono, 0, {.bold = true, .underline = true}},
    {0x71, false, kMono, 0, {.reverse = true}},
    {0x70, false, kMono, 0, {.reverse = true}},
    {0xF0, false, kMono, 0, {.reverse = true}},
    {0x7F, false, kMono, 0, {.bold = true, .reverse = true}},
    {0x00, false, kMono, 0, {.blank = true}},
    {0x77, false, kMono, 0, {.blank = true}},
    {0x88, false, kMono, 0, {.blank = true}},
    {0x88, true,  kMono, 0, {.bold = true, .blink = true}},
    {0x87, true,  kMono, 0, {.blink = true}},
    {0x81, true,  kMono, 0, {.underline = true, .blink = true}},
    {0xFF, true,  kMono, 0, {.bold = true, .reverse = true, .blink = true}},
    {0xFF, false, kMono, 0, {.blank = true}},
    // a colour terminal under NO_COLOR draws as monochrome
    {0x70, false, kMono, kManyPairs, {.reverse = true}},
};
// clang-format on

TEST(TerminalColoursTest, AttributesDrawAsTheirDisplayClassShowsThem) {
  for (const StyleCase& c : kStyleCases) {
    CursesStyle s = CursesStyleFor(c.attr, c.blink, c.display, c.pairs);
    // Some attributes stand in the table more than once, so the trace adds the blink setting to
    // tell their rows apart.
    SCOPED_TRACE(Hex(c.attr) + (c.blink ? " blinking" : " bright background"));
    // Compared member by member, a failure names the one that differs.
    EXPECT_EQ(s.pair, c.style.pair);
    EXPECT_EQ(s.fg, c.style.fg);
    EXPECT_EQ(s.bg, c.style.bg);
    EXPECT_EQ(s.bold, c.style.bold);
    EXPECT_EQ(s.underline, c.style.underline);
    EXPECT_EQ(s.reverse, c.style.reverse);
    EXPECT_EQ(s.blink, c.style.blink);
    EXPECT_EQ(s.blank, c.style.blank);
  }
}

// 256 pairs is the least that gives the full plan, so it must number exactly as 65536 does. The
// last pair is 256 rather than 255 because colours start at pair 1.
TEST(TerminalColoursTest, EveryColourCombinationHasAPairOfItsOwnWithinThePlan) {
  struct Plan {
    DisplayClass display;
    int pairs;
    int last_pair;
  };
  for (Plan plan :
       {Plan{kVga, kManyPairs, 256}, Plan{kVga, 256, 256}, Plan{kCga, kBasePairs, 64}}) {
    SCOPED_TRACE(plan.pairs);
    EXPECT_EQ(LastPairOf(PairPlanFor(plan.display, plan.pairs)), plan.last_pair);
    // Indexed by pair number, hence one slot more for pair 0, which no colour may take; -1 marks a
    // pair not seen yet.
    std::vector<int> owner(plan.last_pair + 1, -1);
    for (int a = 0; a < 256; ++a) {
      // With blink off all sixteen backgrounds occur. With it on, bit 7 would no longer reach the
      // background and half of the 256 pairs would stay without an owner.
      CursesStyle s = CursesStyleFor(static_cast<uint8_t>(a), false, plan.display, plan.pairs);
      // These two must stop the test, since the pair is used as an index into owner below.
      ASSERT_GE(s.pair, 1) << Hex(a);
      ASSERT_LE(s.pair, plan.last_pair) << Hex(a);
      int colours = s.fg * 16 + s.bg;
      if (owner[s.pair] == -1) owner[s.pair] = colours;
      // Several attributes may share a pair if their colours agree: in the 8 x 8 plan 17h and 1Fh
      // both take pair 61 (7 on 4) and differ only in bold.
      EXPECT_EQ(owner[s.pair], colours) << "pair " << s.pair << " of " << Hex(a);
    }
    EXPECT_EQ(std::count(owner.begin() + 1, owner.end(), -1), 0) << "a pair no colour uses";
  }
}

// 63 is one short of the 8 x 8 plan. The class stays kCga, yet 70h is drawn as on a monochrome
// display: reversed, in pair 0, with no colours named.
TEST(TerminalColoursTest, TooFewPairsDrawWithVideoAttributesOnly) {
  EXPECT_EQ(PairPlanFor(kCga, 63), PairPlan::kNone);
  EXPECT_EQ(CursesStyleFor(0x70, false, kCga, 8), (CursesStyle{.reverse = true}));
}

}  // namespace
