/*
 * Finds out what display is present by calling the video BIOS and looking at which registers come
 * back changed, then derives the settings that drawing relies on. VideoInit picks the segment,
 * ScreenInit takes the cursor's top line from it, and SetUpDisplay then settles mode, rows, window
 * and display kind in that order. The kind decides how blinking is switched.
 */
#include "screen/display_setup.h"

#include <algorithm>

#include "screen/console.h"
#include "screen/cursor.h"

namespace {

constexpr uint16_t kCgaModePort = 0x3D8;
constexpr uint8_t kCgaBlinkOff = 0x09;  // 80x25 text, video enabled, blink off
constexpr uint8_t kCgaBlinkOn = 0x29;   // the same with blink on

struct DisplayCodeRow {
  uint8_t display_code;  // active display code of video service 1Ah
  uint8_t adapter_code;
};

// Active display code → adapter code; any code not listed is 2.
// clang-format off
constexpr DisplayCodeRow kAdapterCodes[] = {
    {0x00, 0},
    {0x01, 1},
    {0x04, 6},
    {0x05, 5},
    {0x07, 7},
    {0x08, 8},
    {0x0A, 4},
    {0x0B, 3},
    {0x0C, 4},
};
// clang-format on

VideoRegs Bios(Screen& screen, VideoRegs regs) {
  // The call changes this function's own copy, so callers can pass registers inline and read the
  // answer from the result.
  screen.platform->adapter().VideoBios(regs);
  return regs;
}

}  // namespace

uint8_t AdapterCode(Screen& screen) {
  const VideoRegs combination = Bios(screen, {.ax = 0x1A00});
  // A BIOS that knows service 1Ah echoes 1Ah in AL; otherwise the older EGA query below decides.
  if (combination.al() == 0x1A) {
    for (const DisplayCodeRow& row : kAdapterCodes) {
      if (row.display_code == combination.bl()) return row.adapter_code;
    }
    return 2;
  }
  const VideoRegs ega = Bios(screen, {.ax = 0x1200, .bx = 0x0010});
  // BX coming back unchanged means no EGA answered. Bits 4 and 5 of the equipment word then tell
  // monochrome (3) from the rest: 0x30 >> 4 is 3, giving code 1.
  if (ega.bx == 0x0010) {
    const int initial_mode = (screen.platform->adapter().EquipmentWord() >> 4) & 3;
    return initial_mode == 3 ? 1 : 2;
  }
  const VideoRegs again = Bios(screen, {.ax = 0x1200, .bx = 0x0010});
  // BH is 0 when the EGA drives a colour display.
  return again.bh() == 0 ? 6 : 5;
}

bool IsColourDisplay(Screen& screen) {
  switch (AdapterCode(screen)) {
    case 1:
    case 3:
    case 5:
    case 7:
      return false;
    default:
      // Mode 2 is text without colour, so even a colour adapter counts as not colour while it is
      // set.
      return CurrentVideoMode(screen) != 2;
  }
}

bool HasEgaOrBetter(Screen& screen) {
  if (Bios(screen, {.ax = 0x1C00, .cx = 0x0007}).al() == 0x1C) return true;
  if (Bios(screen, {.ax = 0x1200, .bx = 0x0032}).al() == 0x12) return true;
  // CX goes in as 0xFFFF as a marker; any other value coming back shows that the service answered.
  return Bios(screen, {.ax = 0x1200, .bx = 0x0010, .cx = 0xFFFF}).cx != 0xFFFF;
}

uint8_t CurrentVideoMode(Screen& screen) { return Bios(screen, {.ax = 0x0F00}).al(); }

void DetectDisplayKind(Screen& screen) {
  DisplayState& d = screen.display;
  if (!IsColourDisplay(screen)) {
    d.DisplayKind = 1;
  } else if (HasEgaOrBetter(screen)) {
    d.DisplayKind = 3;
  } else {
    d.DisplayKind = 2;
    d.CgaBlinkReapply = true;
  }
  // Must follow the choice of kind: a CGA is switched through its mode port, kind 3 through the
  // BIOS, and kind 1 not at all.
  BlinkOff(screen, d.DisplayKind);
}

void BlinkOff(Screen& screen, uint8_t kind) {
  if (kind == 2) screen.platform->adapter().WritePort(kCgaModePort, kCgaBlinkOff);
  if (kind == 3) Bios(screen, {.ax = 0x1003, .bx = 0x0000});
}

void BlinkOn(Screen& screen, uint8_t kind) {
  if (kind == 2) screen.platform->adapter().WritePort(kCgaModePort, kCgaBlinkOn);
  if (kind == 3) Bios(screen, {.ax = 0x1003, .bx = 0x0001});
}

void VideoInit(Screen& screen) {
  DisplayState& d = screen.display;
  if (CurrentVideoMode(screen) == 7) {
    d.ScreenSegment = kMonoSegment;
    d.SnowCheck = false;
  } else {
    d.ScreenSegment = kColourSegment;
    // Waiting against snow is needed only on a colour adapter older than the EGA.
    d.SnowCheck = !HasEgaOrBetter(screen);
  }
}

void ScreenInit(Screen& screen) {
  screen.display.CursorTop = screen.display.ScreenSegment == kMonoSegment ? 12 : 6;
  screen.popups = PopUpStack{};
}

void SetUpDisplay(Screen& screen) {
  // The mode comes first because a switch can change the number of rows read next.
  if (CurrentVideoMode(screen) > 7) SetTextMode(screen, 3);
  // Clamped while still an int, before narrowing to a byte; ResetWindow then takes its height from
  // ScreenRows.
  screen.display.ScreenRows =
      static_cast<uint8_t>(std::clamp(screen.platform->adapter().TextRows(), 1, kMaxScreenRows));
  ResetWindow(screen);
  DetectDisplayKind(screen);
  HideTextCursor(screen);
}
