#include "platform/terminal/terminal_glyphs.h"

#include <gtest/gtest.h>

#include "document/cp437.h"

namespace {

TEST(TerminalGlyphsTest, Utf8ShowsEveryByteAsItsCodePageGlyph) {
  // The counter is an int because a uint8_t would wrap before reaching 256.
  for (int b = 0; b < 256; ++b) {
    OutputGlyph g = GlyphFor(static_cast<uint8_t>(b), true);
    EXPECT_EQ(g.ch, Cp437ToUnicode(static_cast<uint8_t>(b))) << b;
    EXPECT_FALSE(g.line_graphics) << b;
    EXPECT_GE(g.ch, U' ') << "byte " << b << " reaches the terminal as a control character";
  }
  // The loop compares GlyphFor with the very function it calls, so these literal values anchor the
  // result.
  EXPECT_EQ(GlyphFor(0, true).ch, U' ');
  EXPECT_EQ(GlyphFor(255, true).ch, U' ');
  EXPECT_EQ(GlyphFor(1, true).ch, U'\u263A');
  EXPECT_EQ(GlyphFor(0xC9, true).ch, U'\u2554');
}

TEST(TerminalGlyphsTest, WithoutUtf8EveryGlyphIsPrintableAscii) {
  for (int b = 0; b < 256; ++b) {
    OutputGlyph g = GlyphFor(static_cast<uint8_t>(b), false);
    EXPECT_GE(g.ch, U' ') << b;
    // The bound also shuts out 7Fh (DEL); that byte shows as '^'.
    EXPECT_LT(g.ch, U'\x7F') << b;
  }
  for (int b = 0x20; b < 0x7F; ++b) {
    EXPECT_EQ(GlyphFor(static_cast<uint8_t>(b), false), (OutputGlyph{static_cast<char32_t>(b)}));
  }
}

TEST(TerminalGlyphsTest, WithoutUtf8BoxDrawingUsesLineGraphics) {
  struct Case {
    uint8_t byte;
    char acs;
  };
  // clang-format off
  const Case cases[] = {
      {0xB3, 'x'}, {0xBA, 'x'},  // vertical, single and double
      {0xC4, 'q'}, {0xCD, 'q'},  // horizontal
      {0xDA, 'l'}, {0xC9, 'l'},  // corners
      {0xBF, 'k'}, {0xBB, 'k'},
      {0xC0, 'm'}, {0xC8, 'm'},
      {0xD9, 'j'}, {0xBC, 'j'},
      {0xC3, 't'}, {0xB4, 'u'}, {0xC1, 'v'}, {0xC2, 'w'},  // tees
      {0xC5, 'n'}, {0xCE, 'n'},  // crosses
      {0xB0, 'a'}, {0xB2, 'a'},  // shading
      {0xDB, '0'},               // full block
  };
  // clang-format on
  for (const Case& c : cases) {
    // C9h is 25 past B0h, so row 1, column 9 of the table: 'l'. The flag must be set too, or a
    // plain letter l would be drawn.
    EXPECT_EQ(GlyphFor(c.byte, false), (OutputGlyph{static_cast<char32_t>(c.acs), true}))
        << static_cast<int>(c.byte);
  }
}

TEST(TerminalGlyphsTest, WithoutUtf8OtherGlyphsHaveAsciiStandIns) {
  struct Case {
    uint8_t byte;
    char ascii;
  };
  // clang-format off
  const Case cases[] = {
      {0x00, ' '}, {0xFF, ' '},
      {0x18, '^'}, {0x19, 'v'}, {0x1A, '>'}, {0x1B, '<'},  // arrows
      {0x82, 'e'}, {0x80, 'C'}, {0x9A, 'U'}, {0xA4, 'n'},  // accented letters
      {0xE3, 'p'}, {0xF1, '+'}, {0xF8, 'o'}, {0xFE, '#'},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(GlyphFor(c.byte, false), (OutputGlyph{static_cast<char32_t>(c.ascii)}))
        << static_cast<int>(c.byte);
  }
}

}  // namespace
