/*
 * Keeps a table of the cells last handed to curses and, at each Present, draws only those that
 * differ from video memory. Scrolls are applied to stdscr and to the table alike before the
 * comparison, so moved rows need no redrawing; the cursor is placed after the cells, and doupdate
 * then sends the whole update. Table entries marked invalid are drawn whatever they hold, which is
 * how a resize, a blink change or the notice leads to a full redraw.
 */
#include "platform/terminal_present.h"

#include <curses.h>

#include <algorithm>
#include <string_view>

#include "platform/terminal_glyphs.h"

namespace {

// The notice, broken into lines of at most `width` columns at its spaces.
void DrawNotice(int width) {
  std::string_view rest = kEnlargeNotice;
  for (int row = 0; !rest.empty() && row < LINES; ++row) {
    size_t take = std::min(rest.size(), static_cast<size_t>(std::max(width, 1)));
    if (take < rest.size()) {
      // The search includes the column just past the line, so a word that ends at the edge stays
      // whole. At width 20 the first line is "Please enlarge the", 18 columns.
      size_t space = rest.rfind(' ', take);
      if (space != std::string_view::npos && space > 0) take = space;
    }
    mvwaddnstr(stdscr, row, 0, rest.data(), static_cast<int>(take));
    rest.remove_prefix(take);
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  }
}

}  // namespace

Presenter::Presenter(const TerminalTraits& traits) : traits_(traits) {
  for (int a = 0; a < 256; ++a) {
    styles_[a] = CursesStyleFor(static_cast<uint8_t>(a), blink_, traits_.display, traits_.pairs);
  }
  pair_ready_.assign(LastPairOf(PairPlanFor(traits_.display, traits_.pairs)) + 1, false);
}

void Presenter::Invalidate() {
  erase_ = true;  // at the next Present: stdscr changes there only, or getch would show it
  notice_shown_ = false;
  // Matches neither 0 nor 1, so PlaceCursor sets the visibility again.
  cursor_ = -1;
  for (Shown& s : shown_) s.valid = false;
}

void Presenter::Present(VideoBios& bios) {
  // Taken before the size check: scrolls that come in while the notice is up are dropped, and the
  // full redraw after it makes up for them.
  std::vector<ScrollEvent> scrolls = bios.TakeScrolls();
  if (LINES < kMinTerminalRows || COLS < kMinTerminalColumns) {
    ShowNotice();
    return;
  }
  if (notice_shown_) Invalidate();
  if (shown_.size() != static_cast<size_t>(kScreenColumns) * LINES) {
    shown_.assign(static_cast<size_t>(kScreenColumns) * LINES, Shown{});
    erase_ = true;
  }
  if (erase_) {
    werase(stdscr);
    erase_ = false;
  }
  // The cached cells carry attributes of the old styles, so they are dropped too and each position
  // is drawn anew.
  if (bios.blink() != blink_) {
    blink_ = bios.blink();
    for (int a = 0; a < 256; ++a) {
      styles_[a] = CursesStyleFor(static_cast<uint8_t>(a), blink_, traits_.display, traits_.pairs);
      cells_[a].reset();
    }
    for (Shown& s : shown_) s.valid = false;
  }
  int rows = std::min(bios.rows(), LINES);
  for (const ScrollEvent& scroll : scrolls) ApplyScroll(scroll, rows);
  DrawChanges(bios, rows, kScreenColumns);
  PlaceCursor(bios, rows, kScreenColumns);
  wnoutrefresh(stdscr);
  doupdate();
}

void Presenter::ShowNotice() {
  if (!notice_shown_) {
    werase(stdscr);
    erase_ = false;
    DrawNotice(COLS);
    curs_set(0);
    leaveok(stdscr, TRUE);
    cursor_ = 0;
    notice_shown_ = true;
    for (Shown& s : shown_) s.valid = false;
  }
  wnoutrefresh(stdscr);
  doupdate();
}

void Presenter::ApplyScroll(const ScrollEvent& scroll, int rows) {
  if (scroll.left != 0 || scroll.right != kScreenColumns - 1 || scroll.top < 0 ||
      scroll.bottom >= rows || scroll.top > scroll.bottom || scroll.lines < 1) {
    return;  // not whole rows of the screen: the changed cells are drawn instead
  }
  int height = scroll.bottom - scroll.top + 1;
  int n = std::min(scroll.lines, height);
  wsetscrreg(stdscr, scroll.top, scroll.bottom);
  // wscrl does nothing while scrollok is off; it is on for this call alone, so that drawing in the
  // bottom right corner cannot scroll the window.
  scrollok(stdscr, TRUE);
  wscrl(stdscr, scroll.up ? n : -n);
  scrollok(stdscr, FALSE);
  wsetscrreg(stdscr, 0, LINES - 1);

  // What was shown moves with the rows; the rows scrolled in are blank, not what memory holds.
  auto row_of = [&](int r) { return shown_.begin() + static_cast<ptrdiff_t>(r) * kScreenColumns; };
  // The copy starts at the end the text moves towards, so no row is overwritten before it is read.
  // With rows 0 to 23 going up by 2, row 0 takes row 2, and rows 22 and 23 become invalid.
  if (scroll.up) {
    for (int r = scroll.top; r <= scroll.bottom; ++r) {
      if (r + n <= scroll.bottom) {
        std::copy(row_of(r + n), row_of(r + n) + kScreenColumns, row_of(r));
      } else {
        std::fill(row_of(r), row_of(r) + kScreenColumns, Shown{});
      }
    }
  } else {
    for (int r = scroll.bottom; r >= scroll.top; --r) {
      if (r - n >= scroll.top) {
        std::copy(row_of(r - n), row_of(r - n) + kScreenColumns, row_of(r));
      } else {
        std::fill(row_of(r), row_of(r) + kScreenColumns, Shown{});
      }
    }
  }
}

int Presenter::PairFor(const CursesStyle& style) {
  if (style.pair <= 0 || style.pair >= static_cast<int>(pair_ready_.size())) return 0;
  if (!pair_ready_[style.pair]) {
    init_pair(static_cast<short>(style.pair), static_cast<short>(style.fg),
              static_cast<short>(style.bg));
    pair_ready_[style.pair] = true;
  }
  return style.pair;
}

// The reference points into the cache and holds until a blink change in Present frees the row.
const cchar_t& Presenter::CursesCellFor(Cell cell) {
  std::unique_ptr<CellRow>& row = cells_[cell.attr];
  if (!row) row = std::make_unique<CellRow>();
  cchar_t& made = row->cells[cell.ch];
  if (row->made[cell.ch]) return made;
  const CursesStyle& style = styles_[cell.attr];
  wchar_t text[2] = {L' ', L'\0'};
  attr_t attrs = A_NORMAL;
  int pair = 0;
  if (!style.blank) {
    OutputGlyph glyph = GlyphFor(cell.ch, traits_.utf8);
    text[0] = static_cast<wchar_t>(glyph.ch);
    if (glyph.line_graphics) {
      chtype acs = NCURSES_ACS(glyph.ch);
      // The ACS entry holds a character and its character set flag together; setcchar takes them
      // apart.
      text[0] = static_cast<wchar_t>(acs & A_CHARTEXT);
      attrs |= acs & A_ALTCHARSET;
    }
    if (style.bold) attrs |= A_BOLD;
    if (style.underline) attrs |= A_UNDERLINE;
    if (style.reverse) attrs |= A_REVERSE;
    if (style.blink) attrs |= A_BLINK;
    pair = PairFor(style);
  }
  setcchar(&made, text, attrs, static_cast<short>(pair), nullptr);
  row->made.set(cell.ch);
  return made;
}

void Presenter::DrawChanges(const VideoBios& bios, int rows, int cols) {
  const Cell* memory = bios.memory();
  cchar_t run[kScreenColumns];
  for (int r = 0; r < rows; ++r) {
    const Cell* line = memory + static_cast<ptrdiff_t>(r) * kScreenColumns;
    Shown* shown = shown_.data() + static_cast<ptrdiff_t>(r) * kScreenColumns;
    int c = 0;
    while (c < cols) {
      if (shown[c].valid && shown[c].cell == line[c]) {
        ++c;
        continue;
      }
      // Neighbouring changes go out in one call: columns 10 to 12 give start 10 and n 3. A run
      // cannot outgrow the buffer, since cols is kScreenColumns.
      int start = c, n = 0;
      for (; c < cols && !(shown[c].valid && shown[c].cell == line[c]); ++c) {
        run[n++] = CursesCellFor(line[c]);
        shown[c] = Shown{line[c], true};
      }
      mvwadd_wchnstr(stdscr, r, start, run, n);
    }
  }
}

void Presenter::PlaceCursor(const VideoBios& bios, int rows, int cols) {
  // With 25 BIOS rows on a 24-line terminal, a cursor in row 24 is hidden.
  bool visible = bios.cursor_visible() && bios.cursor_row() < rows && bios.cursor_col() < cols;
  int want = visible ? 1 : 0;
  if (want != cursor_) {
    curs_set(want);
    leaveok(stdscr, visible ? FALSE : TRUE);
    cursor_ = want;
  }
  // Done after the drawing, which moves the cursor of stdscr.
  if (visible) wmove(stdscr, bios.cursor_row(), bios.cursor_col());
}
