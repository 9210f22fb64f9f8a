#include "platform/terminal/terminal_row_writer.h"

#include <string.h>

#include <algorithm>
#include <cstdint>

namespace {

constexpr int kCols = kScreenColumns;
// Cells between the cursor and the next change are written again for at most this many.
constexpr int kMaxOver = 8;

// An SGR 0 resets the colours as well (ECMA-48): a terminal whose attribute reset is one
// takes no separate colour reset after it.
bool ResetsColours(std::string_view s) {
  return s.find("\033[m") != std::string_view::npos ||
         s.find("\033[0m") != std::string_view::npos || s.find("\033[0;") != std::string_view::npos;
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

}  // namespace

RowWriter::RowWriter(const TerminalCaps& caps, const CapFormat& format, const MovePlanner& moves,
                     const TerminalLook& look, const RowTails& tails, ShownState* state,
                     std::string* out)
    : caps_(caps),
      format_(format),
      moves_(moves),
      look_(look),
      tails_(tails),
      state_(state),
      out_(out) {
  sgr0_resets_colours_ = ResetsColours(caps_.sgr0);
  sgr0_ends_acs_ = !caps_.rmacs.empty() && caps_.sgr0.find(caps_.rmacs) != std::string::npos;
}

void RowWriter::DrawRow(const Cell* line, int r) {
  if (state_->RowSame(r, line)) return;
  state_->same_rows[static_cast<size_t>(r)] = -1;  // drawn now
  const size_t at = static_cast<size_t>(r) * kCols;
  const Cell* shown = state_->shown.data() + at;
  const uint8_t* known = state_->known.data() + at;
  // The cells to draw, found without a branch a cell (most of a row is often as shown); the
  // cells ahead of the one being drawn are not written before they are reached.
  RowFlags to_draw{};
  for (int k = 0; k < kCols; ++k) {
    to_draw[k] = static_cast<uint8_t>((known[k] == 0) | (CellWord(shown[k]) != CellWord(line[k])));
  }
  to_draw[kCols] = 1;
  int c = NextSet(to_draw, 0);
  if (c >= kCols) return;
  const int tail = tails_.Of(r);  // from tail on, blanks in one pen
  line_ = line;
  line_row_ = r;
  // Writing the last cell of the screen would scroll it: that cell is left out, and runs
  // end before it.
  const bool last_left_out = caps_.am && !caps_.xenl && cols_ == kCols && r == rows_ - 1;
  const int run_limit = last_left_out ? kCols - 1 : kCols;
  for (; c < kCols; c = NextSet(to_draw, c + 1)) {
    if (c >= tail && EraseTail(r, c)) break;
    if (last_left_out && c == kCols - 1) {
      Took(r, c);
      break;
    }
    const Glyph& g = look_.GlyphOf(line[c]);
    MoveTo(r, c);
    SetPen(look_.pens[look_.pen_class[line[c].attr]], g.acs);
    int run = 1;
    if (c + kMinRun <= run_limit && line[c + 1] == line[c]) {
      while (c + run < run_limit && line[c + run] == line[c]) ++run;
    }
    const int written = run >= kMinRun ? WriteRun(r, c, run) : 0;
    if (written > 0) {
      c += written - 1;
      continue;
    }
    c = WriteSpan(r, c, std::min(tail, run_limit), run_limit, to_draw.data());
  }
  line_ = nullptr;
}

bool RowWriter::EraseTail(int r, int c) {
  int changed = 0;
  for (int k = c; k < kCols; ++k) changed += Same(r, k) ? 0 : 1;
  if (changed <= static_cast<int>(caps_.el.size())) return false;
  MoveTo(r, c);
  SetPen(look_.pens[line_[kCols - 1].attr], state_->acs);
  out_->append(caps_.el);
  for (int k = c; k < kCols; ++k) Took(r, k);
  return true;
}

int RowWriter::WriteRun(int r, int c, int run) {
  const Glyph& g = look_.GlyphOf(line_[c]);
  const Pen& pen = look_.pens[line_[c].attr];
  std::string by;
  size_t cost = static_cast<size_t>(run) * g.size;
  bool stays = false;  // erasing leaves the cursor where it is
  const unsigned char byte = static_cast<unsigned char>(g.bytes[0]);
  // A repeat that ends with the cursor on the last column is not used: some emulators
  // (libvterm 0.1.4) then take the cursor as past the margin and wrap the next glyph.
  const int rep_run = c + run == cols_ - 1 ? run - 1 : run;
  if (!caps_.rep.empty() && g.size == 1 && !g.acs && byte >= 0x20 && byte < 0x7F &&
      rep_run >= kMinRun) {
    std::string rep = format_.Parm(caps_.rep, byte, rep_run);
    if (!rep.empty() && rep.size() < static_cast<size_t>(rep_run)) {
      cost = rep.size() + static_cast<size_t>(run - rep_run);
      by = std::move(rep);
    }
  }
  if (!caps_.ech.empty() && g.bytes[0] == ' ' && g.size == 1 && look_.ErasesIn(pen)) {
    std::string ech = format_.Parm(caps_.ech, run);
    // And the move past the erased cells, when there is more to draw.
    bool more = false;
    for (int k = c + run; k < kCols && !more; ++k) more = !Same(r, k);
    const size_t after = more ? moves_.Plan(CursorAt{r, c}, r, c + run).size() : 0;
    if (!ech.empty() && ech.size() + after < cost) {
      by = std::move(ech);
      stays = true;
    }
  }
  if (by.empty()) return 0;
  out_->append(by);
  const int cells = stays ? run : rep_run;
  for (int k = c; k < c + cells; ++k) Took(r, k);
  if (!stays) state_->cur_col += cells;
  if (state_->cur_col >= cols_) state_->cur_row = state_->cur_col = -1;
  return cells;
}

int RowWriter::WriteSpan(int r, int c, int span_end, int run_limit, const uint8_t* to_draw) {
  const Glyph& g = look_.GlyphOf(line_[c]);
  const uint8_t pen_class = look_.pen_class[line_[c].attr];
  // The changed cells that follow in the same pen and character set, before the blank
  // tail, go out together: none needs a move or a pen change. A cell that may start a run
  // of one cell is left to WriteRun.
  char span[kCols * kMaxUtf8Size];
  memcpy(span, g.bytes, sizeof g.bytes);
  size_t span_size = g.size;
  Took(r, c);
  Advance();
  while (c + 1 < span_end && to_draw[c + 1] && state_->cur_col == c + 1) {
    const Cell& next = line_[c + 1];
    const Glyph& next_glyph = look_.GlyphOf(next);
    if (look_.pen_class[next.attr] != pen_class || next_glyph.acs != state_->acs) break;
    if (c + 1 + kMinRun <= run_limit && line_[c + 2] == next) break;
    ++c;
    memcpy(span + span_size, next_glyph.bytes, sizeof next_glyph.bytes);
    span_size += next_glyph.size;
    Took(r, c);
    Advance();
  }
  out_->append(span, span_size);
  return c;
}

size_t RowWriter::OverSize(int row, int from, int to, size_t limit) const {
  // Writing the cells between again, when they are known, shown as they are and in the pen.
  const ShownState& s = *state_;
  if (row != s.cur_row || line_ == nullptr || line_row_ != row || to - from > kMaxOver ||
      !s.pen_known || !s.acs_known) {
    return 0;
  }
  size_t size = 0;
  for (int k = from; k < to; ++k) {
    const Cell& cell = line_[k];
    const Glyph& g = look_.GlyphOf(cell);
    size += g.size;
    if (size >= limit || !Same(row, k) || !(look_.pens[cell.attr] == s.pen) || g.acs != s.acs) {
      return 0;
    }
  }
  return size;
}

void RowWriter::PutOver(int from, int to) {
  for (int k = from; k < to; ++k) {
    const Glyph& g = look_.GlyphOf(line_[k]);
    out_->append(g.bytes, g.size);
  }
}

void RowWriter::MoveCursor(int row, int col) {
  ShownState& s = *state_;
  if (!caps_.msgr && (s.pen.underline || s.pen.reverse || s.pen.blink || s.pen.bold)) {
    SetPen(Pen{}, s.acs);
  } else if (col > s.cur_col && OverSize(row, s.cur_col, col, moves_.LeastMove()) != 0) {
    // Shorter than any move can be: written without planning one.
    PutOver(s.cur_col, col);
    s.cur_col = col;
    return;
  }
  const size_t over = col > s.cur_col ? OverSize(row, s.cur_col, col, SIZE_MAX) : 0;
  const MovePlan plan =
      moves_.Plan(CursorAt{s.cur_row, s.cur_col, s.region_known, s.region_top, s.region_bottom},
                  row, col, over);
  for (const MoveStep& step : {plan.first, plan.second}) {
    if (step.kind == MoveStep::kOver && step.size != 0)
      PutOver(step.a, step.b);
    else
      moves_.Append(out_, step);
  }
  s.cur_row = row;
  s.cur_col = col;
}

std::string RowWriter::PenChange(const Pen& pen, bool acs, bool* acs_after) const {
  const ShownState& st = *state_;
  std::string s;
  Pen now = st.pen;
  bool colours_known = st.pen_known;
  bool acs_now = st.acs;
  bool acs_known = st.acs_known;
  const bool off = !st.pen_known || (now.bold && !pen.bold) || (now.underline && !pen.underline) ||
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
    const bool to_default = pen.fg == -1 || pen.bg == -1;
    if (!colours_known || (to_default && (now.fg != pen.fg || now.bg != pen.bg))) {
      if (!caps_.op.empty()) {
        s += caps_.op;
        now.fg = now.bg = -1;
      }
    }
    if (pen.fg != -1 && (pen.fg != now.fg || !colours_known) && !caps_.setaf.empty()) {
      s += format_.Parm(caps_.setaf, pen.fg);
    }
    if (pen.bg != -1 && (pen.bg != now.bg || !colours_known) && !caps_.setab.empty()) {
      s += format_.Parm(caps_.setab, pen.bg);
    }
  }
  if (!acs_known || acs != acs_now) s += acs ? caps_.smacs : caps_.rmacs;
  *acs_after = acs;
  return s;
}

std::string RowWriter::WholePen(const Pen& pen, bool acs) {
  const bool has_acs = caps_.sgr.find("%p9") != std::string::npos;
  const int bits = (pen.underline ? 1 : 0) | (pen.reverse ? 2 : 0) | (pen.blink ? 4 : 0) |
                   (pen.bold ? 8 : 0) | (has_acs && acs ? 16 : 0);
  if (!sgr_made_[bits]) {
    sgr_[bits] = ExpandCap(caps_.sgr, 0, bits & 1, (bits >> 1) & 1, (bits >> 2) & 1, 0,
                           (bits >> 3) & 1, 0, 0, (bits >> 4) & 1);
    sgr_made_[bits] = true;
  }
  std::string whole = sgr_[bits];
  if (whole.empty() || !(ResetsColours(whole) || caps_.colors == 0)) return {};
  if (pen.fg != -1) whole += format_.Parm(caps_.setaf, pen.fg);
  if (pen.bg != -1) whole += format_.Parm(caps_.setab, pen.bg);
  if (!has_acs) whole += acs ? caps_.smacs : caps_.rmacs;
  return whole;
}

void RowWriter::ChangePen(const Pen& pen, bool acs) {
  ShownState& s = *state_;
  bool acs_after = acs;
  std::string change = PenChange(pen, acs, &acs_after);
  // The whole set of attributes in one sgr, when that is shorter than a reset and additions.
  if (!caps_.sgr.empty() && (!s.pen_known || change.find(caps_.sgr0) == 0)) {
    std::string whole = WholePen(pen, acs);
    if (!whole.empty() && whole.size() < change.size()) change = std::move(whole);
  }
  out_->append(change);
  s.pen = pen;
  s.pen_known = true;
  s.acs = acs_after;
  s.acs_known = true;
}
