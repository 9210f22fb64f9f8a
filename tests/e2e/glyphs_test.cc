// Every character byte and every attribute, as glyph_grid draws them, on the terminal of each
// display class. glyph_grid's layout (1-based rows and columns): byte b at row 2 + b / 16,
// column 2 + b % 16; attribute a at row 2 + a / 16, column 20 + a % 16, as the letter 'W'.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "document/cp437.h"
#include "tests/harness/e2e_session.h"
#include "tests/harness/program_path.h"

namespace {

constexpr char kMarker[] = "glyph grid ready";

constexpr int kAnsiOf[8] = {0, 4, 2, 6, 1, 5, 3, 7};  // terminal colour of PC colour 0..7

int TerminalColour(int pc) { return kAnsiOf[pc & 7] + (pc & 8); }

int GlyphRow(int b) { return 2 + b / 16; }
int GlyphCol(int b) { return 2 + b % 16; }
int AttributeRow(int a) { return 2 + a / 16; }
int AttributeCol(int a) { return 20 + a % 16; }

/// How an attribute's cell should look; a blank cell shows nothing at all.
struct Look {
  bool blank = false;
  int fg = kDefaultColour, bg = kDefaultColour;
  bool bold = false, underline = false, reverse = false, blink = false;
};

// Bit 7 is blinking with `blink`, else a bright background.
int Background(uint8_t a, bool blink) { return blink ? (a >> 4) & 7 : a >> 4; }
bool Blinks(uint8_t a, bool blink) { return blink && (a & 0x80) != 0; }

Look VgaLook(uint8_t a, bool blink) {
  return Look{.fg = TerminalColour(a & 15),
              .bg = TerminalColour(Background(a, blink)),
              .blink = Blinks(a, blink)};
}

// Eight colours: a bright foreground is bold on its base colour, backgrounds stay 0..7.
Look CgaLook(uint8_t a, bool blink) {
  return Look{.fg = TerminalColour(a & 7),
              .bg = TerminalColour(Background(a, blink) & 7),
              .bold = (a & 8) != 0,
              .blink = Blinks(a, blink)};
}

// A monochrome adapter has no blink switch: bit 7 always blinks.
Look MonochromeLook(uint8_t a, bool /*blink*/) {
  const bool blink = true;
  int fg = a & 15;
  int bg = Background(a, blink);
  if (fg == bg) return Look{.blank = true};
  return Look{.bold = (fg & 8) != 0,
              .underline = (fg & 7) == 1 && bg == 0,
              .reverse = (bg & 7) == 7,
              .blink = Blinks(a, blink)};
}

struct DisplayCase {
  const char* name;
  const char* term;
  std::vector<std::string> env;
  bool blink;  // glyph_grid --blink: attribute bit 7 blinks, else a bright background
  Look (*look)(uint8_t attr, bool blink);
};

const DisplayCase kDisplays[] = {
    {"vga", "xterm-256color", {}, false, VgaLook},
    {"vga blinking", "xterm-256color", {}, true, VgaLook},
    {"cga", "xterm", {}, false, CgaLook},
    {"cga blinking", "xterm", {}, true, CgaLook},
    {"monochrome", "xterm-256color", {"NO_COLOR=1"}, false, MonochromeLook},
    {"monochrome empty NO_COLOR", "xterm", {"NO_COLOR="}, false, MonochromeLook},
};

// glyph_grid on a terminal of the type, waiting for its grid.
void StartGrid(E2eSession& s, const char* term, std::vector<std::string> env, bool blink) {
  std::vector<std::string> argv = {TestProgramPath("glyph_grid")};
  if (blink) argv.push_back("--blink");
  ASSERT_NO_FATAL_FAILURE(s.Start(argv, kMarker, {.term = term, .env = std::move(env)}));
}

TEST(GlyphsTest, EveryByteShowsItsCodePageGlyph) {
  for (const DisplayCase& display : kDisplays) {
    SCOPED_TRACE(display.name);
    E2eSession grid;
    ASSERT_NO_FATAL_FAILURE(StartGrid(grid, display.term, display.env, display.blink));
    const ScreenModel& screen = grid.screen();
    for (int b = 0; b < 256; ++b) {
      EXPECT_EQ(screen.CellAt(GlyphRow(b), GlyphCol(b)).glyph,
                Cp437ToUnicode(static_cast<uint8_t>(b)))
          << "byte " << b;
    }
    EXPECT_EQ(screen.CellAt(GlyphRow(0), GlyphCol(0)).glyph, U' ');
    EXPECT_EQ(screen.CellAt(GlyphRow(255), GlyphCol(255)).glyph, U' ');
    EXPECT_EQ(screen.CellAt(GlyphRow(1), GlyphCol(1)).glyph, U'\u263A');
    EXPECT_EQ(screen.CellAt(GlyphRow(0xC9), GlyphCol(0xC9)).glyph, U'\u2554');
    ASSERT_NO_FATAL_FAILURE(grid.Quit("\r"));  // Enter
  }
}

TEST(GlyphsTest, EveryAttributeShowsTheColoursOfItsDisplayClass) {
  for (const DisplayCase& display : kDisplays) {
    SCOPED_TRACE(display.name);
    E2eSession grid;
    ASSERT_NO_FATAL_FAILURE(StartGrid(grid, display.term, display.env, display.blink));
    const ScreenModel& screen = grid.screen();
    for (int a = 0; a < 256; ++a) {
      SCOPED_TRACE("attribute " + std::to_string(a));
      ScreenCell cell = screen.CellAt(AttributeRow(a), AttributeCol(a));
      Look want = display.look(static_cast<uint8_t>(a), display.blink);
      if (want.blank) {
        EXPECT_EQ(cell.glyph, U' ');
        EXPECT_FALSE(cell.reverse);
        EXPECT_FALSE(cell.underline);
        continue;
      }
      EXPECT_EQ(cell.glyph, U'W');
      EXPECT_EQ(cell.fg, want.fg);
      EXPECT_EQ(cell.bg, want.bg);
      EXPECT_EQ(cell.bold, want.bold);
      EXPECT_EQ(cell.underline, want.underline);
      EXPECT_EQ(cell.reverse, want.reverse);
      EXPECT_EQ(cell.blink, want.blink);
    }
    ASSERT_NO_FATAL_FAILURE(grid.Quit("\r"));  // Enter
  }
}

TEST(GlyphsTest, WithoutUtf8LocaleBoxDrawingUsesLineGraphicsAndNoByteIsEightBit) {
  E2eSession grid;
  ASSERT_NO_FATAL_FAILURE(StartGrid(grid, "xterm-256color", {"LANG=C"}, false));
  for (unsigned char c : grid.term.output()) {
    ASSERT_LT(c, 0x80) << "an eight-bit byte went to a terminal without UTF-8";
  }
  const ScreenModel& screen = grid.screen();
  for (int b : {0xB3, 0xB4, 0xBF, 0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xD9, 0xDA}) {
    EXPECT_EQ(screen.CellAt(GlyphRow(b), GlyphCol(b)).glyph,
              Cp437ToUnicode(static_cast<uint8_t>(b)))
        << "byte " << b;
  }
  for (int b = 0x21; b < 0x7F; ++b) {
    EXPECT_EQ(screen.CellAt(GlyphRow(b), GlyphCol(b)).glyph, static_cast<char32_t>(b))
        << "byte " << b;
  }
  ASSERT_NO_FATAL_FAILURE(grid.Quit("\r"));  // Enter
}

}  // namespace
