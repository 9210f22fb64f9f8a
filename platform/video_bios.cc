/*
 * Holds the state of an emulated 80-column text display and serves the interrupt 10h calls and
 * port accesses that read or change it. Call picks the function by AH and passes mode sets and
 * scrolls to helpers; these work on memory_, which stores rows_ rows of cells one after another. A
 * window scroll moves the cells at once and may also queue a ScrollEvent, which waits until
 * TakeScrolls collects it. The display class, fixed at construction, decides which functions and
 * ports answer. A call that is not answered leaves the registers as they were.
 */
#include "platform/video_bios.h"

#include <algorithm>

namespace {

constexpr Cell kBlank{' ', 0x07};
constexpr uint16_t kCgaModePort = 0x3D8;
constexpr uint16_t kCgaStatusPort = 0x3DA;
constexpr uint8_t kCgaBlinkBit = 0x20;
constexpr uint8_t kRetraceBits = 0x09;  // status bit 0 horizontal, bit 3 vertical retrace

uint8_t TextModeOf(DisplayClass display) { return display == DisplayClass::kMonochrome ? 7 : 3; }

}  // namespace

VideoBios::VideoBios(DisplayClass display, int rows)
    : display_(display), rows_(std::clamp(rows, 1, kMaxScreenRows)), mode_(TextModeOf(display)) {
  // Sized from rows_, the clamped count, not from the argument: 25 rows give 2000 cells.
  memory_.assign(static_cast<size_t>(kScreenColumns) * rows_, kBlank);
  if (display_ == DisplayClass::kMonochrome) {
    cursor_start_ = 11;
    cursor_end_ = 12;
  }
}

void VideoBios::SetRows(int rows) {
  rows_ = std::clamp(rows, 1, kMaxScreenRows);
  // May move the buffer, so a pointer taken earlier from memory() must be fetched again.
  memory_.assign(static_cast<size_t>(kScreenColumns) * rows_, kBlank);
  cursor_row_ = std::min(cursor_row_, rows_ - 1);
}

bool VideoBios::cursor_visible() const {
  if (cursor_start_ == 0 && cursor_end_ == 0) return false;
  return (cursor_start_ & 0x20) == 0;
}

std::vector<ScrollEvent> VideoBios::TakeScrolls() {
  std::vector<ScrollEvent> taken;
  // The swap leaves scrolls_ empty, so an event is handed out once.
  taken.swap(scrolls_);
  return taken;
}

uint16_t VideoBios::EquipmentWord() const {
  // Bit 0: a diskette drive; bits 4-5: initial video mode (2 80x25 colour, 3 monochrome).
  const uint16_t video = display_ == DisplayClass::kMonochrome ? 3 : 2;
  // Gives 0x0021 for a colour display and 0x0031 for monochrome.
  return static_cast<uint16_t>(0x0001 | (video << 4));
}

void VideoBios::WritePort(uint16_t port, uint8_t value) {
  if (display_ != DisplayClass::kCga || port != kCgaModePort) return;
  cga_mode_register_ = value;
  blink_ = (value & kCgaBlinkBit) != 0;
}

uint8_t VideoBios::ReadPort(uint16_t port) {
  if (port != kCgaStatusPort || display_ == DisplayClass::kMonochrome) return 0xFF;
  // Both bits flip on each read, 0x09 then 0x00, so a program polling for retrace to begin or end
  // gets out of its loop.
  status_toggle_ ^= kRetraceBits;
  return status_toggle_;
}

void VideoBios::SetMode(uint8_t al) {
  const uint8_t wanted = al & 0x7F;
  if (wanted != 3 && wanted != 7) return;
  // The display decides, not the request: mode 7 asked of a colour display still sets mode 3.
  mode_ = TextModeOf(display_);
  if ((al & 0x80) == 0) std::fill(memory_.begin(), memory_.end(), kBlank);
  cursor_col_ = cursor_row_ = 0;
  cursor_start_ = mode_ == 7 ? 11 : 6;
  cursor_end_ = mode_ == 7 ? 12 : 7;
  blink_ = true;
  cga_mode_register_ = 0x29;
}

void VideoBios::ScrollWindow(const VideoRegs& regs) {
  const int top = regs.ch();
  const int left = regs.cl();
  // Bottom and right are clamped to the screen, so a request reaching row 255 stays inside
  // memory_; a top or left beyond it fails the test below.
  const int bottom = std::min<int>(regs.dh(), rows_ - 1);
  const int right = std::min<int>(regs.dl(), kScreenColumns - 1);
  if (top > bottom || left > right) return;
  const bool up = regs.ah() == 0x06;
  const int height = bottom - top + 1;
  const int lines = regs.al() == 0 ? height : std::min<int>(regs.al(), height);
  const Cell fill{' ', regs.bh()};
  const int width = right - left + 1;
  auto row_at = [&](int row) { return memory_.begin() + row * kScreenColumns + left; };
  if (up) {
    // Upward copies run from the top so that a row is read before it is overwritten. With rows 0
    // to 24 and one line, rows 1 to 24 land on 0 to 23 and row 24 is filled.
    for (int row = top; row + lines <= bottom; ++row) {
      std::copy_n(row_at(row + lines), width, row_at(row));
    }
    for (int row = bottom - lines + 1; row <= bottom; ++row) std::fill_n(row_at(row), width, fill);
  } else {
    // Downward copies run from the bottom for the same reason.
    for (int row = bottom; row - lines >= top; --row) {
      std::copy_n(row_at(row - lines), width, row_at(row));
    }
    for (int row = top; row < top + lines; ++row) std::fill_n(row_at(row), width, fill);
  }
  // A cleared window is a repaint, not a scroll.
  if (lines < height) scrolls_.push_back(ScrollEvent{top, left, bottom, right, lines, up});
}

void VideoBios::Call(VideoRegs& regs) {
  const bool vga = display_ == DisplayClass::kVgaColour;
  switch (regs.ah()) {
    case 0x00:  // set mode
      SetMode(regs.al());
      return;
    case 0x01:  // cursor shape
      cursor_start_ = regs.ch();
      cursor_end_ = regs.cl();
      return;
    case 0x02:  // cursor position, page 0 only
      if (regs.bh() != 0) return;
      cursor_row_ = regs.dh();
      cursor_col_ = regs.dl();
      return;
    case 0x03:  // cursor position and shape
      regs.set_dh(static_cast<uint8_t>(cursor_row_));
      regs.set_dl(static_cast<uint8_t>(cursor_col_));
      regs.set_ch(cursor_start_);
      regs.set_cl(cursor_end_);
      return;
    case 0x06:
    case 0x07:  // scroll a window up or down
      ScrollWindow(regs);
      return;
    case 0x0F:  // current mode
      regs.set_al(mode_);
      regs.set_ah(kScreenColumns);
      regs.set_bh(0);
      return;
    case 0x10:  // blink or intensity
      if (vga && regs.al() == 0x03) {
        if (regs.bl() == 0) blink_ = false;
        if (regs.bl() == 1) blink_ = true;
      }
      return;
    case 0x11:  // font loads keep the text size here
      return;
    case 0x12:  // EGA information, video addressing control
      if (!vga) return;
      if (regs.bl() == 0x10) {
        regs.set_bh(0);    // colour mode
        regs.set_bl(3);    // 256 KB
        regs.cx = 0x0009;  // feature bits 0, switch settings 9
      } else if (regs.bl() == 0x32) {
        regs.set_al(0x12);
      }
      return;
    case 0x1A:  // display combination
      if (display_ == DisplayClass::kCga || regs.al() != 0x00) return;
      // AL echoing the function number tells the caller that the function exists; on CGA AL stays
      // 0.
      regs.set_al(0x1A);
      regs.set_bl(vga ? 0x08 : 0x01);
      regs.set_bh(0);
      return;
    case 0x1C:  // state buffer size
      if (!vga || regs.al() != 0x00) return;
      regs.set_al(0x1C);
      // 13 blocks, that is 832 bytes.
      regs.bx = 0x000D;  // blocks of 64 bytes
      return;
    default:
      return;
  }
}
