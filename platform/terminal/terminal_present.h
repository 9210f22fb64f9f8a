// Presents video memory on the terminal. The presenter keeps the cells the terminal shows,
// compares them with video memory and builds one buffer of terminfo sequences that brings the
// terminal up to date: BIOS scrolls as terminal scrolls (a scroll region or line insertion and
// deletion, whichever is shorter), rows that the terminal shows at other rows (a page redrawn
// one row short of a page) as a terminal scroll where that is shorter, then the changed cells
// with the shortest cursor movements and only the attribute changes they need, blank tails as
// erase to end of line, runs of one cell as a repeat or an erase of characters.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "platform/terminal/terminal_caps.h"
#include "platform/terminal/terminal_colours.h"
#include "platform/video_bios.h"

inline constexpr int kMinTerminalColumns = 80;
inline constexpr int kMinTerminalRows = 24;
inline constexpr char kEnlargeNotice[] = "Please enlarge the window to at least 80 x 24";

/// What the presenter needs to know of the terminal besides its entry.
struct PresentTraits {
  bool utf8 = false;
  DisplayClass display = DisplayClass::kMonochrome;
  int pairs = 0;  // colour combinations the terminal offers (colours squared, capped)
};

class Presenter {
 public:
  Presenter(const TerminalCaps& caps, const PresentTraits& traits);

  /// The bytes that bring a terminal of rows x cols up to date with the adapter's video
  /// memory and cursor; empty when nothing changed. Valid until the next call.
  std::string_view Present(VideoBios& bios, int rows, int cols);
  /// The next Present clears the terminal and draws every cell (it was cleared, resized or
  /// taken back).
  void Invalidate();

 private:
  // What the terminal's pen is: the attributes text is written with.
  struct Pen {
    int fg = -1, bg = -1;  // terminal colours, -1 the terminal's own
    bool bold = false, underline = false, reverse = false, blink = false;
    bool operator==(const Pen&) const = default;
  };
  // A cell as it goes out: its glyph's bytes and the pen it is drawn with.
  struct Glyph {
    char bytes[4];
    uint8_t size;
    bool acs;  // through the alternate character set
  };

  /// How a cell goes out: a space where its attribute shows no glyph.
  const Glyph& GlyphOf(const Cell& cell) const {
    return blank_[cell.attr] ? glyphs_[' '] : glyphs_[cell.ch];
  }
  void BuildGlyphs();
  void BuildPens(bool blink);
  void ShowNotice(int rows, int cols);
  /// Scrolls rows of the terminal as video memory's rows moved; false when the terminal
  /// cannot scroll them. The rows scrolled in come out blank in the pen of the commonest
  /// blank that `memory` has there, when erasing shows that blank: set first when
  /// `pen_change`, else only when the pen stands so already.
  bool ApplyScroll(const ScrollEvent& scroll, int rows, const Cell* memory, bool pen_change,
                   size_t* pen_bytes = nullptr);
  /// Rows of video memory that the terminal shows at other rows: the shift of a run of rows
  /// that saves the most cells to draw, as a scroll, and the fewest bytes it saves drawing
  /// those rows; false when none is worth one.
  bool FindShift(const Cell* memory, int rows, ScrollEvent* shift, int* saved) const;
  // What FindShift works with, kept from one present to the next.
  struct ShiftSearch {
    std::vector<uint8_t> row_same, shown_known;
    std::vector<int> changed, erased_of, shifts;
    std::vector<uint64_t> memory_hash, shown_row_hash;
    std::vector<std::pair<uint64_t, int>> shown_hash;
  };
  mutable ShiftSearch shift_search_;
  /// The changed rows in the order that is shortest to draw; `cleared` when the terminal
  /// was cleared for them.
  void DrawChanges(const Cell* memory, int rows, bool cleared);
  void DrawRow(const Cell* line, int r);
  /// Every row, `first` (when not -1) before the others; or, with `rotate`, the rows from
  /// `first` to the last and then those above it.
  void DrawRows(const Cell* memory, int rows, int first, bool rotate);
  /// Row r of the terminal is known to show line, row r of the video memory being presented
  /// (a comparison of whole rows, remembered until the row changes).
  bool RowSame(int r, const Cell* line) const;
  /// What the terminal shows changed at rows that RowSame may have compared.
  void ForgetSameRows() const { std::fill(same_rows_.begin(), same_rows_.end(), kSameUnknown); }
  /// How many rows have changes.
  int ChangedRows(const Cell* memory, int rows) const;
  /// The first row with changes, or -1.
  int FirstChangedRow(const Cell* memory, int rows) const;
  /// What drawing changes, kept to try another order of the rows: what is shown of every
  /// row, or of `rows` alone when partial.
  struct Drawn {
    size_t out_size;
    bool partial;
    std::vector<int> rows;
    std::vector<Cell> shown;
    std::vector<uint8_t> known;
    std::vector<int8_t> same_rows;
    int cur_row, cur_col;
    Pen pen;
    bool pen_known, acs, acs_known;
    bool region_known;
    int region_top, region_bottom;
  };
  void Save(Drawn* d, const std::vector<int>* rows = nullptr) const;
  void Restore(const Drawn& d);
  // The states kept while the rows are drawn a second way: around a scroll found, and
  // around another order of the rows (within the first); with the bytes of the first way.
  Drawn shift_before_, shift_after_, order_before_, order_after_;
  std::string shift_out_, order_out_;
  std::vector<int> order_rows_;  // the rows with changes, when another order is tried
  std::string region_way_, lines_way_;  // the two ways of a scroll, the shorter taken
  /// *net: the most bytes that drawing the rows a scroll brought in can cost more than
  /// drawing them as `before` had them (less when it saves); false when not known (rows the
  /// scroll left unknown).
  bool ShiftLoss(const Drawn& before, const ScrollEvent& shift, const Cell* memory,
                 int* net) const;
  /// Where the blank tail of a row of video memory begins, as drawing takes it: blanks in
  /// the pen of the last cell, where erasing to end of line draws that pen; kCols for none.
  int TailOf(const Cell* line) const;
  /// TailOf row r of the video memory being presented (found at its first use).
  int BlankTail(int r) const {
    uint8_t& tail = tails_[static_cast<size_t>(r)];
    if (tail == kTailUnknown)
      tail = static_cast<uint8_t>(TailOf(memory_ + static_cast<ptrdiff_t>(r) * kScreenColumns));
    return tail;
  }
  /// The first row with changes whose first change is drawn in the pen as it stands, or -1.
  int FirstRowInPen(const Cell* memory, int rows) const;
  /// Row r has changes and its first change is drawn in the pen as it stands.
  bool StartsInPen(const Cell* memory, int r) const;
  void PlaceCursor(const VideoBios& bios, int rows);

  void MoveTo(int row, int col) {
    if (row != cur_row_ || col != cur_col_) MoveCursor(row, col);
  }
  void MoveCursor(int row, int col);
  /// Moves the cursor forward along the row being drawn by writing the cells between again,
  /// where that is certainly the shortest way (no other move is planned); false otherwise.
  bool WriteOver(int row, int col);
  /// Fewer bytes than any move along a row can take; 0 where that is not known.
  size_t LeastMove() const;
  /// A way of moving the cursor, not yet written: a capability expanded with a and b, or
  /// written a times, or the cells of the row being drawn from a to b written again.
  struct Step {
    const std::string* cap = nullptr;
    bool parm = false;
    bool over = false;
    int a = 0, b = 0;
    size_t size = 0;  // 0 for none
  };
  struct MovePlan {
    Step first, second;
  };
  Step ParmStep(const std::string& cap, int a, int b = 0) const;
  Step RepeatStep(const std::string& s, int n) const;
  /// *best becomes candidate where that is a way and shorter.
  static void Better(Step* best, const Step& candidate);
  void PutStep(std::string* out, const Step& step) const;
  /// The shortest way from the cursor to (row, col).
  MovePlan PlanMove(int row, int col) const;
  /// Appends its bytes to out.
  void AppendMove(std::string* out, int row, int col) const;
  /// Relative or absolute moves along one axis; none (size 0) when there is none.
  Step VerticalStep(int from, int to) const;
  Step HorizontalStep(int from, int to, int row) const;
  /// The bytes of writing the cells of the row being drawn from `from` to `to` again, where
  /// they are known, shown as they are and in the pen, and fewer than `limit`; 0 otherwise.
  size_t OverSize(int row, int from, int to, size_t limit) const;
  /// Appends those cells' glyphs.
  void PutOver(std::string* out, int from, int to) const;
  /// Sets the pen and the character set for the next glyphs.
  void SetPen(const Pen& pen, bool acs) {
    if (!(pen_known_ && acs_known_ && acs == acs_ && pen == pen_)) ChangePen(pen, acs);
  }
  void ChangePen(const Pen& pen, bool acs);
  /// The bytes from the pen now to `pen`: a reset where an attribute goes off, then what
  /// is added; *acs_after the character set after them.
  std::string PenChange(const Pen& pen, bool acs, bool* acs_after) const;
  /// Erase to end of line draws blanks in this pen.
  bool Erases(const Pen& pen) const;
  /// Erasing (lines, characters, scrolled-in rows) leaves blanks as drawn in this pen.
  bool ErasesIn(const Pen& pen) const;
  void Put(std::string_view s) { out_.append(s); }
  /// Appends cap expanded with a and b.
  void AppendParm(std::string* out, const std::string& cap, int a, int b = 0) const;
  /// cap (one of caps_'s strings) expanded with a and b.
  std::string Parm(const std::string& cap, int a, int b = 0) const;
  /// How many bytes Parm gives (a move is sized a dozen ways before one is written: a plain
  /// capability's size is worked out here, from its form, for parameters of a few digits).
  size_t ParmSize(const std::string& cap, int a, int b = 0) const {
    const size_t which = CapIndex(cap);
    if (which < plain_form_.size() && plain_form_[which] == 1 && a >= 0 && a < 999 && b >= 0 &&
        b < 999) {
      const SizeForm& form = size_forms_[which];
      auto digits = [](int v) { return v < 10 ? 1 : v < 100 ? 2 : v < 1000 ? 3 : 4; };
      return form.text + form.uses[0] * digits(a + form.increment) +
             form.uses[1] * digits(b + form.increment);
    }
    return ParmSizeOf(cap, a, b);
  }
  size_t ParmSizeOf(const std::string& cap, int a, int b) const;
  /// cap's place among the strings of caps_ (past plain_ for any other string).
  size_t CapIndex(const std::string& cap) const;
  /// The plain form of capability `which` (parsed at its first use), or null when it has none.
  const PlainCap* PlainForm(size_t which, const std::string& cap) const;
  void Forget();  // nothing shown is known

  TerminalCaps caps_;
  PresentTraits traits_;
  bool sgr0_resets_colours_ = false;
  bool sgr0_ends_acs_ = false;
  std::array<Glyph, 256> glyphs_{};
  std::array<Pen, 256> pens_{};  // of each attribute byte under the blink toggle
  std::array<bool, 256> blank_{};  // the attribute shows no glyph (monochrome, fg == bg)
  std::array<uint8_t, 256> pen_class_{};  // the first attribute byte of the same pen
  bool blink_ = true;

  std::string out_;
  // An expansion of one of caps_'s strings, remembered.
  struct Expansion {
    uint32_t key = 0;  // the capability and parameters; 0 for none
    uint8_t size = 0;
    char bytes[11];
  };
  static constexpr int kExpansionBits = 8;
  mutable std::array<Expansion, 1 << kExpansionBits> expansions_{};
  // A change of the pen, remembered: the pens before and after (0 for none), the bytes.
  struct PenChangeEntry {
    uint64_t key = 0;
    uint8_t size = 0;
    bool acs_after = false;
    char bytes[38];
  };
  static constexpr int kPenChangeBits = 6;
  std::array<PenChangeEntry, 1 << kPenChangeBits> pen_changes_{};
  // caps_'s strings of the plainest form, by their place in caps_: 0 not looked at yet,
  // 1 formatted by plain_, 2 expanded otherwise.
  mutable std::array<PlainCap, 48> plain_;
  mutable std::array<uint8_t, 48> plain_form_{};
  // What a plain one's size depends on, set when it is parsed.
  struct SizeForm {
    size_t text;
    int uses[2];
    int increment;
  };
  mutable std::array<SizeForm, 48> size_forms_{};
  std::array<std::string, 32> sgr_;  // sgr by its attributes
  std::array<bool, 32> sgr_made_{};
  int rows_ = 0, cols_ = 0;  // the terminal's size as last presented
  const Cell* memory_ = nullptr;  // the video memory being presented
  static constexpr uint8_t kTailUnknown = 0xFF;
  mutable std::vector<uint8_t> tails_;  // TailOf each row of memory_, or kTailUnknown
  static constexpr int8_t kSameUnknown = -1;
  mutable std::vector<int8_t> same_rows_;  // RowSame of each row of memory_, or kSameUnknown
  int least_move_ = -1;        // LeastMove, -1 before it is worked out
  std::vector<Cell> shown_;  // 80 per row
  std::vector<uint8_t> known_;  // 1 where shown_ holds what the terminal shows
  bool clear_ = true;        // the terminal is to be cleared first
  bool notice_shown_ = false;
  // The terminal's state as last written; unknown ones are set before use.
  int cur_row_ = -1, cur_col_ = -1;
  Pen pen_;
  bool pen_known_ = false;
  bool colours_known_ = false;
  bool acs_ = false;
  bool acs_known_ = false;
  int cursor_shown_ = -1;  // 0 hidden, 1 shown, -1 not set yet
  // The scroll region, 0-based rows; kept set between scrolls of the same rows.
  bool region_known_ = false;
  int region_top_ = 0, region_bottom_ = 0;
  bool first_clear_ = true;  // the terminal as found has the whole screen as its region
  // The video memory row being drawn, for rewriting cells instead of moving over them.
  const Cell* cur_line_ = nullptr;
  int cur_shown_row_ = -1;
};
