// The presenter's terminal scrolls: by a scroll region or by deleting and inserting lines,
// whichever is shorter, with the rows scrolled in erased in the commonest blank they show.
#include <string.h>

#include <array>

#include "platform/terminal/terminal_present.h"

namespace {

constexpr int kCols = kScreenColumns;

}  // namespace

std::string Presenter::ScrollByRegion(const ScrollEvent& scroll) const {
  std::string out;
  const std::string& step = scroll.up ? caps_.ind : caps_.ri;
  if (caps_.csr.empty() || step.empty()) return out;
  // The region is kept set: the next scroll of the same rows (every Down of a page) is a
  // move and a line feed. Setting a region moves the cursor (home, on most terminals): an
  // absolute move follows.
  const int edge = scroll.up ? scroll.bottom : scroll.top;
  if (state_.region_known && state_.region_top == scroll.top &&
      state_.region_bottom == scroll.bottom) {
    moves_.Append(&out, moves_.Plan(Cursor(), edge, 0));
  } else {
    format_.Append(&out, caps_.csr, scroll.top, scroll.bottom);
    format_.Append(&out, caps_.cup, edge, 0);
  }
  const int n = scroll.lines;
  const std::string& steps = scroll.up ? caps_.indn : caps_.rin;
  const size_t by_steps = n > 1 ? format_.Size(steps, n) : 0;
  if (by_steps != 0 && by_steps < step.size() * static_cast<size_t>(n)) {
    format_.Append(&out, steps, n);
  } else {
    for (int i = 0; i < n; ++i) out += step;
  }
  return out;
}

std::string Presenter::ScrollByLines(const ScrollEvent& scroll, int* cursor_row) const {
  // Lines deleted at one edge of the rows and inserted at the other, which keeps the rows
  // below in place; on the whole screen as the region.
  std::string out;
  const bool region_full =
      state_.region_known && state_.region_top == 0 && state_.region_bottom == rows_ - 1;
  if ((caps_.dl.empty() && caps_.dl1.empty()) || (caps_.il.empty() && caps_.il1.empty()) ||
      (!region_full && caps_.csr.empty())) {
    return out;
  }
  const int n = scroll.lines;
  const bool at_bottom = scroll.bottom == rows_ - 1;
  // n lines at once, or one at a time where the terminal has no way to do n.
  auto lines = [&](const std::string& one, const std::string& many) {
    if (n == 1 && !one.empty()) {
      out += one;
    } else if (!many.empty()) {
      format_.Append(&out, many, n);
    } else {
      for (int i = 0; i < n; ++i) out += one;
    }
  };
  auto del = [&] { lines(caps_.dl1, caps_.dl); };
  auto ins = [&] { lines(caps_.il1, caps_.il); };
  CursorAt at = Cursor();
  if (!region_full) {
    format_.Append(&out, caps_.csr, 0, rows_ - 1);
    at.row = -1;  // setting the region moved the cursor
  }
  at.region_known = true;
  at.region_top = 0;
  at.region_bottom = rows_ - 1;
  // Each move goes to the start of a row; inserting and deleting lines leaves the cursor at
  // the start of its row (ECMA-48).
  auto move = [&](int row) {
    moves_.Append(&out, moves_.Plan(at, row, 0));
    at.row = row;
    at.col = 0;
  };
  const int low = scroll.bottom - n + 1;  // the first of the last n rows
  if (scroll.up) {
    move(scroll.top);
    del();
    if (!at_bottom) {
      move(low);
      ins();
    }
  } else if (at_bottom) {
    move(scroll.top);
    ins();
  } else {
    move(low);
    del();
    move(scroll.top);
    ins();
  }
  *cursor_row = at.row;
  return out;
}

int Presenter::CommonestBlank(const Cell* memory, int from_row, int to_row, bool pen_change) const {
  // The attributes that occur are taken in order from a set of them.
  std::array<int, 256> blanks{};
  std::array<uint64_t, 4> occur{};
  const Cell* end = memory + static_cast<ptrdiff_t>(to_row + 1) * kCols;
  for (const Cell* cell = memory + static_cast<ptrdiff_t>(from_row) * kCols; cell < end; ++cell) {
    if (!look_.IsBlank(*cell)) continue;
    ++blanks[cell->attr];
    occur[cell->attr >> 6] |= uint64_t{1} << (cell->attr & 63);
  }
  int most = 0, blank_attr = -1;
  for (int w = 0; w < 4; ++w) {
    for (uint64_t bits = occur[static_cast<size_t>(w)]; bits != 0; bits &= bits - 1) {
      const int a = w * 64 + __builtin_ctzll(bits);
      if (!TakesBlank(a, blanks[a], most, pen_change)) continue;
      most = blanks[a];
      blank_attr = a;
    }
  }
  return blank_attr;
}

bool Presenter::TakesBlank(int a, int count, int most, bool pen_change) const {
  const Pen& pen = look_.pens[a];
  if (count <= most || !look_.ErasesIn(pen)) return false;
  return pen_change || (state_.pen_known && pen == state_.pen);
}

bool Presenter::ApplyScroll(const ScrollEvent& scroll, int rows, const Cell* memory,
                            bool pen_change, size_t* pen_bytes) {
  if (scroll.left != 0 || scroll.right != kCols - 1 || scroll.top < 0 || scroll.bottom >= rows ||
      scroll.top > scroll.bottom || scroll.lines < 1) {
    return false;  // not whole rows of the screen: the changed cells are drawn instead
  }
  if (scroll.lines >= scroll.bottom - scroll.top + 1) return false;  // all drawn anew anyway
  const std::string by_region = ScrollByRegion(scroll);
  int lines_row = -1;
  const std::string by_lines = ScrollByLines(scroll, &lines_row);
  const bool use_region =
      !by_region.empty() && (by_lines.empty() || by_region.size() <= by_lines.size());
  const std::string& best = use_region ? by_region : by_lines;
  if (best.empty()) return false;  // no way to scroll: the changed cells are drawn instead

  // The rows scrolled in are erased in the pen's background. Where that shows the blanks
  // video memory has there, in the pen they are drawn with, they are drawn by the scroll.
  const int in_top = scroll.up ? scroll.bottom - scroll.lines + 1 : scroll.top;
  const int blank_attr = CommonestBlank(memory, in_top, in_top + scroll.lines - 1, pen_change);
  if (blank_attr >= 0) {
    const size_t before = out_.size();
    writer_.SetPen(look_.pens[blank_attr], state_.acs_known && state_.acs);
    if (pen_bytes != nullptr) *pen_bytes = out_.size() - before;
  } else if (cols_ > kCols && state_.pen.bg != -1) {
    // Beyond the 80 columns the erased cells stay: the pen is the terminal's own there.
    writer_.SetPen(Pen{}, state_.acs);
  }
  out_ += best;
  state_.region_known = true;
  state_.region_top = use_region ? scroll.top : 0;
  state_.region_bottom = use_region ? scroll.bottom : rows_ - 1;
  // A line feed or reverse one keeps the column.
  state_.cur_row = use_region ? (scroll.up ? scroll.bottom : scroll.top) : lines_row;
  state_.cur_col = 0;
  MoveShown(scroll, blank_attr);
  return true;
}

void Presenter::MoveShown(const ScrollEvent& scroll, int blank_attr) {
  auto at = [&](int r) { return static_cast<size_t>(r) * kCols; };
  const int n = scroll.lines;
  const int kept = scroll.bottom - scroll.top + 1 - n;
  const int from = scroll.up ? scroll.top + n : scroll.top;
  const int to = scroll.up ? scroll.top : scroll.top + n;
  memmove(state_.shown.data() + at(to), state_.shown.data() + at(from), at(kept) * sizeof(Cell));
  memmove(state_.known.data() + at(to), state_.known.data() + at(from), at(kept));
  const int in_top = scroll.up ? scroll.bottom - n + 1 : scroll.top;
  for (int r = in_top; r < in_top + n; ++r) {
    if (blank_attr >= 0) {
      std::fill_n(state_.shown.begin() + at(r), kCols, Cell{' ', static_cast<uint8_t>(blank_attr)});
      std::fill_n(state_.known.begin() + at(r), kCols, uint8_t{1});
    } else {
      std::fill_n(state_.known.begin() + at(r), kCols, uint8_t{0});
    }
  }
  state_.ForgetSameRows();
}
