// Single-cell access to video memory for the screen primitives: bounded by the screen, and
// synchronised with the CGA retrace when SnowCheck is set.
#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "screen/screen.h"

/// Waits, as the CGA needs, until video memory can be touched without snow.
void WaitForRetrace(Platform& platform);

/// The cells of one screen taken for one operation. Cells are numbered from 0, row after row;
/// an access outside the screen is dropped (a read gives a blank).
class VideoAccess {
 public:
  explicit VideoAccess(Screen& screen);

  /// The number of the cell at a 1-based column and row; runs past column 80 go on below.
  static int Index(int col, int row) { return (row - 1) * kScreenColumns + (col - 1); }

  void Write(int index, Cell cell);
  /// Write of count cells from index on, in one copy where no retrace is waited for.
  void WriteRun(int index, const Cell* cells, int count);
  void WriteChar(int index, uint8_t ch);
  void WriteAttr(int index, uint8_t attr);
  Cell Read(int index);

 private:
  bool Inside(int index) const { return index >= 0 && index < cells_; }
  void Sync() {
    if (snow_check_) WaitForRetrace(*platform_);
  }

  Platform* platform_;
  Cell* memory_;
  int cells_;
  bool snow_check_;
};
