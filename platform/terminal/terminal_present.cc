#include "platform/terminal/terminal_present.h"

#include <string.h>

#include <algorithm>
#include <array>

namespace {

constexpr int kCols = kScreenColumns;
// Another order of the rows is tried only for updates of this many rows or fewer (a Down,
// a bar): for a page the pen changes within the rows outweigh the one saved.
constexpr int kMaxReorderedRows = 4;

}  // namespace

Presenter::Presenter(const TerminalCaps& caps, const PresentTraits& traits)
    : caps_(caps),
      traits_(traits),
      format_(caps_),
      moves_(caps_, format_),
      writer_(caps_, format_, moves_, look_, tails_, &state_, &out_) {
  out_.reserve(8192);
  look_.has_el = !caps_.el.empty();
  BuildGlyphs(caps_, traits_.utf8, &look_);
  BuildPens(traits_, blink_, &look_);
}

void Presenter::Invalidate() {
  clear_ = true;
  state_.region_known = false;
  notice_shown_ = false;
  cursor_shown_ = -1;
  state_.Forget();
}

void Presenter::Restore(const Drawn& d) {
  out_.resize(std::min(out_.size(), d.out_size));
  state_ = d.state;
}

template <typename Draw>
void Presenter::KeepShorter(SecondWay* way, Draw draw) {
  const size_t start = way->before.out_size;
  way->first.assign(out_, start);
  Save(&way->after_first);
  Restore(way->before);
  draw();
  if (out_.size() - start > way->first.size()) {
    out_.resize(start);
    out_ += way->first;
    Restore(way->after_first);
  }
}

std::string_view Presenter::Present(VideoBios& bios, int rows, int cols) {
  out_.clear();
  std::vector<ScrollEvent> scrolls = bios.TakeScrolls();
  if (rows < kMinTerminalRows || cols < kMinTerminalColumns) {
    ShowNotice(rows, cols);
    return out_;
  }
  if (notice_shown_ || rows != rows_ || cols != cols_) {
    notice_shown_ = false;
    clear_ = true;
    rows_ = rows;
    cols_ = cols;
  }
  look_.bce = caps_.bce && cols_ == kCols;
  writer_.SetSize(rows_, cols_);
  if (bios.blink() != blink_) {
    blink_ = bios.blink();
    BuildPens(traits_, blink_, &look_);
    std::fill(state_.known.begin(), state_.known.end(), uint8_t{0});
  }
  const bool cleared = clear_;
  if (clear_) {
    Clear(bios);
    scrolls.clear();
  }
  const int shown_rows = std::min(bios.rows(), rows_);
  const Cell* memory = bios.memory();
  state_.same_rows.assign(static_cast<size_t>(shown_rows), int8_t{-1});
  tails_.Reset(memory, shown_rows, &look_);
  for (const ScrollEvent& scroll : scrolls) ApplyScroll(scroll, shown_rows, memory, false);
  for (int r = 0; r < shown_rows; ++r)
    state_.RowSame(r, memory + static_cast<ptrdiff_t>(r) * kCols);
  // Rows that the terminal shows elsewhere: a terminal scroll and the rest drawn, when that
  // is shorter than drawing them all.
  if (auto found = FindScroll(state_, memory, shown_rows, rows_, caps_, look_, tails_)) {
    PresentShift(*found, memory, shown_rows, cleared);
  } else {
    DrawChanges(memory, shown_rows, cleared);
  }
  PlaceCursor(bios, shown_rows);
  return out_;
}

void Presenter::Clear(const VideoBios& bios) {
  state_.shown.assign(static_cast<size_t>(kCols) * rows_, Cell{});
  state_.known.assign(state_.shown.size(), 0);
  state_.Forget();
  // Where clearing fills the screen with the pen's background and the screen is the
  // terminal's width, the screen is cleared in the commonest blank of video memory: the
  // blanks of that attribute are then drawn already.
  int blank_attr = -1;
  if (look_.bce && bios.rows() == rows_) {
    std::array<int, 256> blanks{};
    const Cell* cells = bios.memory();
    for (size_t i = 0; i < state_.shown.size(); ++i) {
      if (cells[i].ch == ' ') ++blanks[cells[i].attr];
    }
    blank_attr = static_cast<int>(std::max_element(blanks.begin(), blanks.end()) - blanks.begin());
    if (blanks[blank_attr] == 0 || !look_.Erases(look_.pens[blank_attr])) blank_attr = -1;
  }
  // The line-drawing set as well: a child program may have changed it.
  out_ += caps_.enacs;
  // The whole screen as the scroll region; the terminal as the viewer found it has that.
  const bool full =
      state_.region_known && state_.region_top == 0 && state_.region_bottom == rows_ - 1;
  if (!full && !first_clear_) format_.Append(&out_, caps_.csr, 0, rows_ - 1);
  first_clear_ = false;
  state_.region_known = true;
  state_.region_top = 0;
  state_.region_bottom = rows_ - 1;
  writer_.SetPen(blank_attr >= 0 ? look_.pens[blank_attr] : Pen{}, false);
  out_ += caps_.clear;
  if (blank_attr >= 0) {
    std::fill(state_.shown.begin(), state_.shown.end(),
              Cell{' ', static_cast<uint8_t>(blank_attr)});
    std::fill(state_.known.begin(), state_.known.end(), uint8_t{1});
  }
  state_.cur_row = state_.cur_col = 0;
  clear_ = false;
}

void Presenter::ShowNotice(int rows, int cols) {
  if (notice_shown_ && rows == rows_ && cols == cols_) return;
  rows_ = rows;
  cols_ = cols;
  state_.Forget();
  clear_ = false;
  notice_shown_ = true;
  writer_.SetPen(Pen{}, false);
  out_ += caps_.clear;
  std::string_view rest = kEnlargeNotice;
  const int width = std::max(cols, 1);
  for (int row = 0; !rest.empty() && row < rows; ++row) {
    size_t take = std::min(rest.size(), static_cast<size_t>(width));
    if (take < rest.size()) {
      const size_t space = rest.rfind(' ', take);
      if (space != std::string_view::npos && space > 0) take = space;
    }
    format_.Append(&out_, caps_.cup, row, 0);
    out_ += rest.substr(0, take);
    rest.remove_prefix(take);
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  }
  if (cursor_shown_ != 0) out_ += caps_.civis;
  cursor_shown_ = 0;
  state_.cur_row = state_.cur_col = -1;
  // Everything is drawn anew once the window is large enough.
  std::fill(state_.known.begin(), state_.known.end(), uint8_t{0});
}

void Presenter::PresentShift(const FoundScroll& found, const Cell* memory, int rows, bool cleared) {
  const ScrollEvent& shift = found.scroll;
  Save(&shift_way_.before);
  // Rows outside the scroll whose first change is in the pen as it stands go first (the
  // bottom bar, when a bar was drawn last): the pen then changes once for the erase.
  bool drawn_first = false;
  for (int r = 0; r < rows; ++r) {
    if ((r < shift.top || r > shift.bottom) && StartsInPen(memory, r)) {
      writer_.DrawRow(memory + static_cast<ptrdiff_t>(r) * kCols, r);
      drawn_first = true;
    }
  }
  const size_t scroll_start = out_.size();
  size_t pen_bytes = 0;
  if (!ApplyScroll(shift, rows, memory, true, &pen_bytes)) {
    DrawChanges(memory, rows, cleared);
    return;
  }
  // Where the bytes the scroll saves certainly outweigh it and what it costs the rows it
  // brings in, it is taken; otherwise both ways are drawn and the shorter kept. The pen set
  // for the erase may have to be changed again for the first cell drawn; the cursor is
  // elsewhere for the first move (and for the rows drawn first); a scroll region left set
  // makes the moves across its margins absolute ones.
  const std::optional<int> loss =
      ShiftLoss(shift_way_.before.state, state_, shift, memory, caps_, look_, tails_);
  const long scroll_bytes = static_cast<long>(out_.size() - scroll_start + pen_bytes);
  const bool region_full = state_.region_top == 0 && state_.region_bottom == rows_ - 1;
  const long moves = static_cast<long>(format_.Size(caps_.cup, rows_ - 1, kCols - 1)) *
                     ((region_full ? 1 : 3) + (drawn_first ? 2 : 0));
  const bool certain = loss && found.saved - scroll_bytes - *loss - moves > 0;
  DrawChanges(memory, rows, cleared);
  if (!certain) KeepShorter(&shift_way_, [&] { DrawChanges(memory, rows, cleared); });
}

void Presenter::DrawChanges(const Cell* memory, int rows, bool cleared) {
  // Rows in order; or a row whose first change is in the pen as it stands first, when that
  // is shorter: a key that changes the body and a bar may then switch the pen once, not
  // twice. On a screen drawn from clear, the rows from that one on and then those above it:
  // the body in the pen of the clear, then both bars in theirs.
  const int first = FirstRowInPen(memory, rows);
  int first_changed = -1, changed = 0;
  for (int r = 0; r < rows; ++r) {
    if (state_.RowSame(r, memory + static_cast<ptrdiff_t>(r) * kCols)) continue;
    if (first_changed < 0) first_changed = r;
    ++changed;
  }
  const bool rotate = changed > kMaxReorderedRows;
  if (first <= 0 || first == first_changed || (rotate && !cleared)) {
    DrawRows(memory, rows, -1, false);
    return;
  }
  Save(&order_way_.before);
  DrawRows(memory, rows, -1, false);
  KeepShorter(&order_way_, [&] { DrawRows(memory, rows, first, rotate); });
}

void Presenter::DrawRows(const Cell* memory, int rows, int first, bool rotate) {
  auto draw = [&](int r) { writer_.DrawRow(memory + static_cast<ptrdiff_t>(r) * kCols, r); };
  if (rotate) {
    for (int i = 0; i < rows; ++i) draw((first + i) % rows);
    return;
  }
  if (first >= 0) draw(first);
  for (int r = 0; r < rows; ++r) {
    if (r != first) draw(r);
  }
}

int Presenter::FirstRowInPen(const Cell* memory, int rows) {
  for (int r = 0; r < rows; ++r) {
    if (StartsInPen(memory, r)) return r;
  }
  return -1;
}

bool Presenter::StartsInPen(const Cell* memory, int r) {
  if (!state_.pen_known) return false;
  const Cell* line = memory + static_cast<ptrdiff_t>(r) * kCols;
  if (state_.RowSame(r, line)) return false;
  const size_t at = static_cast<size_t>(r) * kCols;
  for (int c = 0; c < kCols; ++c) {
    if (state_.known[at + c] && state_.shown[at + c] == line[c]) continue;
    return look_.pens[line[c].attr] == state_.pen;
  }
  return false;
}

void Presenter::PlaceCursor(const VideoBios& bios, int rows) {
  const bool visible =
      bios.cursor_visible() && bios.cursor_row() < rows && bios.cursor_col() < kCols;
  if (visible) {
    writer_.MoveTo(bios.cursor_row(), bios.cursor_col());
    if (cursor_shown_ != 1) out_ += caps_.cnorm;
    cursor_shown_ = 1;
  } else {
    if (cursor_shown_ != 0) out_ += caps_.civis;
    cursor_shown_ = 0;
  }
}
