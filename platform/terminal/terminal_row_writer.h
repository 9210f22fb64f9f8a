// Writes rows of video memory to the terminal: the changed cells in runs of one pen, with
// the shortest moves between them and only the pen changes they need; blank tails as an
// erase to end of line, runs of one cell as a repeat or an erase of characters.
#pragma once

#include <array>
#include <string>

#include "platform/terminal/terminal_cap_format.h"
#include "platform/terminal/terminal_caps.h"
#include "platform/terminal/terminal_look.h"
#include "platform/terminal/terminal_moves.h"

class RowWriter {
 public:
  /// Writes to *out and keeps *state up to date; everything given must outlive this.
  RowWriter(const TerminalCaps& caps, const CapFormat& format, const MovePlanner& moves,
            const TerminalLook& look, const RowTails& tails, ShownState* state, std::string* out);

  /// The terminal's size for what follows.
  void SetSize(int rows, int cols) {
    rows_ = rows;
    cols_ = cols;
  }
  /// Brings row r of the terminal up to line.
  void DrawRow(const Cell* line, int r);
  /// Sets the pen and the character set for the next glyphs.
  void SetPen(const Pen& pen, bool acs) {
    const ShownState& s = *state_;
    if (!(s.pen_known && s.acs_known && acs == s.acs && pen == s.pen)) ChangePen(pen, acs);
  }
  void MoveTo(int row, int col) {
    if (row != state_->cur_row || col != state_->cur_col) MoveCursor(row, col);
  }

 private:
  void ChangePen(const Pen& pen, bool acs);
  /// The bytes from the pen now to `pen`: a reset where an attribute goes off, then what
  /// is added; *acs_after the character set after them.
  std::string PenChange(const Pen& pen, bool acs, bool* acs_after) const;
  /// The whole set of attributes in one sgr, with the colours; empty where there is none.
  std::string WholePen(const Pen& pen, bool acs);
  void MoveCursor(int row, int col);
  /// The bytes of writing the cells of the row being drawn from `from` to `to` again, where
  /// they are known, shown as they are and in the pen, and fewer than `limit`; 0 otherwise.
  size_t OverSize(int row, int from, int to, size_t limit) const;
  /// Appends those cells' glyphs.
  void PutOver(int from, int to);
  /// Erases the blank tail from c on where that is shorter than drawing it; false otherwise.
  bool EraseTail(int r, int c);
  /// Writes a run of `run` cells like line[c] as a repeat or an erase where that is shorter;
  /// how many cells it wrote, 0 for none.
  int WriteRun(int r, int c, int run);
  /// Writes line[c] and the changed cells that follow it in its pen; the last cell written.
  int WriteSpan(int r, int c, int span_end, int run_limit, const uint8_t* to_draw);
  void Advance() {
    ++state_->cur_col;
    if (state_->cur_col >= cols_) state_->cur_row = state_->cur_col = -1;  // at the margin
  }
  void Took(int r, int c) {
    const size_t at = static_cast<size_t>(r) * kScreenColumns + static_cast<size_t>(c);
    state_->shown[at] = line_[c];
    state_->known[at] = 1;
  }
  bool Same(int r, int c) const {
    const size_t at = static_cast<size_t>(r) * kScreenColumns + static_cast<size_t>(c);
    return state_->known[at] && state_->shown[at] == line_[c];
  }

  const TerminalCaps& caps_;
  const CapFormat& format_;
  const MovePlanner& moves_;
  const TerminalLook& look_;
  const RowTails& tails_;
  ShownState* state_;
  std::string* out_;
  bool sgr0_resets_colours_ = false;
  bool sgr0_ends_acs_ = false;
  std::array<std::string, 32> sgr_;  // sgr by its attributes, made at its first use
  std::array<bool, 32> sgr_made_{};
  int rows_ = 0, cols_ = 0;
  // The video memory row being drawn, for writing cells again instead of moving over them.
  const Cell* line_ = nullptr;
  int line_row_ = -1;
};
