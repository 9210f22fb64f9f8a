/*
 * Checks display detection on simulated VGA, CGA and monochrome adapters, with one table of
 * expected results shared by several tests. Some tests build a bare Screen and call the setup
 * steps by hand, in the order they depend on each other; others use StartScreen and look at the
 * finished state. The last one checks the effect of the snow setting on actual writes.
 */
#include "screen/display_setup.h"

#include <gtest/gtest.h>

#include "screen/cursor.h"
#include "screen/direct_write.h"
#include "testing/memory_platform.h"
#include "testing/test_screen.h"

namespace {

// One simulated adapter and the results expected from it; kind is also fed to BlinkOff and BlinkOn
// as input.
struct ClassCase {
  DisplayClass display;
  uint8_t adapter_code;
  bool colour;
  bool ega_or_better;
  uint8_t kind;
  bool cga_blink_reapply;
  uint16_t segment;
  bool snow_check;
  uint8_t cursor_top;
};

// clang-format off
const ClassCase kClassCases[] = {
    {DisplayClass::kVgaColour, 8, true, true, 3, false, 0xB800, false, 6},
    {DisplayClass::kCga, 2, true, false, 2, true, 0xB800, true, 6},
    {DisplayClass::kMonochrome, 1, false, false, 1, false, 0xB000, false, 12},
};
// clang-format on

TEST(DisplaySetupTest, EachDisplayClassIsClassified) {
  for (const ClassCase& c : kClassCases) {
    SCOPED_TRACE(static_cast<int>(c.display));
    MemoryPlatform p({.display = c.display});
    Screen s{.platform = &p};
    EXPECT_EQ(AdapterCode(s), c.adapter_code);
    EXPECT_EQ(IsColourDisplay(s), c.colour);
    EXPECT_EQ(HasEgaOrBetter(s), c.ega_or_better);
    VideoInit(s);
    // Has to come after VideoInit, since the cursor's top line is chosen by the segment: 12 for
    // 0xB000, 6 for 0xB800.
    ScreenInit(s);
    EXPECT_EQ(s.display.ScreenSegment, c.segment);
    EXPECT_EQ(s.display.SnowCheck, c.snow_check);
    EXPECT_EQ(s.display.CursorTop, c.cursor_top);
    DetectDisplayKind(s);
    EXPECT_EQ(s.display.DisplayKind, c.kind);
    EXPECT_EQ(s.display.CgaBlinkReapply, c.cga_blink_reapply);
    // Bit 7 is a bright background afterwards, except on the monochrome adapter.
    EXPECT_EQ(p.video().blink(), c.display == DisplayClass::kMonochrome);
  }
}

TEST(DisplaySetupTest, BlackAndWhiteTextModeIsNoColourDisplay) {
  for (DisplayClass display : {DisplayClass::kVgaColour, DisplayClass::kCga}) {
    MemoryPlatform p({.display = display});
    Screen s{.platform = &p};
    p.video().set_mode(2);
    EXPECT_FALSE(IsColourDisplay(s));
    DetectDisplayKind(s);
    // The colour question is asked before the EGA one, so even the VGA ends as kind 1 in this
    // mode.
    EXPECT_EQ(s.display.DisplayKind, 1);
  }
}

TEST(DisplaySetupTest, BlinkOnAndOffFollowTheKind) {
  for (const ClassCase& c : kClassCases) {
    SCOPED_TRACE(static_cast<int>(c.display));
    MemoryPlatform p({.display = c.display});
    Screen s{.platform = &p};
    BlinkOff(s, c.kind);
    // Kind 1 makes BlinkOff do nothing, so blinking stays on as it was at the start.
    EXPECT_EQ(p.video().blink(), c.kind == 1);
    BlinkOn(s, c.kind);
    EXPECT_TRUE(p.video().blink());
  }
}

TEST(DisplaySetupTest, SetUpDisplayTakesTheRowsAndHidesTheCursor) {
  MemoryPlatform p({.rows = 43});
  Screen s = StartScreen(p);
  EXPECT_EQ(s.display.ScreenRows, 43);
  // The window has to follow the 43 rows as well, or the console would still stop at another
  // height.
  EXPECT_EQ(s.window.bottom, 43);
  EXPECT_FALSE(p.video().cursor_visible());
  EXPECT_FALSE(p.video().blink());
  // Setup leaves the cursor hidden, so its scan lines can be checked only after it is shown.
  ShowTextCursor(s);
  EXPECT_EQ(p.video().cursor_start(), 6);
  EXPECT_EQ(p.video().cursor_end(), 7);
}

TEST(DisplaySetupTest, MonochromeCursorUsesItsOwnScanLines) {
  MemoryPlatform p({.display = DisplayClass::kMonochrome});
  Screen s = StartScreen(p);
  ShowTextCursor(s);
  EXPECT_EQ(p.video().cursor_start(), 12);
  EXPECT_EQ(p.video().cursor_end(), 13);
  EXPECT_TRUE(p.video().cursor_visible());
}

TEST(DisplaySetupTest, AGraphicsModeIsSwitchedBackToColourText) {
  MemoryPlatform p;
  // 0x13 is 19, above 7, so starting must switch to mode 3; the planted x shows whether the screen
  // was cleared on the way.
  p.video().set_mode(0x13);
  p.VideoMemory()[0] = Cell{'x', 0x4F};
  Screen s = StartScreen(p);
  EXPECT_EQ(CurrentVideoMode(s), 3);
  EXPECT_EQ(p.At(1, 1), (Cell{' ', 0x07}));
  EXPECT_EQ(s.display.DisplayKind, 3);
}

// Counts the reads of the CGA status register.
class CountingPlatform : public MemoryPlatform {
 public:
  using MemoryPlatform::MemoryPlatform;
  // Counts and then passes the read on, so the simulated adapter still gives its normal answer and
  // a wait for retrace can end.
  uint8_t ReadPort(uint16_t port) override {
    if (port == 0x3DA) ++status_reads;
    return MemoryPlatform::ReadPort(port);
  }
  int status_reads = 0;
};

TEST(DisplaySetupTest, OnlyACgaWaitsForTheRetraceAtEachCell) {
  for (const ClassCase& c : kClassCases) {
    SCOPED_TRACE(static_cast<int>(c.display));
    CountingPlatform p({.display = c.display});
    Screen s = StartScreen(p);
    // Drops any reads made during the start, leaving only those caused by the text below.
    p.status_reads = 0;
    PokeText(s, 1, 1, 0x07, "0123456789");
    EXPECT_EQ(p.At(10, 1).ch, '9');
    if (c.snow_check) {
      // Ten cells need at least one read each; the exact number depends on how long each wait
      // polls.
      EXPECT_GE(p.status_reads, 10);
    } else {
      EXPECT_EQ(p.status_reads, 0);
    }
  }
}

}  // namespace
