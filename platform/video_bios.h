// The emulated video adapter behind both platforms: a text mode's video memory, the cursor,
// the blink toggle and the BIOS answers that display detection reads.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/platform.h"

/// A rectangle of video memory that a BIOS scroll moved, for the terminal to pass on as a
/// scroll instead of a repaint. Rows and columns from 0, inclusive.
struct ScrollEvent {
  int top, left, bottom, right;
  int lines;  // 1 or more
  bool up;    // rows moved up (a row deleted at the top)
};

class VideoBios {
 public:
  /// The adapter of a display class, in its usual text mode (3, or 7 on monochrome), with
  /// the given rows.
  VideoBios(DisplayClass display, int rows);

  /// Interrupt 10h as listed in Platform::VideoBios.
  void Call(VideoRegs& regs);
  uint16_t EquipmentWord() const;
  void WritePort(uint16_t port, uint8_t value);
  uint8_t ReadPort(uint16_t port);

  /// A new text mode size: video memory is resized to 80 x rows and cleared.
  void SetRows(int rows);
  int rows() const { return rows_; }
  Cell* memory() { return memory_.data(); }
  const Cell* memory() const { return memory_.data(); }
  DisplayClass display() const { return display_; }
  uint8_t mode() const { return mode_; }
  /// Tests choose a mode such as 2 (80-column black and white text) directly.
  void set_mode(uint8_t mode) { mode_ = mode; }

  /// Attribute bit 7: blinking (true) or a bright background (false).
  bool blink() const { return blink_; }
  int cursor_col() const { return cursor_col_; }  // 0-based
  int cursor_row() const { return cursor_row_; }  // 0-based
  uint8_t cursor_start() const { return cursor_start_; }
  uint8_t cursor_end() const { return cursor_end_; }
  /// The shape (0, 0), or a start line with bit 5 set, hides the cursor.
  bool cursor_visible() const;

  /// Scrolls since the last call, oldest first; the list is emptied.
  std::vector<ScrollEvent> TakeScrolls();

 private:
  void SetMode(uint8_t al);  // text modes 3 and 7; bit 7 keeps video memory
  void ScrollWindow(const VideoRegs& regs);  // functions 06h and 07h

  DisplayClass display_;
  int rows_;
  std::vector<Cell> memory_;
  uint8_t mode_;
  bool blink_ = true;
  int cursor_col_ = 0, cursor_row_ = 0;
  uint8_t cursor_start_ = 6, cursor_end_ = 7;
  uint8_t cga_mode_register_ = 0x29;
  uint8_t status_toggle_ = 0;
  std::vector<ScrollEvent> scrolls_;
};

/// The part of a VideoAdapter that every implementation hands to its emulated video BIOS: video
/// memory, the BIOS calls and the ports. The implementation makes bios_ and presents it.
class BiosVideoAdapter : public VideoAdapter {
 public:
  Cell* VideoMemory() override { return bios_->memory(); }
  int TextRows() override { return bios_->rows(); }
  void VideoBios(VideoRegs& regs) override { bios_->Call(regs); }
  uint16_t EquipmentWord() override { return bios_->EquipmentWord(); }
  void WritePort(uint16_t port, uint8_t value) override { bios_->WritePort(port, value); }
  uint8_t ReadPort(uint16_t port) override { return bios_->ReadPort(port); }

 protected:
  std::unique_ptr<class VideoBios> bios_;
};

