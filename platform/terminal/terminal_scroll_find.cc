#include "platform/terminal/terminal_scroll_find.h"

#include <string.h>

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

constexpr int kCols = kScreenColumns;
// Rows that the terminal shows elsewhere are looked for when at least this many changed.
constexpr int kMinShiftedRows = 3;
// A block of rows drawn anew is erased by a scroll when the estimate of what that saves
// (about two bytes a changed blank tail) is above this.
constexpr int kMinErasedTails = 16;
// A scroll costs a dozen bytes or more.
constexpr int kScrollCost = 12;
// Rows that repeat all over (more shifts than this bring some row back) have no one shift.
constexpr size_t kMaxShifts = 8;

// The bits of a cell's character in its word, and a space there.
constexpr uint16_t kCharBits = std::bit_cast<uint16_t>(Cell{0xFF, 0});
constexpr uint16_t kSpaceChar = std::bit_cast<uint16_t>(Cell{' ', 0});

uint64_t RowHash(const Cell* line) {
  uint64_t h = 14695981039346656037u;
  for (size_t i = 0; i < kCols * sizeof(Cell); i += sizeof(uint64_t)) {
    uint64_t word;
    memcpy(&word, reinterpret_cast<const char*>(line) + i, sizeof word);
    h = (h ^ word) * 1099511628211u;
    h ^= h >> 29;
  }
  return h;
}

// The search over one present: what each row saves, remembered by row.
class Search {
 public:
  Search(const ShownState& shown, const Cell* memory, int rows, int term_rows,
         const TerminalLook& look, const RowTails& tails)
      : shown_(shown),
        memory_(memory),
        rows_(rows),
        term_rows_(term_rows),
        look_(look),
        tails_(tails),
        same_(static_cast<size_t>(rows)),
        erased_(static_cast<size_t>(rows), INT_MIN) {
    for (int r = 0; r < rows; ++r) {
      const size_t i = static_cast<size_t>(r);
      const bool compared = i < shown.same_rows.size() && shown.same_rows[i] >= 0;
      same_[i] = compared ? shown.same_rows[i] != 0 : ShowsRow(shown, r, Line(r));
    }
  }
  std::optional<FoundScroll> Find();

 private:
  const Cell* Line(int r) const { return memory_ + static_cast<ptrdiff_t>(r) * kCols; }
  const uint8_t* Known(int r) const { return shown_.known.data() + static_cast<size_t>(r) * kCols; }
  bool Same(int r) const { return same_[static_cast<size_t>(r)] != 0; }
  int Tail(int r) const { return tails_.Of(r); }
  std::vector<int> Changed() const;
  int Least(int r, bool known_before) const;
  int ErasedNow(int r) const;
  int Erased(int r) {
    int& e = erased_[static_cast<size_t>(r)];
    if (e == INT_MIN) e = ErasedNow(r);
    return e;
  }
  void EraseBlock();
  std::vector<int> Shifts(const std::vector<int>& changed) const;
  bool Matches(int r, int k) const;
  void TryShift(int k);
  void Offer(int saving, const ScrollEvent& scroll, int saved) {
    if (saving <= best_saving_) return;
    best_saving_ = saving;
    best_ = FoundScroll{scroll, saved};
  }

  const ShownState& shown_;
  const Cell* memory_;
  int rows_, term_rows_;
  const TerminalLook& look_;
  const RowTails& tails_;
  std::vector<uint8_t> same_;
  std::vector<int> erased_;
  std::vector<uint64_t> memory_hash_, shown_hash_;  // shown_hash_ 0 where not known
  int best_saving_ = 0;
  FoundScroll best_{};
};

// Rows worth finding elsewhere: changed, and not blank (a blank row is an erase).
std::vector<int> Search::Changed() const {
  std::vector<int> changed;
  for (int r = 0; r < rows_; ++r) {
    const Cell* line = Line(r);
    if (Same(r)) continue;
    int c = 0;
    while (c < kCols && look_.IsBlank(line[c])) ++c;
    if (c < kCols) changed.push_back(r);
  }
  return changed;
}

// The fewest bytes drawing a row can take: each changed cell before its blank tail is
// written (a run of one cell is a repeat or an erase of a few bytes), a changed tail is an
// erase to end of line at least.
int Search::Least(int r, bool known_before) const {
  const Cell* line = Line(r);
  const Cell* shown = shown_.ShownRow(r);
  const uint8_t* known = Known(r);
  auto same = [&](int c) { return known_before && known[c] && shown[c] == line[c]; };
  const int tail = Tail(r);
  const int limit = r == term_rows_ - 1 ? kCols - 1 : kCols;  // the last cell may be left out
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
}

// What a row scrolled in saves, roughly: its changed blank tail, erased by the scroll, less
// the cells before it that it shows already and are then drawn again.
int Search::ErasedNow(int r) const {
  if (Same(r)) return -Least(r, false);
  const Cell* line = Line(r);
  const Cell* shown = shown_.ShownRow(r);
  const uint8_t* known = Known(r);
  const int tail = Tail(r);
  // Cells shown as they are, compared as 16-bit words, in loops of whole rows without
  // branches; kept_glyph[c + 1] for cell c, so that [c] is the cell before it.
  std::array<uint8_t, kCols> kept;
  std::array<uint8_t, kCols + 1> kept_glyph;
  kept_glyph[0] = 0;
  for (int c = 0; c < kCols; ++c) {
    const uint16_t cell = CellWord(line[c]);
    kept[c] = static_cast<uint8_t>((known[c] != 0) & (CellWord(shown[c]) == cell));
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
  if (!look_.Erases(look_.pens[line[kCols - 1].attr])) return -drawn_again;
  return std::min(changed_tail, 2) - drawn_again;
}

// Rows drawn anew all over (a page of its own): a scroll of the whole block of them erases
// their blank tails at once.
void Search::EraseBlock() {
  // Cheaply first: enough changed rows that end in a blank that erasing draws.
  int blank_ends = 0;
  for (int r = 0; r < rows_; ++r) {
    const Cell& last = Line(r)[kCols - 1];
    if (look_.IsBlank(last) && look_.Erases(look_.pens[last.attr]) && !Same(r)) ++blank_ends;
  }
  if (blank_ends * 2 <= kMinErasedTails) return;
  for (int i = 0; i < rows_;) {
    if (Same(i)) {
      ++i;
      continue;
    }
    int j = i;
    while (j + 1 < rows_ && !Same(j + 1)) ++j;
    int top = i, bottom = j;
    // Rows at its ends that mostly show what they are to show (a bar with a new line
    // number) are left out.
    while (bottom > top && Erased(bottom) < 0) --bottom;
    while (top < bottom && Erased(top) < 0) ++top;
    if (bottom - top + 1 >= kMinShiftedRows) {
      // Worth a scroll only where many tails are erased: the estimate is rough, and where it
      // is not certain both ways are drawn.
      int saving = 0;
      for (int r = top + 1; r <= bottom; ++r) saving += Erased(r);
      if (saving > kMinErasedTails) {
        Offer(saving, ScrollEvent{top, 0, bottom, kCols - 1, bottom - top, true}, 0);
      }
    }
    i = j + 1;
  }
}

// The shifts that bring some changed row from where the terminal shows it.
std::vector<int> Search::Shifts(const std::vector<int>& changed) const {
  std::vector<std::pair<uint64_t, int>> by_hash;
  for (int r = 0; r < rows_; ++r) {
    if (shown_hash_[static_cast<size_t>(r)] != 0) by_hash.emplace_back(shown_hash_[r], r);
  }
  std::sort(by_hash.begin(), by_hash.end());
  std::vector<int> shifts;
  for (int r : changed) {
    auto range =
        std::equal_range(by_hash.begin(), by_hash.end(), std::make_pair(memory_hash_[r], 0),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto it = range.first; it != range.second; ++it) {
      if (it->second != r && Matches(r, it->second - r)) shifts.push_back(it->second - r);
    }
  }
  std::sort(shifts.begin(), shifts.end());
  shifts.erase(std::unique(shifts.begin(), shifts.end()), shifts.end());
  if (shifts.size() > kMaxShifts) shifts.clear();
  return shifts;
}

// Row r of memory is shown at row r + k.
bool Search::Matches(int r, int k) const {
  const int from = r + k;
  return from >= 0 && from < rows_ && shown_hash_[static_cast<size_t>(from)] == memory_hash_[r] &&
         shown_.RowKnown(from) && memcmp(shown_.ShownRow(from), Line(r), kCols * sizeof(Cell)) == 0;
}

void Search::TryShift(int k) {
  for (int a = 0; a < rows_;) {
    if (!Matches(a, k)) {
      ++a;
      continue;
    }
    int b = a;
    while (b + 1 < rows_ && Matches(b + 1, k)) ++b;
    // Rows a..b come from a+k..b+k; the scroll covers both, and the rows it scrolls in are
    // drawn anew.
    const int top = k > 0 ? a : a + k;
    const int bottom = k > 0 ? b + k : b;
    const int n = k > 0 ? k : -k;
    int drawn_saving = 0;  // of the rows shown elsewhere, not drawn now
    for (int r = a; r <= b; ++r) {
      if (!Same(r)) drawn_saving += Least(r, true);
    }
    int saving = drawn_saving;
    const int in_top = k > 0 ? bottom - n + 1 : top;
    for (int r = in_top; r < in_top + n; ++r) saving += Erased(r);
    Offer(saving, ScrollEvent{top, 0, bottom, kCols - 1, n, k > 0}, drawn_saving);
    a = b + 1;
  }
}

std::optional<FoundScroll> Search::Find() {
  // A few changed rows (a scroll by a row with a bar, a changed word) are not worth it.
  const std::vector<int> changed = Changed();
  if (changed.size() < static_cast<size_t>(kMinShiftedRows)) return std::nullopt;
  EraseBlock();
  memory_hash_.assign(static_cast<size_t>(rows_), 0);
  shown_hash_.assign(static_cast<size_t>(rows_), 0);
  for (int r = 0; r < rows_; ++r) {
    memory_hash_[r] = RowHash(Line(r));
    if (shown_.RowKnown(r)) shown_hash_[r] = RowHash(shown_.ShownRow(r)) | 1;
  }
  // Known rows' hashes are odd: 0 marks a row not known.
  for (uint64_t& h : memory_hash_) h |= 1;
  for (int k : Shifts(changed)) TryShift(k);
  if (best_saving_ <= kScrollCost) return std::nullopt;
  return best_;
}

// Flags of the cells of a row, one byte a cell, with room to read 8 bytes from any cell.
using RowFlags = std::array<uint8_t, kCols + 8>;

// What drawing row r of memory costs more with the terminal as `now` shows it than as
// `before` did.
int RowLoss(const ShownState& before, const ShownState& now, int r, const Cell* line, int tail,
            const TerminalCaps& caps, const TerminalLook& look) {
  // A pen change of the longest kind: a reset and both colours of 256.
  constexpr int kPenChange = 30;
  const size_t at = static_cast<size_t>(r) * kCols;
  // Each cell shown as memory has it before the scroll, after it, and drawn before but to
  // be drawn now: compared as 16-bit words, in loops without branches.
  RowFlags was{}, is{}, redrawn{};
  for (int c = 0; c < kCols; ++c) {
    const uint16_t cell = CellWord(line[c]);
    is[c] = CellWord(now.shown[at + c]) == cell;
    was[c] = static_cast<uint8_t>(static_cast<int>(before.known[at + c] != 0) &
                                  static_cast<int>(CellWord(before.shown[at + c]) == cell));
    redrawn[c] = static_cast<uint8_t>(was[c] & (is[c] ^ 1));
  }
  // The span of cells that had changes.
  const uint8_t* first_unset = static_cast<const uint8_t*>(memchr(was.data(), 0, kCols));
  const int first = first_unset == nullptr ? -1 : static_cast<int>(first_unset - was.data());
  int last = first < 0 ? -1 : kCols - 1;
  while (last > first && was[last]) --last;
  // A changed blank tail that the scroll erased takes no erase to end of line now.
  int tail_changed = 0, tail_not_drawn = 0;
  for (int c = 0; c < kCols; ++c) {
    const int in_tail = c >= tail;
    tail_changed += in_tail & (was[c] ^ 1);
    tail_not_drawn += in_tail & (is[c] ^ 1);
  }
  int loss = 0;
  if (tail_not_drawn == 0) loss -= std::min(tail_changed, static_cast<int>(caps.el.size()));
  // Cells that were drawn already and are now to be drawn: a run inside the span was
  // crossed at a byte's cost at least; one outside it takes a move to reach.
  for (int c = 0; c < kCols; ++c) {
    if (!redrawn[c]) continue;
    const int start = c;
    int bytes = 0;
    for (; c < kCols && redrawn[c]; ++c) {
      bytes += look.GlyphOf(line[c]).size;
      if (c > 0 && look.pen_class[line[c].attr] != look.pen_class[line[c - 1].attr])
        bytes += kPenChange;
    }
    const bool inside = first >= 0 && first < start && c <= last;
    loss += inside ? bytes - 1 : bytes + (start > 0 ? 8 : 0);
  }
  return loss;
}

}  // namespace

std::optional<int> ShiftLoss(const ShownState& before, const ShownState& now,
                             const ScrollEvent& shift, const Cell* memory, const TerminalCaps& caps,
                             const TerminalLook& look, const RowTails& tails) {
  const int in_top = shift.up ? shift.bottom - shift.lines + 1 : shift.top;
  int loss = 0;
  for (int r = in_top; r < in_top + shift.lines; ++r) {
    if (!now.RowKnown(r)) return std::nullopt;
    loss += RowLoss(before, now, r, memory + static_cast<ptrdiff_t>(r) * kCols, tails.Of(r), caps,
                    look);
  }
  return loss;
}

std::optional<FoundScroll> FindScroll(const ShownState& shown, const Cell* memory, int rows,
                                      int term_rows, const TerminalCaps& caps,
                                      const TerminalLook& look, const RowTails& tails) {
  if (caps.csr.empty() && (caps.dl.empty() || caps.il.empty())) return std::nullopt;
  return Search(shown, memory, rows, term_rows, look, tails).Find();
}
