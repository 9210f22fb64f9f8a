/*
 * Moves cells to and from video memory while keeping within the screen and, with snow checking on,
 * in step with the CGA retrace. Single-cell calls test the index before waiting, so a dropped
 * access costs no wait; WriteRun copies in one go when it can and otherwise goes through Write.
 */
#include "screen/video_access.h"

#include <algorithm>

namespace {

constexpr uint16_t kCgaStatusPort = 0x3DA;
constexpr uint8_t kHorizontalRetrace = 0x01;
constexpr uint8_t kVerticalRetrace = 0x08;
// A status register that never changes must not hang the program.
constexpr int kMaxStatusReads = 100000;

}  // namespace

void WaitForRetrace(Platform& platform) {
  int reads = 0;
  uint8_t status = platform.adapter().ReadPort(kCgaStatusPort);
  if (status & kVerticalRetrace) return;
  // Let a horizontal retrace already under way pass, then wait for the next one to begin.
  while ((status & kHorizontalRetrace) && ++reads < kMaxStatusReads) {
    status = platform.adapter().ReadPort(kCgaStatusPort);
    if (status & kVerticalRetrace) return;
  }
  // The count carries over from the loop above, so both waits share one limit.
  while (!(platform.adapter().ReadPort(kCgaStatusPort) & kHorizontalRetrace) &&
         ++reads < kMaxStatusReads) {
  }
}

VideoAccess::VideoAccess(Screen& screen)
    : platform_(screen.platform),
      memory_(screen.platform->adapter().VideoMemory()),
      cells_(kScreenColumns *
             std::min<int>(screen.display.ScreenRows, screen.platform->adapter().TextRows())),
      snow_check_(screen.display.SnowCheck) {}

void VideoAccess::Write(int index, Cell cell) {
  if (!Inside(index)) return;
  Sync();
  memory_[index] = cell;
}

void VideoAccess::WriteRun(int index, const Cell* cells, int count) {
  // Comparing with cells_ - count avoids a sum that could overflow. On 2000 cells a run of 40 from
  // 1980 exceeds 1960, so Write stores its first 20 cells and drops the rest.
  if (snow_check_ || index < 0 || count < 0 || index > cells_ - count) {
    for (int i = 0; i < count; ++i) Write(index + i, cells[i]);
    return;
  }
  std::copy_n(cells, count, memory_ + index);
}

void VideoAccess::WriteChar(int index, uint8_t ch) {
  if (!Inside(index)) return;
  Sync();
  memory_[index].ch = ch;
}

void VideoAccess::WriteAttr(int index, uint8_t attr) {
  if (!Inside(index)) return;
  Sync();
  memory_[index].attr = attr;
}

Cell VideoAccess::Read(int index) {
  if (!Inside(index)) return Cell{};
  Sync();
  return memory_[index];
}
