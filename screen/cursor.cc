/*
 * Reads and sets the BIOS cursor by filling a register set and handing it to the adapter's video
 * service. Callers count from 1 and the BIOS from 0, so positions shift by one on the way in and
 * out, while scan lines pass unchanged.
 */
#include "screen/cursor.h"

CursorState GetCursorState(Screen& screen) {
  VideoRegs regs{.ax = 0x0300, .bx = 0x0000};
  screen.platform->adapter().VideoBios(regs);
  return CursorState{static_cast<uint8_t>(regs.dl() + 1), static_cast<uint8_t>(regs.dh() + 1),
                     regs.ch(), regs.cl()};
}

void SetCursorPos(Screen& screen, uint8_t col, uint8_t row) {
  VideoRegs regs{.ax = 0x0200, .bx = 0x0000};
  regs.set_dh(static_cast<uint8_t>(row - 1));
  regs.set_dl(static_cast<uint8_t>(col - 1));
  screen.platform->adapter().VideoBios(regs);
}

void SetCursorShape(Screen& screen, uint8_t start, uint8_t end) {
  VideoRegs regs{.ax = 0x0100};
  regs.set_ch(start);
  regs.set_cl(end);
  screen.platform->adapter().VideoBios(regs);
}

void ShowTextCursor(Screen& screen) {
  // Relies on ScreenSegment and CursorTop being set already, which VideoInit and ScreenInit do.
  const uint8_t end = screen.display.ScreenSegment == kMonoSegment ? 13 : 7;
  SetCursorShape(screen, screen.display.CursorTop, end);
}

void HideTextCursor(Screen& screen) { SetCursorShape(screen, 0, 0); }
