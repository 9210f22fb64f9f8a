#include "platform/terminal/terminal_present.h"

#include <string.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <tuple>

#include "platform/terminal/terminal_glyphs.h"

namespace {

constexpr int kCols = kScreenColumns;
static_assert(sizeof(Cell) == 2, "rows of cells are compared as bytes");
// A cell as a 16-bit word, and the bits of its character there (cells compared as words
// let the compiler compare a row 8 cells at a time).
uint16_t Word(const Cell& cell) {
  uint16_t word;
  memcpy(&word, &cell, sizeof word);
  return word;
}
constexpr uint16_t kCharBits = std::bit_cast<uint16_t>(Cell{0xFF, 0});
constexpr uint16_t kSpaceChar = std::bit_cast<uint16_t>(Cell{' ', 0});
// Another order of the rows is tried only for updates of this many rows or fewer (a Down,
// a bar): for a page the pen changes within the rows outweigh the one saved.
constexpr int kMaxReorderedRows = 4;
// Runs of one cell shorter than this are written as they are: a repeat or an erase costs
// about as much.
constexpr int kMinRun = 5;
// Rows that the terminal shows elsewhere are looked for when at least this many changed.
constexpr int kMinShiftedRows = 3;
// A block of rows drawn anew is erased by a scroll when the estimate of what that saves
// (about two bytes a changed blank tail) is above this.
constexpr int kMinErasedTails = 16;

// A stand-in for a line-drawing character the terminal cannot draw.
char PlainLineGraphic(char name) {
  switch (name) {
    case 'q':
      return '-';
    case 'x':
      return '|';
    case 'a':
      return ':';
    case '0':
      return '#';
    default:
      return '+';  // corners, tees and the cross
  }
}

// An SGR 0 resets the colours as well (ECMA-48): a terminal whose attribute reset is one
// takes no separate colour reset after it.
bool ResetsColours(std::string_view s) {
  return s.find("\033[m") != std::string_view::npos ||
         s.find("\033[0m") != std::string_view::npos ||
         s.find("\033[0;") != std::string_view::npos;
}

void AppendUtf8(char32_t c, char* out, uint8_t* size) {
  if (c < 0x80) {
    out[0] = static_cast<char>(c);
    *size = 1;
  } else if (c < 0x800) {
    out[0] = static_cast<char>(0xC0 | (c >> 6));
    out[1] = static_cast<char>(0x80 | (c & 0x3F));
    *size = 2;
  } else if (c < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (c >> 12));
    out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (c & 0x3F));
    *size = 3;
  } else {
    out[0] = static_cast<char>(0xF0 | (c >> 18));
    out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (c & 0x3F));
    *size = 4;
  }
}

// Flags of the cells of a row, one byte a cell, with a set byte past the last as a stop
// and room to read 8 bytes from any cell.
using RowFlags = std::array<uint8_t, kCols + 8>;

// The first cell from k on whose flag is set; kCols when none is.
int NextSet(const RowFlags& flags, int k) {
  for (uint64_t word;; k += 8) {
    memcpy(&word, flags.data() + k, sizeof word);
    if (word != 0) return k + __builtin_ctzll(word) / 8;
  }
}

// The first and the last cell of a row whose flag (0 or 1) is not set; -1 for none.
int FirstUnset(const RowFlags& flags) {
  const void* unset = memchr(flags.data(), 0, kCols);
  if (unset == nullptr) return -1;
  return static_cast<int>(static_cast<const uint8_t*>(unset) - flags.data());
}

int LastUnset(const RowFlags& flags) {
  static_assert(kCols % 8 == 0);
  for (int k = kCols - 8; k >= 0; k -= 8) {
    uint64_t word;
    memcpy(&word, flags.data() + k, sizeof word);
    const uint64_t unset = word ^ uint64_t{0x0101010101010101};
    if (unset != 0) return k + (63 - __builtin_clzll(unset)) / 8;
  }
  return -1;
}

void Shorter(std::string* best, const std::string& candidate) {
  if (!candidate.empty() && (best->empty() || candidate.size() < best->size())) {
    *best = candidate;
  }
}

}  // namespace

Presenter::Presenter(const TerminalCaps& caps, const PresentTraits& traits)
    : caps_(caps), traits_(traits) {
  sgr0_resets_colours_ = ResetsColours(caps_.sgr0);
  sgr0_ends_acs_ = !caps_.rmacs.empty() && caps_.sgr0.find(caps_.rmacs) != std::string::npos;
  out_.reserve(8192);
  BuildGlyphs();
  BuildPens(blink_);
}

void Presenter::BuildGlyphs() {
  for (int b = 0; b < 256; ++b) {
    Glyph& g = glyphs_[b];
    OutputGlyph glyph = GlyphFor(static_cast<uint8_t>(b), traits_.utf8);
    g.acs = false;
    if (glyph.line_graphics) {
      char name = static_cast<char>(glyph.ch);
      char drawn = caps_.acs[static_cast<unsigned char>(name) & 0x7F];
      if (drawn != 0 && !caps_.smacs.empty()) {
        g.bytes[0] = drawn;
        g.acs = true;
      } else {
        g.bytes[0] = PlainLineGraphic(name);
      }
      g.size = 1;
    } else {
      AppendUtf8(glyph.ch, g.bytes, &g.size);
    }
  }
}

void Presenter::BuildPens(bool blink) {
  for (int a = 0; a < 256; ++a) {
    CursesStyle s = CursesStyleFor(static_cast<uint8_t>(a), blink, traits_.display, traits_.pairs);
    Pen p;
    if (!s.blank) {
      if (s.pair != 0) {
        p.fg = s.fg;
        p.bg = s.bg;
      }
      p.bold = s.bold;
      p.underline = s.underline;
      p.reverse = s.reverse;
      p.blink = s.blink;
    }
    pens_[a] = p;
    blank_[a] = s.blank;
  }
  // Attribute bytes of one pen share a class (the first byte with that pen), so that rows
  // compare pens by a byte. Found by sorting the bytes by their pens (the pens are many:
  // comparing each with those before it would take 32,000 comparisons).
  auto key = [&](int a) {
    const Pen& p = pens_[a];
    return std::make_tuple(p.fg, p.bg, p.bold, p.underline, p.reverse, p.blink, a);
  };
  std::array<uint8_t, 256> order;
  for (int a = 0; a < 256; ++a) order[a] = static_cast<uint8_t>(a);
  std::sort(order.begin(), order.end(), [&](uint8_t x, uint8_t y) { return key(x) < key(y); });
  for (size_t i = 0; i < order.size(); ++i) {
    const uint8_t a = order[i];
    const bool same_as_before = i > 0 && pens_[order[i - 1]] == pens_[a];
    pen_class_[a] = same_as_before ? pen_class_[order[i - 1]] : a;
  }
}

void Presenter::Invalidate() {
  clear_ = true;
  region_known_ = false;
  notice_shown_ = false;
  cursor_shown_ = -1;
  Forget();
}

void Presenter::Forget() {
  std::fill(known_.begin(), known_.end(), false);
  ForgetSameRows();
  cur_row_ = cur_col_ = -1;
  pen_known_ = false;
  acs_known_ = false;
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
  if (bios.blink() != blink_) {
    blink_ = bios.blink();
    BuildPens(blink_);
    std::fill(known_.begin(), known_.end(), false);
  }
  const bool cleared = clear_;
  if (clear_) {
    shown_.assign(static_cast<size_t>(kCols) * rows_, Cell{});
    known_.assign(shown_.size(), false);
    Forget();
    // Where clearing fills the screen with the pen's background and the screen is the
    // terminal's width, the screen is cleared in the commonest blank of video memory: the
    // blanks of that attribute are then drawn already.
    int blank_attr = -1;
    if (caps_.bce && cols_ == kCols && bios.rows() == rows_) {
      std::array<int, 256> blanks{};
      const Cell* cells = bios.memory();
      for (size_t i = 0; i < shown_.size(); ++i) {
        if (cells[i].ch == ' ') ++blanks[cells[i].attr];
      }
      blank_attr = static_cast<int>(std::max_element(blanks.begin(), blanks.end()) - blanks.begin());
      if (blanks[blank_attr] == 0 || !Erases(pens_[blank_attr])) blank_attr = -1;
    }
    // The line-drawing set as well: a child program may have changed it.
    Put(caps_.enacs);
    // The whole screen as the scroll region; the terminal as the viewer found it has that.
    const bool full = region_known_ && region_top_ == 0 && region_bottom_ == rows_ - 1;
    if (!full && !first_clear_) Put(Parm(caps_.csr, 0, rows_ - 1));
    first_clear_ = false;
    region_known_ = true;
    region_top_ = 0;
    region_bottom_ = rows_ - 1;
    SetPen(blank_attr >= 0 ? pens_[blank_attr] : Pen{}, false);
    Put(caps_.clear);
    if (blank_attr >= 0) {
      std::fill(shown_.begin(), shown_.end(), Cell{' ', static_cast<uint8_t>(blank_attr)});
      std::fill(known_.begin(), known_.end(), true);
    }
    cur_row_ = cur_col_ = 0;
    clear_ = false;
    scrolls.clear();
  }
  int shown_rows = std::min(bios.rows(), rows_);
  const Cell* memory = bios.memory();
  memory_ = memory;
  tails_.assign(static_cast<size_t>(shown_rows), kTailUnknown);
  same_rows_.assign(static_cast<size_t>(shown_rows), kSameUnknown);
  for (const ScrollEvent& scroll : scrolls) ApplyScroll(scroll, shown_rows, memory, false);
  // Rows that the terminal shows elsewhere (a page turned by less than a page, a program
  // that redraws instead of scrolling): a terminal scroll and the rest drawn, when that is
  // shorter than drawing them all. Where the bytes the scroll saves certainly outweigh it
  // and what it costs the rows it brings in, it is taken; otherwise both ways are drawn and
  // the shorter kept.
  ScrollEvent shift{};
  int saved = 0;
  if (!FindShift(memory, shown_rows, &shift, &saved)) {
    DrawChanges(memory, shown_rows, cleared);
  } else {
    Drawn& before = shift_before_;
    Save(&before);
    // Rows outside the scroll whose first change is in the pen as it stands go first (the
    // bottom bar, when a bar was drawn last): the pen then changes once for the erase.
    bool drawn_first = false;
    for (int r = 0; r < shown_rows; ++r) {
      if ((r < shift.top || r > shift.bottom) && StartsInPen(memory, r)) {
        DrawRow(memory + static_cast<ptrdiff_t>(r) * kCols, r);
        drawn_first = true;
      }
    }
    const size_t scroll_start = out_.size();
    size_t pen_bytes = 0;
    if (!ApplyScroll(shift, shown_rows, memory, true, &pen_bytes)) {
      DrawChanges(memory, shown_rows, cleared);
    } else {
      // The pen set for the erase may have to be changed again for the first cell drawn;
      // the cursor is elsewhere for the first move (and for the rows drawn first); a scroll
      // region left set makes the moves across its margins absolute ones.
      int loss = 0;
      bool loss_known = ShiftLoss(before, shift, memory, &loss);
      long scroll_bytes = static_cast<long>(out_.size() - scroll_start + pen_bytes);
      const bool region_full = region_top_ == 0 && region_bottom_ == rows_ - 1;
      long moves = static_cast<long>(ParmSize(caps_.cup, rows_ - 1, kCols - 1)) *
                   ((region_full ? 1 : 3) + (drawn_first ? 2 : 0));
      bool certain = loss_known && saved - scroll_bytes - loss - moves > 0;
      DrawChanges(memory, shown_rows, cleared);
      if (!certain) {
        std::string& scrolled = shift_out_;
        scrolled.assign(out_, before.out_size);
        Drawn& after_scrolled = shift_after_;
        Save(&after_scrolled);
        Restore(before);
        DrawChanges(memory, shown_rows, cleared);
        if (out_.size() - before.out_size > scrolled.size()) {
          out_.resize(before.out_size);
          out_ += scrolled;
          Restore(after_scrolled);
        }
      }
    }
  }
  PlaceCursor(bios, shown_rows);
  return out_;
}

void Presenter::DrawChanges(const Cell* memory, int rows, bool cleared) {
  // Rows in order; or a row whose first change is in the pen as it stands first, when that
  // is shorter: a key that changes the body and a bar may then switch the pen once, not
  // twice. On a screen drawn from clear, the rows from that one on and then those above it:
  // the body in the pen of the clear, then both bars in theirs.
  int first = FirstRowInPen(memory, rows);
  if (first <= 0 || first == FirstChangedRow(memory, rows)) {
    DrawRows(memory, rows, -1, false);
    return;
  }
  bool rotate = ChangedRows(memory, rows) > kMaxReorderedRows;
  if (rotate && !cleared) {
    DrawRows(memory, rows, -1, false);
    return;
  }
  // Drawing changes only the rows with changes: those are what is kept of what is shown.
  std::vector<int>& changed = order_rows_;
  changed.clear();
  for (int r = 0; r < rows; ++r) {
    if (!RowSame(r, memory + static_cast<ptrdiff_t>(r) * kCols)) changed.push_back(r);
  }
  Drawn& before = order_before_;
  Save(&before, &changed);
  DrawRows(memory, rows, -1, false);
  std::string& in_order = order_out_;
  in_order.assign(out_, before.out_size);
  Drawn& after_in_order = order_after_;
  Save(&after_in_order, &changed);
  Restore(before);
  DrawRows(memory, rows, first, rotate);
  if (out_.size() - before.out_size > in_order.size()) {
    out_.resize(before.out_size);
    out_ += in_order;
    Restore(after_in_order);
  }
}

void Presenter::ShowNotice(int rows, int cols) {
  if (notice_shown_ && rows == rows_ && cols == cols_) return;
  rows_ = rows;
  cols_ = cols;
  Forget();
  clear_ = false;
  notice_shown_ = true;
  SetPen(Pen{}, false);
  Put(caps_.clear);
  std::string_view rest = kEnlargeNotice;
  int width = std::max(cols, 1);
  for (int row = 0; !rest.empty() && row < rows; ++row) {
    size_t take = std::min(rest.size(), static_cast<size_t>(width));
    if (take < rest.size()) {
      size_t space = rest.rfind(' ', take);
      if (space != std::string_view::npos && space > 0) take = space;
    }
    AppendParm(&out_, caps_.cup, row, 0);
    Put(rest.substr(0, take));
    rest.remove_prefix(take);
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  }
  if (cursor_shown_ != 0) Put(caps_.civis);
  cursor_shown_ = 0;
  cur_row_ = cur_col_ = -1;
  // Everything is drawn anew once the window is large enough.
  known_.assign(known_.size(), false);
}

bool Presenter::ApplyScroll(const ScrollEvent& scroll, int rows, const Cell* memory,
                            bool pen_change, size_t* pen_bytes) {
  if (scroll.left != 0 || scroll.right != kCols - 1 || scroll.top < 0 || scroll.bottom >= rows ||
      scroll.top > scroll.bottom || scroll.lines < 1) {
    return false;  // not whole rows of the screen: the changed cells are drawn instead
  }
  int height = scroll.bottom - scroll.top + 1;
  int n = scroll.lines;
  if (n >= height) return false;  // every row is drawn anew anyway
  bool at_bottom = scroll.bottom == rows_ - 1;

  // A scroll region over the rows, scrolled at its edge. The region is kept set: the next
  // scroll of the same rows (every Down of a page) is a move and a line feed.
  const bool region_set = region_known_ && region_top_ == scroll.top &&
                          region_bottom_ == scroll.bottom;
  const bool region_full = region_known_ && region_top_ == 0 && region_bottom_ == rows_ - 1;
  const int edge = scroll.up ? scroll.bottom : scroll.top;
  // Both ways are written into strings kept from one scroll to the next, and the shorter
  // goes out.
  std::string& by_region = region_way_;
  by_region.clear();
  const std::string& step = scroll.up ? caps_.ind : caps_.ri;
  if (!caps_.csr.empty() && !step.empty()) {
    // Setting a region moves the cursor (home, on most terminals): an absolute move follows.
    if (region_set) {
      AppendMove(&by_region, edge, 0);
    } else {
      AppendParm(&by_region, caps_.csr, scroll.top, scroll.bottom);
      AppendParm(&by_region, caps_.cup, edge, 0);
    }
    const std::string& steps = scroll.up ? caps_.indn : caps_.rin;
    const size_t by_steps = n > 1 ? ParmSize(steps, n) : 0;
    if (by_steps != 0 && by_steps < step.size() * static_cast<size_t>(n)) {
      AppendParm(&by_region, steps, n);
    } else {
      for (int i = 0; i < n; ++i) by_region += step;
    }
  }
  // Lines deleted at one edge of the rows and inserted at the other, which keeps the rows
  // below in place; on the whole screen as the region.
  std::string& by_lines = lines_way_;
  by_lines.clear();
  int lines_row = scroll.up && !at_bottom ? scroll.bottom - n + 1 : scroll.top;  // ends there
  // n lines at once, or one at a time where the terminal has no way to do n.
  auto lines = [&](const std::string& one, const std::string& many) {
    if (n == 1 && !one.empty()) {
      by_lines += one;
    } else if (!many.empty()) {
      AppendParm(&by_lines, many, n);
    } else {
      for (int i = 0; i < n; ++i) by_lines += one;
    }
  };
  auto del = [&] { lines(caps_.dl1, caps_.dl); };
  auto ins = [&] { lines(caps_.il1, caps_.il); };
  if ((!caps_.dl.empty() || !caps_.dl1.empty()) && (!caps_.il.empty() || !caps_.il1.empty()) &&
      (region_full || !caps_.csr.empty())) {
    if (!region_full) AppendParm(&by_lines, caps_.csr, 0, rows_ - 1);
    auto first_move = [&](int row) {
      if (region_full)
        AppendMove(&by_lines, row, 0);
      else
        AppendParm(&by_lines, caps_.cup, row, 0);
    };
    // From the start of one row to the start of another, on the whole screen: the first
    // of the shortest of these.
    auto then_move = [&](int from, int to) {
      const int k = to - from;
      const std::string* repeated = k > 0 ? &caps_.cud1 : &caps_.cuu1;
      const int times = k > 0 ? k : -k;
      const size_t sizes[] = {
          ParmSize(caps_.cup, to, 0),
          times <= 4 ? repeated->size() * static_cast<size_t>(times) : 0,
          k != 0 ? ParmSize(k > 0 ? caps_.cud : caps_.cuu, times) : 0,
          ParmSize(caps_.vpa, to),
      };
      int best = -1;
      for (int i = 0; i < 4; ++i) {
        if (sizes[i] != 0 && (best < 0 || sizes[i] < sizes[best])) best = i;
      }
      if (best == 0) AppendParm(&by_lines, caps_.cup, to, 0);
      if (best == 1)
        for (int i = 0; i < times; ++i) by_lines += *repeated;
      if (best == 2) AppendParm(&by_lines, k > 0 ? caps_.cud : caps_.cuu, times);
      if (best == 3) AppendParm(&by_lines, caps_.vpa, to);
    };
    if (scroll.up) {
      first_move(scroll.top);
      del();
      if (!at_bottom) {
        then_move(scroll.top, scroll.bottom - n + 1);
        ins();
      }
    } else if (at_bottom) {
      first_move(scroll.top);
      ins();
    } else {
      first_move(scroll.bottom - n + 1);
      del();
      then_move(scroll.bottom - n + 1, scroll.top);
      ins();
    }
  }
  const bool use_region =
      !by_region.empty() && (by_lines.empty() || by_region.size() <= by_lines.size());
  const std::string& best = use_region ? by_region : by_lines;
  if (best.empty()) return false;  // no way to scroll: the changed cells are drawn instead

  // The rows scrolled in are erased in the pen's background. Where that shows the blanks
  // video memory has there, in the pen they are drawn with, they are drawn by the scroll.
  const int in_top = scroll.up ? scroll.bottom - n + 1 : scroll.top;
  const int in_bottom = in_top + n - 1;
  int blank_attr = -1;
  {
    // Counted a cell at a time before a row's blank tail and a run of equal cells at a time
    // in it (often most of the row); the attributes that occur are taken in order.
    std::array<uint16_t, 256> blanks{};
    std::array<uint64_t, 4> occur{};
    auto count = [&](uint8_t attr, int cells) {
      blanks[attr] = static_cast<uint16_t>(blanks[attr] + cells);
      occur[attr >> 6] |= uint64_t{1} << (attr & 63);
    };
    for (int r = in_top; r <= in_bottom; ++r) {
      const Cell* line = memory + static_cast<ptrdiff_t>(r) * kCols;
      const int tail = BlankTail(r);
      for (int c = 0; c < tail; ++c) {
        if (line[c].ch == ' ' || blank_[line[c].attr]) count(line[c].attr, 1);
      }
      for (int c = tail; c < kCols;) {
        const uint16_t word = Word(line[c]);
        const uint64_t four = word * uint64_t{0x0001000100010001};
        int run = 1;
        for (uint64_t next; c + run + 4 <= kCols; run += 4) {
          memcpy(&next, line + c + run, sizeof next);
          if (next != four) break;
        }
        while (c + run < kCols && Word(line[c + run]) == word) ++run;
        count(line[c].attr, run);
        c += run;
      }
    }
    int most = 0;
    for (int w = 0; w < 4; ++w) {
      for (uint64_t bits = occur[static_cast<size_t>(w)]; bits != 0; bits &= bits - 1) {
        const int a = w * 64 + __builtin_ctzll(bits);
        const Pen& pen = pens_[a];
        if (blanks[a] <= most || !ErasesIn(pen)) continue;
        if (!pen_change && !(pen_known_ && pen == pen_)) continue;
        most = blanks[a];
        blank_attr = a;
      }
    }
  }
  if (blank_attr >= 0) {
    size_t before = out_.size();
    SetPen(pens_[blank_attr], acs_known_ && acs_);
    if (pen_bytes != nullptr) *pen_bytes = out_.size() - before;
  } else if (cols_ > kCols && pen_.bg != -1) {
    // Beyond the 80 columns the erased cells stay: the pen is the terminal's own there.
    SetPen(Pen{}, acs_);
  }
  Put(best);
  region_known_ = true;
  if (use_region) {
    region_top_ = scroll.top;
    region_bottom_ = scroll.bottom;
    cur_row_ = edge;  // a line feed or reverse one keeps the column
  } else {
    region_top_ = 0;
    region_bottom_ = rows_ - 1;
    // Inserting and deleting lines leaves the cursor at the start of its row (ECMA-48).
    cur_row_ = lines_row;
  }
  cur_col_ = 0;

  // What was shown moves with the rows; the rows scrolled in are not what memory holds.
  auto at = [&](int r) { return static_cast<size_t>(r) * kCols; };
  auto forget_row = [&](int r) {
    if (blank_attr >= 0) {
      std::fill_n(shown_.begin() + at(r), kCols, Cell{' ', static_cast<uint8_t>(blank_attr)});
      std::fill_n(known_.begin() + at(r), kCols, true);
    } else {
      std::fill_n(known_.begin() + at(r), kCols, false);
    }
  };
  ForgetSameRows();
  const int kept = height - n;
  const int from = scroll.up ? scroll.top + n : scroll.top;
  const int to = scroll.up ? scroll.top : scroll.top + n;
  memmove(shown_.data() + at(to), shown_.data() + at(from), at(kept) * sizeof(Cell));
  memmove(known_.data() + at(to), known_.data() + at(from), at(kept));
  for (int r = in_top; r <= in_bottom; ++r) forget_row(r);
  return true;
}

int Presenter::TailOf(const Cell* line) const {
  const Cell last = line[kCols - 1];
  const uint8_t last_class = pen_class_[last.attr];
  if (!(last.ch == ' ' || blank_[last.attr]) || !Erases(pens_[last_class])) return kCols;
  // Cells the same as the last, four at a time (a short line's tail is most of its row).
  const uint64_t four = Word(last) * uint64_t{0x0001000100010001};
  int tail = kCols;
  for (uint64_t word; tail >= 4; tail -= 4) {
    memcpy(&word, line + tail - 4, sizeof word);
    if (word != four) break;
  }
  while (tail > 0 && (line[tail - 1].ch == ' ' || blank_[line[tail - 1].attr]) &&
         pen_class_[line[tail - 1].attr] == last_class) {
    --tail;
  }
  return tail;
}

bool Presenter::ShiftLoss(const Drawn& before, const ScrollEvent& shift, const Cell* memory,
                          int* net) const {
  // A pen change of the longest kind: a reset and both colours of 256.
  constexpr int kPenChange = 30;
  const int in_top = shift.up ? shift.bottom - shift.lines + 1 : shift.top;
  int loss = 0;
  for (int r = in_top; r < in_top + shift.lines; ++r) {
    const size_t at = static_cast<size_t>(r) * kCols;
    const Cell* line = memory + at;
    // Each cell as it was and as it is: shown as memory has it.
    const Cell* was_shown = before.shown.data() + at;
    const uint8_t* was_known = before.known.data() + at;
    const Cell* now_shown = shown_.data() + at;
    const uint8_t* now_known = known_.data() + at;
    if (memchr(now_known, 0, kCols) != nullptr) return false;
    // Cells compared as 16-bit words, in loops without branches: shown as memory has it
    // before the scroll, after it, and drawn before but to be drawn now.
    RowFlags was{}, is{}, redrawn{};
    for (int c = 0; c < kCols; ++c) {
      const uint16_t cell = Word(line[c]);
      is[c] = Word(now_shown[c]) == cell;
      was[c] = static_cast<uint8_t>((was_known[c] != 0) & (Word(was_shown[c]) == cell));
      redrawn[c] = static_cast<uint8_t>(was[c] & (is[c] ^ 1));
    }
    redrawn[kCols] = 1;
    // The span of cells that had changes.
    const int first = FirstUnset(was);
    const int last = first < 0 ? -1 : LastUnset(was);
    // A changed blank tail that the scroll erased takes no erase to end of line now.
    const int tail = BlankTail(r);
    int tail_changed = 0, tail_not_drawn = 0;
    for (int c = 0; c < kCols; ++c) {
      const int in_tail = c >= tail;
      tail_changed += in_tail & (was[c] ^ 1);
      tail_not_drawn += in_tail & (is[c] ^ 1);
    }
    if (tail_not_drawn == 0) loss -= std::min(tail_changed, static_cast<int>(caps_.el.size()));
    // Cells that were drawn already and are now to be drawn: a run inside the span was
    // crossed at a byte's cost at least; one outside it takes a move to reach.
    for (int c = NextSet(redrawn, 0); c < kCols; c = NextSet(redrawn, c)) {
      int start = c;
      int bytes = 0;
      for (; c < kCols && redrawn[c]; ++c) {
        const Glyph& g = GlyphOf(line[c]);
        bytes += g.size;
        if (c > 0 && pen_class_[line[c].attr] != pen_class_[line[c - 1].attr]) bytes += kPenChange;
      }
      bool inside = first >= 0 && first < start && c <= last;
      loss += inside ? bytes - 1 : bytes + (start > 0 ? 8 : 0);
    }
  }
  *net = loss;
  return true;
}

bool Presenter::FindShift(const Cell* memory, int rows, ScrollEvent* shift, int* saved) const {
  if (caps_.csr.empty() && (caps_.dl.empty() || caps_.il.empty())) return false;
  auto line_of = [&](int r) { return memory + static_cast<ptrdiff_t>(r) * kCols; };
  auto shown_of = [&](int r) { return shown_.data() + static_cast<ptrdiff_t>(r) * kCols; };
  auto row_known = [&](int r) {
    return memchr(known_.data() + static_cast<size_t>(r) * kCols, 0, kCols) == nullptr;
  };
  auto hash = [](const Cell* line) {
    uint64_t h = 14695981039346656037u;
    for (size_t i = 0; i < kCols * sizeof(Cell); i += sizeof(uint64_t)) {
      uint64_t word;
      memcpy(&word, reinterpret_cast<const char*>(line) + i, sizeof word);
      h = (h ^ word) * 1099511628211u;
      h ^= h >> 29;
    }
    return h;
  };
  // The fewest bytes drawing a row can take: each changed cell before its blank tail is
  // written (a run of one cell is a repeat or an erase of a few bytes), a changed tail is an
  // erase to end of line at least.
  auto least = [&](int r, bool known_before) {
    const Cell* line = line_of(r);
    const Cell* shown = shown_of(r);
    const uint8_t* known = known_.data() + static_cast<size_t>(r) * kCols;
    auto same = [&](int c) { return known_before && known[c] && shown[c] == line[c]; };
    const int tail = BlankTail(r);
    const int limit = r == rows_ - 1 ? kCols - 1 : kCols;  // the last cell may be left out
    int bytes = 0, tail_changed = 0;
    for (int c = 0; c < limit;) {
      if (same(c)) {
        ++c;
      } else if (c >= tail) {
        ++tail_changed;
        ++c;
      } else {
        int run = 1;
        while (c + run < std::min(tail, limit) && line[c + run] == line[c] && !same(c + run)) ++run;
        bytes += run >= kMinRun ? kMinRun - 1 : run;
        c += run;
      }
    }
    return bytes + std::min(tail_changed, 2);
  };

  // Which rows the terminal shows as they are, compared once.
  // In vectors kept from one present to the next.
  ShiftSearch& search = shift_search_;
  std::vector<uint8_t>& row_same = search.row_same;
  row_same.assign(static_cast<size_t>(rows), 0);
  for (int r = 0; r < rows; ++r) row_same[static_cast<size_t>(r)] = RowSame(r, line_of(r));
  auto same_row = [&](int r) { return row_same[static_cast<size_t>(r)] != 0; };
  // Rows worth finding elsewhere: changed, and not blank (a blank row is an erase). A few
  // (a scroll by a row with a bar, a changed word) are not worth looking for.
  std::vector<int>& changed = search.changed;
  changed.clear();
  for (int r = 0; r < rows; ++r) {
    const Cell* line = line_of(r);
    if (same_row(r)) continue;
    int c = 0;
    while (c < kCols && (line[c].ch == ' ' || blank_[line[c].attr])) ++c;
    if (c < kCols) changed.push_back(r);
  }
  if (changed.size() < static_cast<size_t>(kMinShiftedRows)) return false;
  // What a row scrolled in saves, roughly: its changed blank tail, erased by the scroll,
  // less the cells before it that it shows already and are then drawn again.
  std::vector<int>& erased_of = search.erased_of;  // remembered by row
  erased_of.assign(static_cast<size_t>(rows), INT_MIN);
  auto erased_now = [&](int r) {
    if (same_row(r)) return -least(r, false);
    const Cell* line = line_of(r);
    const Cell* shown = shown_of(r);
    const uint8_t* known = known_.data() + static_cast<size_t>(r) * kCols;
    const int tail = BlankTail(r);
    // Cells shown as they are, compared as 16-bit words, in loops of whole rows without
    // branches; kept_glyph[c + 1] for cell c, so that [c] is the cell before it.
    std::array<uint8_t, kCols> kept;
    std::array<uint8_t, kCols + 1> kept_glyph;
    kept_glyph[0] = 0;
    for (int c = 0; c < kCols; ++c) {
      const uint16_t cell = Word(line[c]);
      kept[c] = static_cast<uint8_t>((known[c] != 0) & (Word(shown[c]) == cell));
      kept_glyph[c + 1] = static_cast<uint8_t>(kept[c] & ((cell & kCharBits) != kSpaceChar));
    }
    // (A cell alone costs a byte to pass over as well: runs of them count, each but its
    // first cell: the kept glyphs before the tail that follow another.)
    int drawn_again = 0, changed_tail = 0;
    for (int c = 0; c < kCols; ++c) {
      const int in_tail = c >= tail;
      drawn_again += (in_tail ^ 1) & kept_glyph[c + 1] & kept_glyph[c];
      changed_tail += in_tail & (kept[c] ^ 1);
    }
    if (!Erases(pens_[line[kCols - 1].attr])) return -drawn_again;
    return std::min(changed_tail, 2) - drawn_again;
  };
  auto erased = [&](int r) {
    int& e = erased_of[static_cast<size_t>(r)];
    if (e == INT_MIN) e = erased_now(r);
    return e;
  };
  int best_saving = 0;
  // Rows drawn anew all over (a page of its own): a scroll of the whole block of them erases
  // their blank tails at once.
  // (Cheaply first: enough changed rows that end in a blank that erasing draws.)
  int blank_ends = 0;
  for (int r = 0; r < rows; ++r) {
    const Cell& last = line_of(r)[kCols - 1];
    if ((last.ch == ' ' || blank_[last.attr]) && Erases(pens_[last.attr]) &&
        !same_row(r)) {
      ++blank_ends;
    }
  }
  for (int i = 0; i < rows && blank_ends * 2 > kMinErasedTails;) {
    if (same_row(i)) {
      ++i;
      continue;
    }
    int j = i;
    while (j + 1 < rows && !same_row(j + 1)) ++j;
    int top = i, bottom = j;
    // Rows at its ends that mostly show what they are to show (a bar with a new line
    // number) are left out.
    while (bottom > top && erased(bottom) < 0) --bottom;
    while (top < bottom && erased(top) < 0) ++top;
    if (bottom - top + 1 >= kMinShiftedRows) {
      // Worth a scroll only where many tails are erased: the estimate is rough, and where it
      // is not certain both ways are drawn.
      int saving = 0;
      for (int r = top + 1; r <= bottom; ++r) saving += erased(r);
      if (saving > kMinErasedTails && saving > best_saving) {
        best_saving = saving;
        *shift = ScrollEvent{top, 0, bottom, kCols - 1, bottom - top, true};
        *saved = 0;
      }
    }
    i = j + 1;
  }
  std::vector<uint64_t>& memory_hash = search.memory_hash;
  memory_hash.assign(static_cast<size_t>(rows), 0);
  std::vector<std::pair<uint64_t, int>>& shown_hash = search.shown_hash;
  shown_hash.clear();
  for (int r = 0; r < rows; ++r) {
    memory_hash[r] = hash(line_of(r));
    if (row_known(r)) shown_hash.emplace_back(hash(shown_of(r)), r);
  }
  if (shown_hash.empty()) return best_saving > 12;
  std::sort(shown_hash.begin(), shown_hash.end());
  // The shifts that bring some changed row from where the terminal shows it.
  std::vector<int>& shifts = search.shifts;
  shifts.clear();
  for (int r : changed) {
    auto range = std::equal_range(shown_hash.begin(), shown_hash.end(),
                                  std::make_pair(memory_hash[r], 0),
                                  [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto it = range.first; it != range.second; ++it) {
      int k = it->second - r;
      if (k != 0 && memcmp(shown_of(it->second), line_of(r), kCols * sizeof(Cell)) == 0) {
        shifts.push_back(k);
      }
    }
  }
  std::sort(shifts.begin(), shifts.end());
  shifts.erase(std::unique(shifts.begin(), shifts.end()), shifts.end());
  if (shifts.size() > 8) shifts.clear();  // rows that repeat all over: no one shift of them

  std::vector<uint8_t>& shown_known = search.shown_known;
  shown_known.assign(static_cast<size_t>(rows), 0);
  std::vector<uint64_t>& shown_row_hash = search.shown_row_hash;
  shown_row_hash.assign(static_cast<size_t>(rows), 0);
  for (const auto& [h, r] : shown_hash) {
    shown_known[r] = 1;
    shown_row_hash[r] = h;
  }
  auto matches = [&](int r, int k) {
    int from = r + k;
    return from >= 0 && from < rows && shown_known[from] && shown_row_hash[from] == memory_hash[r] &&
           memcmp(shown_of(from), line_of(r), kCols * sizeof(Cell)) == 0;
  };
  for (int k : shifts) {
    for (int a = 0; a < rows;) {
      if (!matches(a, k)) {
        ++a;
        continue;
      }
      int b = a;
      while (b + 1 < rows && matches(b + 1, k)) ++b;
      // Rows a..b come from a+k..b+k; the scroll covers both, and the rows it scrolls in
      // are drawn anew.
      int top = k > 0 ? a : a + k;
      int bottom = k > 0 ? b + k : b;
      int n = k > 0 ? k : -k;
      int drawn_saving = 0;  // of the rows shown elsewhere, not drawn now
      for (int r = a; r <= b; ++r) {
        if (!same_row(r)) drawn_saving += least(r, true);
      }
      int saving = drawn_saving;
      int in_top = k > 0 ? bottom - n + 1 : top;
      for (int r = in_top; r < in_top + n; ++r) saving += erased(r);
      if (saving > best_saving) {
        best_saving = saving;
        *shift = ScrollEvent{top, 0, bottom, kCols - 1, n, k > 0};
        *saved = drawn_saving;
      }
      a = b + 1;
    }
  }
  // A scroll costs a dozen bytes or more.
  return best_saving > 12;
}

void Presenter::DrawRows(const Cell* memory, int rows, int first, bool rotate) {
  if (rotate) {
    for (int i = 0; i < rows; ++i) {
      int r = (first + i) % rows;
      DrawRow(memory + static_cast<ptrdiff_t>(r) * kCols, r);
    }
    return;
  }
  if (first >= 0) DrawRow(memory + static_cast<ptrdiff_t>(first) * kCols, first);
  for (int r = 0; r < rows; ++r) {
    if (r != first) DrawRow(memory + static_cast<ptrdiff_t>(r) * kCols, r);
  }
}

void Presenter::Save(Drawn* d, const std::vector<int>* rows) const {
  // Into the vectors of the last save: their storage is kept from one present to the next.
  d->out_size = out_.size();
  d->partial = rows != nullptr;
  if (d->partial) {
    d->rows.assign(rows->begin(), rows->end());
    d->shown.resize(rows->size() * kCols);
    d->known.resize(rows->size() * kCols);
    for (size_t i = 0; i < rows->size(); ++i) {
      const size_t at = static_cast<size_t>((*rows)[i]) * kCols;
      std::copy_n(shown_.begin() + at, kCols, d->shown.begin() + i * kCols);
      std::copy_n(known_.begin() + at, kCols, d->known.begin() + i * kCols);
    }
  } else {
    d->shown.assign(shown_.begin(), shown_.end());
    d->known.assign(known_.begin(), known_.end());
  }
  d->same_rows.assign(same_rows_.begin(), same_rows_.end());
  d->cur_row = cur_row_;
  d->cur_col = cur_col_;
  d->pen = pen_;
  d->pen_known = pen_known_;
  d->acs = acs_;
  d->acs_known = acs_known_;
  d->region_known = region_known_;
  d->region_top = region_top_;
  d->region_bottom = region_bottom_;
}

void Presenter::Restore(const Drawn& d) {
  out_.resize(std::min(out_.size(), d.out_size));
  if (d.partial) {
    for (size_t i = 0; i < d.rows.size(); ++i) {
      const size_t at = static_cast<size_t>(d.rows[i]) * kCols;
      std::copy_n(d.shown.begin() + i * kCols, kCols, shown_.begin() + at);
      std::copy_n(d.known.begin() + i * kCols, kCols, known_.begin() + at);
    }
  } else {
    shown_.assign(d.shown.begin(), d.shown.end());
    known_.assign(d.known.begin(), d.known.end());
  }
  // The comparisons of rows were made with the same video memory.
  same_rows_.assign(d.same_rows.begin(), d.same_rows.end());
  cur_row_ = d.cur_row;
  cur_col_ = d.cur_col;
  pen_ = d.pen;
  pen_known_ = d.pen_known;
  acs_ = d.acs;
  acs_known_ = d.acs_known;
  region_known_ = d.region_known;
  region_top_ = d.region_top;
  region_bottom_ = d.region_bottom;
}

bool Presenter::RowSame(int r, const Cell* line) const {
  int8_t& same = same_rows_[static_cast<size_t>(r)];
  if (same == kSameUnknown) {
    const size_t at = static_cast<size_t>(r) * kCols;
    same = memchr(known_.data() + at, 0, kCols) == nullptr &&
           memcmp(shown_.data() + at, line, kCols * sizeof(Cell)) == 0;
  }
  return same != 0;
}

int Presenter::ChangedRows(const Cell* memory, int rows) const {
  int changed = 0;
  for (int r = 0; r < rows; ++r) {
    if (!RowSame(r, memory + static_cast<ptrdiff_t>(r) * kCols)) ++changed;
  }
  return changed;
}

int Presenter::FirstChangedRow(const Cell* memory, int rows) const {
  for (int r = 0; r < rows; ++r) {
    if (!RowSame(r, memory + static_cast<ptrdiff_t>(r) * kCols)) return r;
  }
  return -1;
}

int Presenter::FirstRowInPen(const Cell* memory, int rows) const {
  for (int r = 0; r < rows; ++r) {
    if (StartsInPen(memory, r)) return r;
  }
  return -1;
}

bool Presenter::StartsInPen(const Cell* memory, int r) const {
  if (!pen_known_) return false;
  const Cell* line = memory + static_cast<ptrdiff_t>(r) * kCols;
  if (RowSame(r, line)) return false;
  const Cell* shown = shown_.data() + static_cast<ptrdiff_t>(r) * kCols;
  auto known = known_.begin() + static_cast<ptrdiff_t>(r) * kCols;
  for (int c = 0; c < kCols; ++c) {
    if (known[c] && shown[c] == line[c]) continue;
    return pens_[line[c].attr] == pen_;
  }
  return false;
}

bool Presenter::Erases(const Pen& pen) const { return !caps_.el.empty() && ErasesIn(pen); }

bool Presenter::ErasesIn(const Pen& pen) const {
  if (pen.underline || pen.reverse) return false;
  if (pen.bg == -1) return true;
  return caps_.bce && cols_ == kCols;  // beyond the 80 columns the terminal's own background
}

void Presenter::DrawRow(const Cell* line, int r) {
  if (RowSame(r, line)) return;
  same_rows_[static_cast<size_t>(r)] = kSameUnknown;  // drawn now
  Cell* shown = shown_.data() + static_cast<ptrdiff_t>(r) * kCols;
  auto known = known_.begin() + static_cast<ptrdiff_t>(r) * kCols;
  auto same = [&](int c) { return known[c] && shown[c] == line[c]; };
  // The cells to draw, found without a branch a cell (most of a row is often as shown); the
  // cells ahead of the one being drawn are not written before they are reached.
  RowFlags to_draw{};
  const uint8_t* known_cells = known_.data() + static_cast<ptrdiff_t>(r) * kCols;
  for (int k = 0; k < kCols; ++k) {
    to_draw[k] = static_cast<uint8_t>((known_cells[k] == 0) | (Word(shown[k]) != Word(line[k])));
  }
  to_draw[kCols] = 1;
  int c = NextSet(to_draw, 0);
  if (c >= kCols) return;

  // The blank tail: from tail on, spaces in one pen.
  const Pen& last_pen = pens_[line[kCols - 1].attr];
  const int tail = BlankTail(r);
  cur_line_ = line;
  cur_shown_row_ = r;
  // Writing the last cell of the screen would scroll it: that cell is left out, and runs
  // end before it.
  const bool last_left_out = caps_.am && !caps_.xenl && cols_ == kCols && r == rows_ - 1;
  const int run_limit = last_left_out ? kCols - 1 : kCols;
  for (; c < kCols; c = NextSet(to_draw, c + 1)) {
    if (c >= tail) {
      int changed = 0;
      for (int k = c; k < kCols; ++k) changed += same(k) ? 0 : 1;
      if (changed > static_cast<int>(caps_.el.size())) {
        MoveTo(r, c);
        SetPen(last_pen, acs_);
        Put(caps_.el);
        for (int k = c; k < kCols; ++k) {
          shown[k] = line[k];
          known[k] = true;
        }
        break;
      }
    }
    if (last_left_out && c == kCols - 1) {
      shown[c] = line[c];
      known[c] = true;
      break;
    }
    const Glyph& g = GlyphOf(line[c]);
    const uint8_t pen_class = pen_class_[line[c].attr];
    const Pen& pen = pens_[pen_class];
    // Over a short gap of cells in this cell's pen the pen is set first: then the gap may
    // be written again instead of moved over.
    if (cur_row_ == r && c > cur_col_ && c - cur_col_ <= 8 && !(pen_known_ && pen == pen_)) {
      bool in_pen = true;
      for (int k = cur_col_; k < c && in_pen; ++k) {
        const Glyph& gap = GlyphOf(line[k]);
        in_pen = pen_class_[line[k].attr] == pen_class && gap.acs == g.acs;
      }
      if (in_pen) SetPen(pen, g.acs);
    }
    MoveTo(r, c);
    SetPen(pen, g.acs);
    // A run of one cell: the character repeated, or blanks erased, where that is shorter.
    int run = 1;
    if (c + kMinRun <= run_limit && line[c + 1] == line[c]) {
      while (c + run < run_limit && line[c + run] == line[c]) ++run;
    }
    if (run >= kMinRun) {
      std::string by;
      bool have_by = false;
      size_t cost = static_cast<size_t>(run) * g.size;
      bool stays = false;  // erasing leaves the cursor where it is
      unsigned char byte = static_cast<unsigned char>(g.bytes[0]);
      // A repeat that ends with the cursor on the last column is not used: some emulators
      // (libvterm 0.1.4) then take the cursor as past the margin and wrap the next glyph.
      int rep_run = c + run == cols_ - 1 ? run - 1 : run;
      if (!caps_.rep.empty() && g.size == 1 && !g.acs && byte >= 0x20 && byte < 0x7F &&
          rep_run >= kMinRun) {
        std::string rep = Parm(caps_.rep, byte, rep_run);
        if (!rep.empty() && rep.size() < static_cast<size_t>(rep_run)) {
          cost = rep.size() + static_cast<size_t>(run - rep_run);
          by = std::move(rep);
          have_by = true;
        }
      }
      if (!caps_.ech.empty() && g.bytes[0] == ' ' && g.size == 1 && ErasesIn(pen)) {
        std::string ech = Parm(caps_.ech, run);
        // And the move past the erased cells, when there is more to draw.
        size_t after = 0;
        bool more = false;
        for (int k = c + run; k < kCols && !more; ++k) more = !same(k);
        if (more) {
          std::string move = Parm(caps_.cup, r, c + run);
          Shorter(&move, Parm(caps_.cuf, run));
          Shorter(&move, Parm(caps_.hpa, c + run));
          after = move.size();
        }
        if (!ech.empty() && ech.size() + after < cost) {
          cost = ech.size() + after;
          by = std::move(ech);
          have_by = true;
          stays = true;
        }
      }
      if (have_by) {
        Put(by);
        if (!stays) run = rep_run;
        for (int k = c; k < c + run; ++k) {
          shown[k] = line[k];
          known[k] = true;
        }
        if (!stays) cur_col_ += run;
        if (cur_col_ >= cols_) cur_row_ = cur_col_ = -1;
        c += run - 1;
        continue;
      }
    }
    out_.append(g.bytes, g.size);
    shown[c] = line[c];
    known[c] = true;
    ++cur_col_;
    if (cur_col_ >= cols_) cur_row_ = cur_col_ = -1;  // at the margin: where it is depends
    // The changed cells that follow in the same pen and character set, before the blank
    // tail, are written as they are, together: none needs a move or a pen change. A cell
    // that may start a run of one cell is left to the way above.
    const int span_end = std::min(tail, run_limit);
    char span[kCols * sizeof g.bytes];
    size_t span_size = 0;
    while (c + 1 < span_end && to_draw[c + 1] && cur_col_ == c + 1) {
      const Cell& next = line[c + 1];
      const Glyph& next_glyph = GlyphOf(next);
      if (pen_class_[next.attr] != pen_class || next_glyph.acs != acs_) break;
      if (c + 1 + kMinRun <= run_limit && line[c + 2] == next) break;
      ++c;
      memcpy(span + span_size, next_glyph.bytes, sizeof next_glyph.bytes);
      span_size += next_glyph.size;
      shown[c] = next;
      known[c] = true;
      ++cur_col_;
      if (cur_col_ >= cols_) cur_row_ = cur_col_ = -1;
    }
    out_.append(span, span_size);
  }
  cur_line_ = nullptr;
}

// Moves are planned by their sizes and only the one taken is written: a move has a dozen
// candidates, most of them left.
Presenter::Step Presenter::ParmStep(const std::string& cap, int a, int b) const {
  Step step;
  step.cap = &cap;
  step.parm = true;
  step.a = a;
  step.b = b;
  step.size = ParmSize(cap, a, b);
  return step;
}

Presenter::Step Presenter::RepeatStep(const std::string& s, int n) const {
  Step step;
  step.cap = &s;
  step.a = n;
  step.size = s.size() * static_cast<size_t>(n);
  return step;
}

void Presenter::Better(Step* best, const Step& candidate) {
  if (candidate.size != 0 && (best->size == 0 || candidate.size < best->size)) *best = candidate;
}

void Presenter::PutStep(std::string* out, const Step& step) const {
  if (step.size == 0) return;
  if (step.over) {
    PutOver(out, step.a, step.b);
  } else if (step.parm) {
    if (const PlainCap* plain = PlainForm(CapIndex(*step.cap), *step.cap))
      plain->Append(out, {step.a, step.b});
    else
      out->append(Parm(*step.cap, step.a, step.b));
  } else {
    for (int i = 0; i < step.a; ++i) out->append(*step.cap);
  }
}

Presenter::Step Presenter::VerticalStep(int from, int to) const {
  if (from == to) return {};
  Step best = ParmStep(caps_.vpa, to);
  // Relative moves stop at a margin of the scroll region (a line feed at the bottom one
  // scrolls): they are used only where the way does not cross one.
  bool crosses = from < to ? from <= region_bottom_ && region_bottom_ < to
                           : to < region_top_ && region_top_ <= from;
  if (!region_known_ || crosses) return best;
  int n = to - from;
  if (n > 0) {
    if (n <= 4) Better(&best, RepeatStep(caps_.cud1, n));
    Better(&best, ParmStep(caps_.cud, n));
  } else {
    if (-n <= 4) Better(&best, RepeatStep(caps_.cuu1, -n));
    Better(&best, ParmStep(caps_.cuu, -n));
  }
  return best;
}

Presenter::Step Presenter::HorizontalStep(int from, int to, int row) const {
  if (from == to) return {};
  Step best = ParmStep(caps_.hpa, to);
  if (to == 0) Better(&best, RepeatStep(caps_.cr, 1));
  if (to < from) {
    int n = from - to;
    if (n <= 4) Better(&best, RepeatStep(caps_.cub1, n));
    Better(&best, ParmStep(caps_.cub, n));
    return best;
  }
  int n = to - from;
  if (n <= 4) Better(&best, RepeatStep(caps_.cuf1, n));
  Better(&best, ParmStep(caps_.cuf, n));
  Step over;
  over.over = true;
  over.a = from;
  over.b = to;
  over.size = OverSize(row, from, to, SIZE_MAX);
  Better(&best, over);
  return best;
}

size_t Presenter::OverSize(int row, int from, int to, size_t limit) const {
  // Writing the cells between again, when they are known, shown as they are and in the pen.
  if (row != cur_row_ || cur_line_ == nullptr || cur_shown_row_ != row || to - from > 8 ||
      !pen_known_ || !acs_known_) {
    return 0;
  }
  const size_t at = static_cast<size_t>(row) * kCols;
  size_t size = 0;
  for (int k = from; k < to; ++k) {
    const Cell& cell = cur_line_[k];
    const Glyph& g = GlyphOf(cell);
    size += g.size;
    if (size >= limit || !known_[at + k] || !(shown_[at + k] == cell) ||
        !(pens_[cell.attr] == pen_) || g.acs != acs_) {
      return 0;
    }
  }
  return size;
}

void Presenter::PutOver(std::string* out, int from, int to) const {
  for (int k = from; k < to; ++k) {
    const Glyph& g = GlyphOf(cur_line_[k]);
    out->append(g.bytes, g.size);
  }
}

Presenter::MovePlan Presenter::PlanMove(int row, int col) const {
  MovePlan plan;
  plan.first = ParmStep(caps_.cup, row, col);
  if (row == 0 && col == 0) Better(&plan.first, RepeatStep(caps_.home, 1));
  if (cur_row_ < 0) return plan;
  Step vertical = VerticalStep(cur_row_, row);
  Step horizontal = HorizontalStep(cur_col_, col, row);
  bool vertical_ok = row == cur_row_ || vertical.size != 0;
  bool horizontal_ok = col == cur_col_ || horizontal.size != 0;
  size_t both = vertical.size + horizontal.size;
  if (vertical_ok && horizontal_ok && both != 0 &&
      (plan.first.size == 0 || both < plan.first.size)) {
    plan.first = vertical;
    plan.second = horizontal;
  }
  return plan;
}

void Presenter::AppendMove(std::string* out, int row, int col) const {
  MovePlan plan = PlanMove(row, col);
  PutStep(out, plan.first);
  PutStep(out, plan.second);
}

size_t Presenter::LeastMove() const {
  // Any plain capability's expansion is at least its text and a digit a parameter, which
  // the parameters 0 and 0 give; any other may be shorter than is known here.
  size_t least = SIZE_MAX;
  auto take = [&](const std::string& cap, bool parm) {
    if (cap.empty()) return true;
    const PlainCap* plain = parm ? PlainForm(CapIndex(cap), cap) : nullptr;
    if (parm && plain == nullptr) return false;
    least = std::min(least, parm ? plain->Size({0, 0}) : cap.size());
    return true;
  };
  if (!take(caps_.cup, true) || !take(caps_.hpa, true) || !take(caps_.cuf, true) ||
      !take(caps_.cuf1, false)) {
    return 0;
  }
  return least;
}

bool Presenter::WriteOver(int row, int col) {
  // What HorizontalStep would offer, taken where it is shorter than any other move can be.
  if (col <= cur_col_) return false;
  if (least_move_ < 0) least_move_ = static_cast<int>(std::min<size_t>(LeastMove(), 64));
  if (OverSize(row, cur_col_, col, static_cast<size_t>(least_move_)) == 0) return false;
  PutOver(&out_, cur_col_, col);
  cur_col_ = col;
  return true;
}

void Presenter::MoveCursor(int row, int col) {
  if (!caps_.msgr && (pen_.underline || pen_.reverse || pen_.blink || pen_.bold)) {
    SetPen(Pen{}, acs_);
  } else if (WriteOver(row, col)) {
    return;
  }
  MovePlan plan = PlanMove(row, col);
  PutStep(&out_, plan.first);
  PutStep(&out_, plan.second);
  cur_row_ = row;
  cur_col_ = col;
}

std::string Presenter::PenChange(const Pen& pen, bool acs, bool* acs_after) const {
  std::string s;
  Pen now = pen_;
  bool colours_known = pen_known_;
  bool acs_now = acs_;
  bool acs_known = acs_known_;
  bool off = !pen_known_ || (now.bold && !pen.bold) || (now.underline && !pen.underline) ||
             (now.reverse && !pen.reverse) || (now.blink && !pen.blink);
  if (off) {
    s = caps_.sgr0;
    if (sgr0_ends_acs_) {
      acs_now = false;
      acs_known = true;
    }
    if (sgr0_resets_colours_ || caps_.colors == 0) {
      now.fg = now.bg = -1;
      colours_known = true;
    }
    now.bold = now.underline = now.reverse = now.blink = false;
  }
  if (pen.bold && !now.bold) s += caps_.bold;
  if (pen.underline && !now.underline) s += caps_.smul;
  if (pen.reverse && !now.reverse) s += caps_.rev;
  if (pen.blink && !now.blink) s += caps_.blink;
  if (!colours_known || pen.fg != now.fg || pen.bg != now.bg) {
    bool to_default = pen.fg == -1 || pen.bg == -1;
    if (!colours_known || (to_default && (now.fg != pen.fg || now.bg != pen.bg))) {
      if (!caps_.op.empty()) {
        s += caps_.op;
        now.fg = now.bg = -1;
      }
    }
    if (pen.fg != -1 && (pen.fg != now.fg || !colours_known) && !caps_.setaf.empty()) {
      s += Parm(caps_.setaf, pen.fg);
    }
    if (pen.bg != -1 && (pen.bg != now.bg || !colours_known) && !caps_.setab.empty()) {
      s += Parm(caps_.setab, pen.bg);
    }
  }
  if (!acs_known || acs != acs_now) s += acs ? caps_.smacs : caps_.rmacs;
  *acs_after = acs;
  return s;
}

void Presenter::ChangePen(const Pen& pen, bool acs) {
  // The bytes depend on the pen as it stands and the pen wanted alone: a repaint changes
  // between the same few pens time and again, and the changes are remembered (in a small
  // table, as expansions are).
  auto bits = [](const Pen& p) {
    return static_cast<uint64_t>(p.fg + 1) << 13 | static_cast<uint64_t>(p.bg + 1) << 4 |
           (p.bold ? 8u : 0u) | (p.underline ? 4u : 0u) | (p.reverse ? 2u : 0u) |
           (p.blink ? 1u : 0u);
  };
  bool acs_after = acs;
  const bool keyed = pen.fg >= -1 && pen.fg < 511 && pen.bg >= -1 && pen.bg < 511 &&
                     pen_.fg >= -1 && pen_.fg < 511 && pen_.bg >= -1 && pen_.bg < 511;
  const uint64_t key = uint64_t{1} << 63 | bits(pen) << 26 | (acs ? 1u : 0u) << 25 |
                       (pen_known_ ? bits(pen_) : 0u) << 3 | (pen_known_ ? 4u : 0u) |
                       (acs_known_ ? 2u : 0u) | (acs_known_ && acs_ ? 1u : 0u);
  PenChangeEntry& entry = pen_changes_[(key * 0x9E3779B97F4A7C15u) >> (64 - kPenChangeBits)];
  if (keyed && entry.key == key) {
    out_.append(entry.bytes, entry.size);
    pen_ = pen;
    pen_known_ = true;
    acs_ = entry.acs_after;
    acs_known_ = true;
    return;
  }
  std::string change = PenChange(pen, acs, &acs_after);
  // The whole set of attributes in one sgr, when that is shorter than a reset and additions.
  if (!caps_.sgr.empty() && (!pen_known_ || change.find(caps_.sgr0) == 0)) {
    bool has_acs = caps_.sgr.find("%p9") != std::string::npos;
    int bits = (pen.underline ? 1 : 0) | (pen.reverse ? 2 : 0) | (pen.blink ? 4 : 0) |
               (pen.bold ? 8 : 0) | (has_acs && acs ? 16 : 0);
    if (!sgr_made_[bits]) {
      sgr_[bits] = ExpandCap(caps_.sgr, 0, bits & 1, (bits >> 1) & 1, (bits >> 2) & 1, 0,
                             (bits >> 3) & 1, 0, 0, (bits >> 4) & 1);
      sgr_made_[bits] = true;
    }
    std::string alt = sgr_[bits];
    if (!alt.empty()) {
      bool resets = ResetsColours(alt) || caps_.colors == 0;
      if (resets) {
        if (pen.fg != -1 || pen.bg != -1) {
          if (pen.fg != -1) alt += Parm(caps_.setaf, pen.fg);
          if (pen.bg != -1) alt += Parm(caps_.setab, pen.bg);
        }
        if (!has_acs && acs) alt += caps_.smacs;
        if (!has_acs && !acs) alt += caps_.rmacs;
        if (alt.size() < change.size()) change = std::move(alt);
      }
    }
  }
  if (keyed && change.size() <= sizeof entry.bytes) {
    entry.key = key;
    entry.size = static_cast<uint8_t>(change.size());
    entry.acs_after = acs_after;
    memcpy(entry.bytes, change.data(), change.size());
  }
  Put(change);
  pen_ = pen;
  pen_known_ = true;
  acs_ = acs_after;
  acs_known_ = true;
}

void Presenter::PlaceCursor(const VideoBios& bios, int rows) {
  bool visible = bios.cursor_visible() && bios.cursor_row() < rows && bios.cursor_col() < kCols;
  if (visible) {
    MoveTo(bios.cursor_row(), bios.cursor_col());
    if (cursor_shown_ != 1) Put(caps_.cnorm);
    cursor_shown_ = 1;
  } else {
    if (cursor_shown_ != 0) Put(caps_.civis);
    cursor_shown_ = 0;
  }
}

size_t Presenter::CapIndex(const std::string& cap) const {
  return static_cast<size_t>(reinterpret_cast<const char*>(&cap) -
                             reinterpret_cast<const char*>(&caps_)) /
         sizeof(std::string);
}

const PlainCap* Presenter::PlainForm(size_t which, const std::string& cap) const {
  if (which >= plain_.size()) return nullptr;
  uint8_t& form = plain_form_[which];
  if (form == 0) {
    PlainCap& plain = plain_[which];
    form = plain.Parse(cap) ? 1 : 2;
    size_forms_[which] =
        SizeForm{plain.text_size(), {plain.uses(0), plain.uses(1)}, plain.increment() ? 1 : 0};
  }
  return form == 1 ? &plain_[which] : nullptr;
}

// Capabilities of the plainest form (cursor addresses and moves on most terminals) are
// formatted directly. Other expansions are remembered: a repaint sets the same colours time
// and again, and tiparm is slow beside a lookup. They are kept in a small table of
// fixed-size entries, each in the slot its capability and parameters hash to (a later one
// in the same slot takes its place), so that the memory they take does not grow with the
// screen. Expansions too long for an entry, and parameters too large for a key, are
// expanded each time.
std::string Presenter::Parm(const std::string& cap, int a, int b) const {
  if (cap.empty()) return {};
  const size_t which = CapIndex(cap);
  if (which >= plain_.size()) return ExpandCap(cap, a, b);
  if (const PlainCap* plain = PlainForm(which, cap)) {
    char buffer[PlainCap::kMaxSize];
    return std::string(buffer, plain->Format(buffer, {a, b}));
  }
  constexpr int kParameterBits = 13;
  constexpr int kParameterLimit = 1 << kParameterBits;
  if (a < 0 || a >= kParameterLimit || b < 0 || b >= kParameterLimit) return ExpandCap(cap, a, b);
  // Never 0: an empty slot has key 0.
  const uint32_t key = static_cast<uint32_t>(which + 1) << (2 * kParameterBits) |
                       static_cast<uint32_t>(a) << kParameterBits | static_cast<uint32_t>(b);
  Expansion& slot = expansions_[(key * 2654435761u) >> (32 - kExpansionBits)];
  if (slot.key == key) return std::string(slot.bytes, slot.size);
  std::string s = ExpandCap(cap, a, b);
  if (s.size() <= sizeof slot.bytes) {
    slot.key = key;
    slot.size = static_cast<uint8_t>(s.size());
    memcpy(slot.bytes, s.data(), s.size());
  }
  return s;
}

size_t Presenter::ParmSizeOf(const std::string& cap, int a, int b) const {
  if (cap.empty()) return 0;
  if (const PlainCap* plain = PlainForm(CapIndex(cap), cap)) return plain->Size({a, b});
  return Parm(cap, a, b).size();
}

void Presenter::AppendParm(std::string* out, const std::string& cap, int a, int b) const {
  if (const PlainCap* plain = cap.empty() ? nullptr : PlainForm(CapIndex(cap), cap))
    plain->Append(out, {a, b});
  else
    out->append(Parm(cap, a, b));
}
