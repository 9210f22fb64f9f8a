// Presents video memory on the terminal. The presenter keeps the cells the terminal shows,
// compares them with video memory and builds one buffer of terminfo sequences that brings the
// terminal up to date: BIOS scrolls as terminal scrolls (a scroll region or line insertion and
// deletion, whichever is shorter), rows that the terminal shows at other rows as a terminal
// scroll where that is shorter (terminal_scroll_find.h), then the changed rows
// (terminal_row_writer.h) in the order that is shortest.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "platform/terminal/terminal_cap_format.h"
#include "platform/terminal/terminal_caps.h"
#include "platform/terminal/terminal_look.h"
#include "platform/terminal/terminal_moves.h"
#include "platform/terminal/terminal_row_writer.h"
#include "platform/terminal/terminal_scroll_find.h"
#include "platform/video_bios.h"

inline constexpr int kMinTerminalColumns = 80;
inline constexpr int kMinTerminalRows = 24;
inline constexpr char kEnlargeNotice[] = "Please enlarge the window to at least 80 x 24";

class Presenter {
 public:
  Presenter(const TerminalCaps& caps, const PresentTraits& traits);
  Presenter(const Presenter&) = delete;
  Presenter& operator=(const Presenter&) = delete;

  /// The bytes that bring a terminal of rows x cols up to date with the adapter's video
  /// memory and cursor; empty when nothing changed. Valid until the next call.
  std::string_view Present(VideoBios& bios, int rows, int cols);
  /// The next Present clears the terminal and draws every cell (it was cleared, resized or
  /// taken back).
  void Invalidate();

 private:
  // What drawing changed, kept to try another way: the bytes so far and the terminal's state.
  struct Drawn {
    size_t out_size;
    ShownState state;
  };
  // Into the storage of the last save: copying into vectors of the size wanted is a copy
  // of bytes, not an allocation.
  void Save(Drawn* d) const {
    d->out_size = out_.size();
    d->state = state_;
  }
  void Restore(const Drawn& d);
  // The states kept to try a second way: around a scroll found, and around another order of
  // the rows (within the first).
  struct SecondWay {
    Drawn before, after_first;
    std::string first;
  };
  SecondWay shift_way_, order_way_;
  /// The shorter of the bytes from way->before to now and of those that `draw` gives from
  /// there: the terminal's state left as the shorter leaves it.
  template <typename Draw>
  void KeepShorter(SecondWay* way, Draw draw);

  void ShowNotice(int rows, int cols);
  void Clear(const VideoBios& bios);
  /// The commonest blank attribute of the `cells` that erasing shows, or -1.
  int CommonestBlank(const Cell* cells, int from_row, int to_row, bool pen_change) const;
  /// Attribute a's `count` blanks are more than `most` and erasing shows them in the pen.
  bool TakesBlank(int a, int count, int most, bool pen_change) const;
  /// Scrolls rows of the terminal as video memory's rows moved; false when the terminal
  /// cannot scroll them. The rows scrolled in come out blank in the pen of the commonest
  /// blank that memory has there, when erasing shows that blank: set first when
  /// `pen_change`, else only when the pen stands so already.
  bool ApplyScroll(const ScrollEvent& scroll, int rows, const Cell* memory, bool pen_change,
                   size_t* pen_bytes = nullptr);
  /// The bytes of a scroll by a region; *cursor_row where it leaves the cursor.
  std::string ScrollByRegion(const ScrollEvent& scroll) const;
  /// The bytes of a scroll by deleting and inserting lines; *cursor_row likewise.
  std::string ScrollByLines(const ScrollEvent& scroll, int* cursor_row) const;
  /// What was shown moves with the rows; the rows scrolled in show blank_attr, or are not
  /// known (-1).
  void MoveShown(const ScrollEvent& scroll, int blank_attr);
  /// A scroll found of rows shown elsewhere, and the changes drawn after it.
  void PresentShift(const FoundScroll& found, const Cell* memory, int rows, bool cleared);
  /// The changed rows in the order that is shortest to draw; `cleared` when the terminal
  /// was cleared for them.
  void DrawChanges(const Cell* memory, int rows, bool cleared);
  /// Every row, `first` (when not -1) before the others; or, with `rotate`, the rows from
  /// `first` to the last and then those above it.
  void DrawRows(const Cell* memory, int rows, int first, bool rotate);
  /// The first row with changes whose first change is drawn in the pen as it stands, or -1.
  int FirstRowInPen(const Cell* memory, int rows);
  /// Row r has changes and its first change is drawn in the pen as it stands.
  bool StartsInPen(const Cell* memory, int r);
  void PlaceCursor(const VideoBios& bios, int rows);
  CursorAt Cursor() const {
    return CursorAt{state_.cur_row, state_.cur_col, state_.region_known, state_.region_top,
                    state_.region_bottom};
  }

  TerminalCaps caps_;
  PresentTraits traits_;
  CapFormat format_;
  MovePlanner moves_;
  TerminalLook look_;
  ShownState state_;
  RowTails tails_;
  std::string out_;
  RowWriter writer_;
  bool blink_ = true;
  int rows_ = 0, cols_ = 0;  // the terminal's size as last presented
  bool clear_ = true;        // the terminal is to be cleared first
  bool notice_shown_ = false;
  bool first_clear_ = true;  // the terminal as found has the whole screen as its region
  int cursor_shown_ = -1;    // 0 hidden, 1 shown, -1 not set yet
};
