/*
 * Checks which attributes end up in the screen's roles for each source: the scheme table, the
 * header's own colours, a command-line argument and Alt-C cycling. The displays are in-memory
 * platforms, with and without colour. Most cases compare all five scheme roles at once through a
 * small value type, and the start-up cases go through a helper that makes the calls in the order
 * the roles depend on.
 */
#include "screen/colour_schemes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "screen/console.h"
#include "testing/memory_platform.h"
#include "testing/test_screen.h"

namespace {

// Holds the five scheme roles as one value, so that a single EXPECT_EQ compares them all.
struct Roles {
  uint8_t normal, code6, code16, code3, bar;
  bool operator==(const Roles&) const = default;
};

Roles SchemeRoles(const Screen& s) {
  const ColourRoles& r = s.roles;
  return Roles{r.NormalAttr, r.Code6Attr, r.Code16Attr, r.Code3Attr, r.BarAttr};
}

// Lets a failed comparison print the roles in hex. The int conversions are needed because a stream
// writes a uint8_t as a character.
std::ostream& operator<<(std::ostream& os, const Roles& r) {
  return os << std::hex << int{r.normal} << " " << int{r.code6} << " " << int{r.code16} << " "
            << int{r.code3} << " " << int{r.bar};
}

class ColourSchemesTest : public testing::Test {
 protected:
  // None of these colours equals the zeros in the table's row 1, so a scheme 1 wrongly read from
  // the table would show up.
  ColourSchemesTest() {
    header_->DocBarAttr = 0x2F;
    header_->DocNormalAttr = 0x17;
    header_->DocCode6Attr = 0x1E;
    header_->DocCode16Attr = 0x1A;
    header_->DocCode3Attr = 0x1B;
  }
  // Start-up as the viewer runs it: display set-up, the argument, the fixed roles.
  bool Start(MemoryPlatform& p, Screen& s, uint8_t scheme, const std::vector<std::string>& args,
             std::string* message = nullptr) {
    s = StartScreen(p);
    header_->ColourScheme = scheme;
    const bool end = ApplyColourArgument(s, *header_, args, message);
    // Left out when the argument was bad, as the program would end at that point.
    if (!end) SetFixedRoles(s, *header_);
    return end;
  }
  std::unique_ptr<DocHeader> header_ = std::make_unique<DocHeader>();
};

TEST_F(ColourSchemesTest, SchemesComeFromTheTable) {
  struct Case {
    uint8_t n;
    Roles roles;
  };
  // clang-format off
  const Case cases[] = {
      {0, {0x07, 0x0E, 0x0A, 0x0F, 0x70}},
      {1, {0x17, 0x1E, 0x1A, 0x1B, 0x2F}},  // the header's colours
      {2, {0x07, 0x0C, 0x0E, 0x0A, 0x40}},
      {6, {0x02, 0x03, 0x0E, 0x0F, 0x80}},
      {9, {0x03, 0x0F, 0x02, 0x04, 0x30}},
      {13, {0x1E, 0x1F, 0x1B, 0x17, 0x70}},
      {17, {0x8F, 0x8E, 0x8A, 0x8B, 0x70}},
      {18, {0xF0, 0xF1, 0xF4, 0xF2, 0x70}},
      {19, {0xF0, 0xF1, 0xF4, 0xF2, 0x70}},
      {255, {0xF0, 0xF1, 0xF4, 0xF2, 0x70}},
  };
  // clang-format on
  MemoryPlatform p;
  Screen s = StartScreen(p);
  // 19 and 255 lie beyond the table and must give the roles of scheme 18.
  for (const Case& c : cases) {
    SetScheme(s, *header_, c.n);
    EXPECT_EQ(SchemeRoles(s), c.roles) << "scheme " << int{c.n};
  }
}

TEST_F(ColourSchemesTest, SchemeZeroWithoutColourHasYellowCodes) {
  MemoryPlatform mono({.display = DisplayClass::kMonochrome});
  Screen s = StartScreen(mono);
  SetScheme(s, *header_, 0);
  EXPECT_EQ(SchemeRoles(s), (Roles{0x07, 0x0E, 0x0E, 0x0E, 0x70}));
  // Scheme 2 keeps its different code colours here, which shows that the replacement is tied to
  // scheme 0.
  SetScheme(s, *header_, 2);
  EXPECT_EQ(SchemeRoles(s), (Roles{0x07, 0x0C, 0x0E, 0x0A, 0x40}));

  MemoryPlatform black_and_white;
  Screen bw = StartScreen(black_and_white);
  // The mode changes after StartScreen, so the expected values need a colour check that looks at
  // the display when SetScheme is called, not at what was found at start-up.
  black_and_white.video().set_mode(2);
  SetScheme(bw, *header_, 0);
  EXPECT_EQ(bw.roles.Code16Attr, 0x0E);
  EXPECT_EQ(bw.roles.Code3Attr, 0x0E);
}

TEST_F(ColourSchemesTest, MessageLineIsWhiteOnBlackOnlyForSchemesFourAndSeven) {
  MemoryPlatform p;
  Screen s = StartScreen(p);
  // Goes through all 19 scheme numbers, so an extra exception besides 4 and 7 would be caught.
  for (int n = 0; n <= 18; ++n) {
    header_->ColourScheme = static_cast<uint8_t>(n);
    SetMessageAttr(s, *header_);
    EXPECT_EQ(s.roles.MessageAttr, n == 4 || n == 7 ? 0x0F : 0x1F) << n;
  }
}

// normal_attr is enough to tell which scheme was chosen; where ends is true it is not compared and
// stands at 0.
struct ArgumentCase {
  std::vector<std::string> args;
  bool ends;
  uint8_t normal_attr;  // of the scheme shown when the program goes on
};

TEST_F(ColourSchemesTest, TheSingleArgumentChoosesTheScheme) {
  // clang-format off
  const ArgumentCase cases[] = {
      {{"18"}, false, 0xF0},
      {{"0000007"}, false, 0x07},  // only six characters are read: scheme 0
      {{"1"}, false, 0x17},
      {{"19"}, true, 0},
      {{"256"}, true, 0},
      {{"-1"}, true, 0},
      {{"5x"}, true, 0},
      {{""}, true, 0},
      {{"5", "7"}, false, 0x1E},  // two arguments: the header's scheme 13
      {{}, false, 0x1E},
  };
  // clang-format on
  for (const ArgumentCase& c : cases) {
    // args[0] exists only when the list is not empty, hence the separate label for no argument.
    SCOPED_TRACE(c.args.empty() ? "no argument"
                                : c.args[0] + " of " + std::to_string(c.args.size()));
    MemoryPlatform p;
    Screen s = StartScreen(p);
    std::string message;
    // Scheme 13 has NormalAttr 1Eh, which no valid argument in the list produces, so falling back
    // to the header's scheme can be told from taking the argument.
    header_->ColourScheme = 13;
    // From row 5 the empty line moves the cursor to row 6, the message is written there, and its
    // line end leaves the cursor at column 1 of row 7.
    MoveCursor(s, 1, 5);
    const bool ends = ApplyColourArgument(s, *header_, c.args, &message);
    EXPECT_EQ(ends, c.ends);
    if (c.ends) {
      EXPECT_EQ(message, "Valid colours 0..18");
      // The message has 19 characters; the twentieth is a blank and shows that nothing follows it.
      EXPECT_EQ(p.RowText(6).substr(0, 20), "Valid colours 0..18 ");
      EXPECT_EQ(CursorRow(s), 7);
      EXPECT_EQ(CursorCol(s), 1);
    } else {
      EXPECT_EQ(message, "");
      EXPECT_EQ(p.RowText(6), std::string(80, ' '));
      EXPECT_EQ(s.roles.NormalAttr, c.normal_attr);
    }
    // The argument must not be stored in the header, whether it was accepted or refused.
    EXPECT_EQ(header_->ColourScheme, 13);
  }
}

TEST_F(ColourSchemesTest, AltCGoesOnFromTheHeadersSchemeAfterAnArgument) {
  MemoryPlatform p;
  Screen s;
  // The header says 17 and the argument 4, so the checks below can tell which of the two numbers
  // each role follows.
  ASSERT_FALSE(Start(p, s, 17, {"4"}));
  EXPECT_EQ(SchemeRoles(s), (Roles{0x07, 0x0F, 0x0E, 0x03, 0x1E}));
  EXPECT_EQ(s.roles.MessageAttr, 0x1F);  // from the header's scheme 17
  int redraws = 0;
  auto redraw = [&] { ++redraws; };
  // Steps to 18, not to 5: cycling counts from the header's number and not from the scheme on
  // show.
  CycleScheme(s, *header_, redraw);
  EXPECT_EQ(header_->ColourScheme, 18);
  EXPECT_EQ(SchemeRoles(s), (Roles{0xF0, 0xF1, 0xF4, 0xF2, 0x70}));
  CycleScheme(s, *header_, redraw);
  EXPECT_EQ(header_->ColourScheme, 0);
  EXPECT_EQ(SchemeRoles(s), (Roles{0x07, 0x0E, 0x0A, 0x0F, 0x70}));
  EXPECT_EQ(redraws, 2);
  // 19 steps are one full round of schemes 0 to 18, so the number comes back to 0.
  for (int i = 0; i < 19; ++i) CycleScheme(s, *header_, redraw);
  EXPECT_EQ(header_->ColourScheme, 0);
  for (int i = 0; i < 4; ++i) CycleScheme(s, *header_, redraw);
  EXPECT_EQ(s.roles.MessageAttr, 0x0F);  // scheme 4
}

TEST_F(ColourSchemesTest, MonochromeIgnoresAltCButTakesAnArgument) {
  MemoryPlatform mono({.display = DisplayClass::kMonochrome});
  Screen s;
  // Without an argument the header's scheme 5 is passed over for scheme 0, because the display has
  // no colour.
  ASSERT_FALSE(Start(mono, s, 5, {}));
  EXPECT_EQ(SchemeRoles(s), (Roles{0x07, 0x0E, 0x0E, 0x0E, 0x70}));  // scheme 0 without colour
  EXPECT_EQ(s.roles.FoundAttr, 0x70);
  EXPECT_EQ(s.roles.MessageAttr, 0x0F);
  bool redrawn = false;
  CycleScheme(s, *header_, [&] { redrawn = true; });
  EXPECT_FALSE(redrawn);
  // The header's number must survive as well, since CycleScheme returns before changing it.
  EXPECT_EQ(header_->ColourScheme, 5);
  EXPECT_EQ(SchemeRoles(s), (Roles{0x07, 0x0E, 0x0E, 0x0E, 0x70}));

  MemoryPlatform mono2({.display = DisplayClass::kMonochrome});
  Screen s2;
  // An argument is honoured even without colour: the roles are row 16 of the table, unaltered.
  ASSERT_FALSE(Start(mono2, s2, 5, {"16"}));
  EXPECT_EQ(SchemeRoles(s2), (Roles{0x5E, 0x5F, 0x5A, 0x5B, 0x40}));
}

TEST_F(ColourSchemesTest, BlockAttrAvoidsTheTextsOwnBackgroundOnceAtStartUp) {
  // doc_normal matters for scheme 1 alone, which takes its colours from the header. In the last
  // case NormalAttr is the 07h of table row 0, with background 0, so the block stays at 70h.
  struct Case {
    uint8_t doc_normal;
    uint8_t scheme;
    uint8_t block;
  };
  // clang-format off
  const Case cases[] = {
      {0x70, 1, 0x07},  // light grey background
      {0x74, 1, 0x07},
      {0x17, 1, 0x70},
      {0x07, 0, 0x70},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(int{c.doc_normal});
    header_->DocNormalAttr = c.doc_normal;
    MemoryPlatform p;
    Screen s;
    ASSERT_FALSE(Start(p, s, c.scheme, {}));
    EXPECT_EQ(s.roles.BlockAttr, c.block);
    EXPECT_EQ(s.roles.FoundAttr, 0x30);
    // Cycling from scheme 1 to 2 replaces a 70h NormalAttr by 07h, yet BlockAttr must keep its
    // start-up value. The nullptr makes an empty redraw function, which must not be called.
    CycleScheme(s, *header_, nullptr);
    EXPECT_EQ(s.roles.BlockAttr, c.block);
  }
}

TEST_F(ColourSchemesTest, BackgroundAndInfoColours) {
  EXPECT_EQ(BackgroundOf(0x7F), 7);
  // The top bit counts as part of the background, so F0h gives 15 and not 7.
  EXPECT_EQ(BackgroundOf(0xF0), 15);
  MemoryPlatform vga;
  Screen colour = StartScreen(vga);
  EXPECT_EQ(InfoColours(colour).fg, 15);
  EXPECT_EQ(InfoColours(colour).bg, 1);
  MemoryPlatform mono({.display = DisplayClass::kMonochrome});
  Screen plain = StartScreen(mono);
  EXPECT_EQ(InfoColours(plain).fg, 7);
  EXPECT_EQ(InfoColours(plain).bg, 0);
}

}  // namespace
