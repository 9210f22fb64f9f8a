/*
 * Checks the emulated adapter through its public calls, mostly from tables whose rows give a
 * display class, the input registers or action and the expected result. Each row gets a fresh
 * VideoBios, so no state carries over, and SCOPED_TRACE names the failing row. The scroll tests
 * first fill the screen with a letter per row and then read columns or row parts back as strings,
 * so a moved row shows as a moved letter.
 */
#include "platform/video_bios.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

constexpr DisplayClass kVga = DisplayClass::kVgaColour;
constexpr DisplayClass kCga = DisplayClass::kCga;
constexpr DisplayClass kMono = DisplayClass::kMonochrome;

const char* Name(DisplayClass d) { return d == kVga ? "VGA" : d == kCga ? "CGA" : "mono"; }

// What a service must answer; registers not named are not looked at, unless `unchanged`.
struct Answer {
  // Set when the adapter lacks the service or ignores the call: AX, BX, CX and DX must come back
  // as they went in.
  bool unchanged = false;
  std::optional<uint8_t> al{}, ah{}, bl{}, bh{};
  // Only asks that CX differs from the input, so the case must pass a CX other than the answer,
  // such as 0xFFFF against 0x0009.
  bool cx_changed = false;
};

struct ServiceCase {
  DisplayClass display;
  VideoRegs in;
  Answer answer;
};

// clang-format off
const ServiceCase kServiceCases[] = {
    // display combination
    {kVga, {.ax = 0x1A00}, {.al = 0x1A, .bl = 0x08}},
    {kCga, {.ax = 0x1A00}, {.unchanged = true}},
    {kMono, {.ax = 0x1A00}, {.al = 0x1A, .bl = 0x01}},
    // EGA information
    {kVga, {.ax = 0x1200, .bx = 0x0010, .cx = 0xFFFF}, {.bl = 3, .bh = 0, .cx_changed = true}},
    {kCga, {.ax = 0x1200, .bx = 0x0010, .cx = 0xFFFF}, {.unchanged = true}},
    {kMono, {.ax = 0x1200, .bx = 0x0010, .cx = 0xFFFF}, {.unchanged = true}},
    // video addressing control
    {kVga, {.ax = 0x1200, .bx = 0x0032}, {.al = 0x12}},
    {kCga, {.ax = 0x1200, .bx = 0x0032}, {.unchanged = true}},
    {kMono, {.ax = 0x1200, .bx = 0x0032}, {.unchanged = true}},
    // state buffer size
    {kVga, {.ax = 0x1C00, .cx = 0x0007}, {.al = 0x1C}},
    {kCga, {.ax = 0x1C00, .cx = 0x0007}, {.unchanged = true}},
    {kMono, {.ax = 0x1C00, .cx = 0x0007}, {.unchanged = true}},
    // current mode
    {kVga, {.ax = 0x0F00, .bx = 0x0300}, {.al = 3, .ah = 80, .bh = 0}},
    {kCga, {.ax = 0x0F00, .bx = 0x0300}, {.al = 3, .ah = 80, .bh = 0}},
    {kMono, {.ax = 0x0F00, .bx = 0x0300}, {.al = 7, .ah = 80, .bh = 0}},
    // font loads and services that do not exist
    {kVga, {.ax = 0x1112, .bx = 0x1234, .cx = 0x5678, .dx = 0x9ABC}, {.unchanged = true}},
    {kVga, {.ax = 0x1111, .bx = 0x1234, .cx = 0x5678, .dx = 0x9ABC}, {.unchanged = true}},
    {kVga, {.ax = 0x5501, .bx = 0x1234, .cx = 0x5678, .dx = 0x9ABC}, {.unchanged = true}},
    {kCga, {.ax = 0x1003, .bx = 0x0000, .cx = 0x5678}, {.unchanged = true}},
};
// clang-format on

TEST(VideoBiosTest, ServicesAnswerAsTheAdapterDoes) {
  for (const ServiceCase& c : kServiceCases) {
    SCOPED_TRACE(testing::Message()
                 << Name(c.display) << " AX=" << std::hex << c.in.ax << " BX=" << c.in.bx);
    VideoBios bios(c.display, 25);
    // A copy, because Call answers in place and the input is needed for comparison.
    VideoRegs regs = c.in;
    bios.Call(regs);
    if (c.answer.unchanged) {
      EXPECT_EQ(regs.ax, c.in.ax);
      EXPECT_EQ(regs.bx, c.in.bx);
      EXPECT_EQ(regs.cx, c.in.cx);
      EXPECT_EQ(regs.dx, c.in.dx);
    }
    if (c.answer.al) {
      EXPECT_EQ(regs.al(), *c.answer.al);
    }
    if (c.answer.ah) {
      EXPECT_EQ(regs.ah(), *c.answer.ah);
    }
    if (c.answer.bl) {
      EXPECT_EQ(regs.bl(), *c.answer.bl);
    }
    if (c.answer.bh) {
      EXPECT_EQ(regs.bh(), *c.answer.bh);
    }
    if (c.answer.cx_changed) {
      EXPECT_NE(regs.cx, c.in.cx);
    }
  }
}

TEST(VideoBiosTest, EquipmentWordGivesTheInitialVideoMode) {
  // Bits 4-5 hold the mode: 0x21 shifted right by 4 gives 2, and 0x31 gives 3 in the next line.
  EXPECT_EQ((VideoBios(kCga, 25).EquipmentWord() >> 4) & 3, 2);
  EXPECT_EQ((VideoBios(kMono, 25).EquipmentWord() >> 4) & 3, 3);
}

// Two routes to the same flag: service 10h with AX 0x1003, and the CGA mode port.
enum class BlinkAction { kBiosIntensity, kBiosBlink, kPortBlinkOff, kPortBlinkOn };

struct BlinkCase {
  DisplayClass display;
  BlinkAction action;
  // True also stands for an action the adapter ignores, since blinking is on at the start.
  bool blink_after;
};

// clang-format off
const BlinkCase kBlinkCases[] = {
    {kVga, BlinkAction::kBiosIntensity, false},
    {kVga, BlinkAction::kPortBlinkOff, true},
    {kCga, BlinkAction::kBiosIntensity, true},
    {kCga, BlinkAction::kPortBlinkOff, false},
    {kMono, BlinkAction::kBiosIntensity, true},
    {kMono, BlinkAction::kPortBlinkOff, true},
};
// clang-format on

void Apply(VideoBios& bios, BlinkAction action) {
  // AH 0x10 picks the service and AL 0x03 its blink function; BX is filled in below, and the port
  // actions leave the registers unused.
  VideoRegs regs{.ax = 0x1003};
  switch (action) {
    case BlinkAction::kBiosIntensity:
      regs.bx = 0;
      bios.Call(regs);
      break;
    case BlinkAction::kBiosBlink:
      regs.bx = 1;
      bios.Call(regs);
      break;
    case BlinkAction::kPortBlinkOff:
      bios.WritePort(0x3D8, 0x09);
      break;
    case BlinkAction::kPortBlinkOn:
      bios.WritePort(0x3D8, 0x29);
      break;
  }
}

TEST(VideoBiosTest, BlinkIsSwitchedTheWayEachAdapterSwitchesIt) {
  for (const BlinkCase& c : kBlinkCases) {
    SCOPED_TRACE(testing::Message() << Name(c.display) << " action " << static_cast<int>(c.action));
    VideoBios bios(c.display, 25);
    // Without this start state, the rows that expect true would not show that the action was
    // ignored.
    ASSERT_TRUE(bios.blink());
    Apply(bios, c.action);
    EXPECT_EQ(bios.blink(), c.blink_after);
  }
}

TEST(VideoBiosTest, BlinkCanBeTurnedBackOn) {
  VideoBios vga(kVga, 25);
  Apply(vga, BlinkAction::kBiosIntensity);
  Apply(vga, BlinkAction::kBiosBlink);
  EXPECT_TRUE(vga.blink());
  VideoBios cga(kCga, 25);
  Apply(cga, BlinkAction::kPortBlinkOff);
  Apply(cga, BlinkAction::kPortBlinkOn);
  EXPECT_TRUE(cga.blink());
}

TEST(VideoBiosTest, CgaStatusRegisterShowsRetracesSoAWaitEnds) {
  VideoBios bios(kCga, 25);
  bool saw_vertical = false, saw_horizontal = false, saw_none = false;
  // The status alternates between 0x09 and 0x00, so four reads see both states twice; the two
  // retrace bits come and go together.
  for (int i = 0; i < 4; ++i) {
    const uint8_t status = bios.ReadPort(0x3DA);
    saw_vertical |= (status & 0x08) != 0;
    saw_horizontal |= (status & 0x01) != 0;
    saw_none |= (status & 0x09) == 0;
  }
  EXPECT_TRUE(saw_vertical);
  EXPECT_TRUE(saw_horizontal);
  EXPECT_TRUE(saw_none);
}

struct ModeCase {
  DisplayClass display;
  uint8_t requested;
  // The class's own mode, so a colour display asked for 7 still ends in 3, and monochrome asked
  // for 3 ends in 7.
  uint8_t mode_after;
  uint8_t cursor_start;  // the standard shape's first line
};

// clang-format off
const ModeCase kModeCases[] = {
    {kVga, 3, 3, 6},
    {kVga, 7, 3, 6},
    {kCga, 3, 3, 6},
    {kMono, 3, 7, 11},
    {kMono, 7, 7, 11},
};
// clang-format on

TEST(VideoBiosTest, SetModeKeepsTheClassModeClearsTheScreenAndShowsTheCursor) {
  for (const ModeCase& c : kModeCases) {
    SCOPED_TRACE(testing::Message() << Name(c.display) << " mode " << int{c.requested});
    // With 30 rows the last cell checked below is index 2399, the end of row 29.
    VideoBios bios(c.display, 30);
    // Index 100 is row 1, column 20; a non-blank cell lets the clearing show.
    bios.memory()[100] = Cell{'x', 0x4E};
    // CH 0x20 has the hide bit set, so the mode set has to bring the cursor back.
    VideoRegs hide{.ax = 0x0100, .cx = 0x2000};
    bios.Call(hide);
    VideoRegs move{.ax = 0x0200, .dx = 0x0505};
    bios.Call(move);
    VideoRegs set{.ax = c.requested};
    bios.Call(set);
    EXPECT_EQ(bios.mode(), c.mode_after);
    EXPECT_EQ(bios.memory()[100], (Cell{' ', 0x07}));
    EXPECT_EQ(bios.memory()[80 * 30 - 1], (Cell{' ', 0x07}));
    EXPECT_TRUE(bios.cursor_visible());
    EXPECT_EQ(bios.cursor_start(), c.cursor_start);
    EXPECT_EQ(bios.cursor_col(), 0);
    EXPECT_EQ(bios.cursor_row(), 0);
  }
}

// A shape is hidden either as (0, 0) or through bit 5 of the start line; (0, 7) stays visible
// because both must be zero.
struct ShapeCase {
  uint8_t start, end;
  bool visible;
};

// clang-format off
const ShapeCase kShapeCases[] = {
    {6, 7, true},
    {0, 7, true},
    {12, 13, true},
    {0, 0, false},
    {0x20, 0x07, false},
    {0x26, 0x07, false},
};
// clang-format on

TEST(VideoBiosTest, CursorShapeAndPositionReadBackAndHide) {
  for (const ShapeCase& c : kShapeCases) {
    SCOPED_TRACE(testing::Message() << int{c.start} << "," << int{c.end});
    VideoBios bios(kVga, 25);
    VideoRegs shape{.ax = 0x0100};
    shape.set_ch(c.start);
    shape.set_cl(c.end);
    bios.Call(shape);
    VideoRegs move{.ax = 0x0200, .bx = 0, .dx = 0x1833};  // row 24, column 51
    bios.Call(move);
    VideoRegs get{.ax = 0x0300};
    // Reads back what the two calls before stored, including a start line with the hide bit, so
    // 0x26 returns as 0x26.
    bios.Call(get);
    EXPECT_EQ(get.dh(), 24);
    EXPECT_EQ(get.dl(), 51);
    EXPECT_EQ(get.ch(), c.start);
    EXPECT_EQ(get.cl(), c.end);
    EXPECT_EQ(bios.cursor_visible(), c.visible);
  }
}

// Row r (0-based) of the fixture holds the letter 'a' + r in every column, attribute r.
void FillRows(VideoBios& bios) {
  // With 8 rows this gives 'a' to 'h', with attributes 0 to 7 that cannot be mistaken for the fill
  // 0x1F.
  for (int r = 0; r < bios.rows(); ++r) {
    for (int c = 0; c < 80; ++c) bios.memory()[r * 80 + c] = Cell{uint8_t('a' + r), uint8_t(r)};
  }
}

// The letters of one row, columns from..to (0-based).
std::string Letters(const VideoBios& bios, int row, int from = 0, int to = 79) {
  std::string s;
  for (int c = from; c <= to; ++c) s.push_back(static_cast<char>(bios.memory()[row * 80 + c].ch));
  return s;
}

std::string Column(const VideoBios& bios, int col) {
  std::string s;
  for (int r = 0; r < bios.rows(); ++r)
    s.push_back(static_cast<char>(bios.memory()[r * 80 + col].ch));
  return s;
}

// CX holds the top row and left column, DX the bottom row and right column: 0x0100 and 0x044F span
// rows 1-4, columns 0-79.
struct ScrollCase {
  const char* name;
  VideoRegs regs;
  const char* column_5;   // the letters of column 5, top to bottom (' ' a new row)
  const char* column_50;  // column 50 lies outside the narrow windows
  // False when the window is only cleared, because no rows are left to move.
  bool event;
};

// clang-format off
const ScrollCase kScrollCases[] = {
    {"up 1, rows 1-4", {.ax = 0x0601, .bx = 0x1F00, .cx = 0x0100, .dx = 0x044F}, "acde fgh",
     "acde fgh", true},
    {"down 2, rows 1-4", {.ax = 0x0702, .bx = 0x1F00, .cx = 0x0100, .dx = 0x044F}, "a  bcfgh",
     "a  bcfgh", true},
    {"up 1, columns 0-9", {.ax = 0x0601, .bx = 0x1F00, .cx = 0x0000, .dx = 0x0709}, "bcdefgh ",
     "abcdefgh", true},
    {"clear with 0 lines", {.ax = 0x0600, .bx = 0x1F00, .cx = 0x0200, .dx = 0x034F}, "ab  efgh",
     "ab  efgh", false},
    {"more lines than rows", {.ax = 0x0709, .bx = 0x1F00, .cx = 0x0200, .dx = 0x034F},
     "ab  efgh", "ab  efgh", false},
    {"bottom past the screen", {.ax = 0x0601, .bx = 0x1F00, .cx = 0x0600, .dx = 0x304F},
     "abcdefh ", "abcdefh ", true},
};
// clang-format on

TEST(VideoBiosTest, ScrollMovesTheWindowsCellsAndRecordsTheScroll) {
  for (const ScrollCase& c : kScrollCases) {
    SCOPED_TRACE(c.name);
    VideoBios bios(kVga, 8);
    FillRows(bios);
    VideoRegs regs = c.regs;
    bios.Call(regs);
    // Rows 1-4 moved up by 1 turn "abcdefgh" into "acde fgh": b is lost and row 4 is blank.
    EXPECT_EQ(Column(bios, 5), c.column_5);
    EXPECT_EQ(Column(bios, 50), c.column_50);
    for (int r = 0; r < 8; ++r) {
      if (bios.memory()[r * 80 + 5].ch == ' ') {
        // New rows take their attribute from BH, which is 0x1F in each case.
        EXPECT_EQ(bios.memory()[r * 80 + 5].attr, 0x1F);
      }
    }
    const std::vector<ScrollEvent> events = bios.TakeScrolls();
    ASSERT_EQ(events.size(), c.event ? 1u : 0u);
    if (c.event) {
      EXPECT_EQ(events[0].top, c.regs.ch());
      EXPECT_EQ(events[0].left, c.regs.cl());
      // The event carries the clamped edge: the last case asks for row 48 and gets 7.
      EXPECT_EQ(events[0].bottom, std::min(c.regs.dh(), uint8_t{7}));
      EXPECT_EQ(events[0].right, c.regs.dl());
      EXPECT_EQ(events[0].lines, c.regs.al());
      EXPECT_EQ(events[0].up, c.regs.ah() == 0x06);
    }
    EXPECT_TRUE(bios.TakeScrolls().empty());
  }
}

TEST(VideoBiosTest, ScrollOfANarrowWindowLeavesTheRestOfItsRows) {
  VideoBios bios(kVga, 4);
  FillRows(bios);
  VideoRegs regs{.ax = 0x0601, .bx = 0x7000, .cx = 0x000A, .dx = 0x0313};  // columns 10-19
  bios.Call(regs);
  // Columns 8-9 and 20-21 lie outside and keep a; the ten between take b from the row below.
  EXPECT_EQ(Letters(bios, 0, 8, 21), "aabbbbbbbbbbaa");
  EXPECT_EQ(Letters(bios, 3, 8, 21), "dd          dd");
}

TEST(VideoBiosTest, SetRowsResizesAndClearsVideoMemory) {
  VideoBios bios(kVga, 25);
  FillRows(bios);
  bios.SetRows(50);
  EXPECT_EQ(bios.rows(), 50);
  EXPECT_EQ(Letters(bios, 49), std::string(80, ' '));
  // Growing must not keep old rows: row 0 held 'a' before and is blank now.
  EXPECT_EQ(Letters(bios, 0), std::string(80, ' '));
  bios.SetRows(400);
  EXPECT_EQ(bios.rows(), 255);
}

}  // namespace
