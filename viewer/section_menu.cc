/*
 * Runs the full-screen section menu as a loop of drawing and key reading. ShowSectionMenu clears
 * the screen, lets RunSectionMenu do the choosing, then moves the view and redraws the page. The
 * outcome travels through shared viewer state: v.menu.MenuItem is the highlighted item,
 * v.input.PromptExitKey is 0 for accept or Escape for cancel, and v.ending() tells that the
 * program is over. The layout is worked out again on every full draw.
 */
#include "viewer/section_menu.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "document/header_ranges.h"
#include "input/keyboard.h"
#include "input/upper_cased.h"
#include "output/block_marking.h"
#include "platform/pc_keys.h"
#include "screen/areas.h"
#include "screen/cursor.h"
#include "screen/direct_write.h"
#include "screen/display_setup.h"
#include "view/page.h"
#include "viewer/key_loop.h"
#include "viewer/menu_layout.h"

namespace {

constexpr std::string_view kHint =
    " Select with arrow keys, Enter to accept, <C>ancel, Escape or \"Q\" to quit ";
constexpr std::string_view kQuitQuestion = "Quit ? (Y/N)";

// An attribute holds the foreground in its low four bits and the background in its high four: 0x4F
// is colour 15 on colour 4.
struct StyleColours {
  uint8_t style;  // MenuStyle mod 10, 10 for a remainder of 0
  uint8_t menu, select;
};

// Style 1 takes the document's own DocMenuAttr and DocMenuBarAttr.
// clang-format off
constexpr StyleColours kStyleColours[] = {
    // s  MenuAttr  SelectAttr
    {2,   0x07,     0x30},
    {3,   0x07,     0x40},
    {4,   0x4F,     0x30},
    {5,   0x2F,     0x02},
    {6,   0x02,     0x70},
    {7,   0x02,     0x20},
    {8,   0x6F,     0xE0},
    {9,   0x9F,     0x0F},
    {10,  0x9F,     0xF0},
};
// clang-format on

constexpr MenuColours kMonochromeColours{0x0F, 0x70};

struct Run {
  uint8_t count;
  char ch;
};

// The bands stand in rising order of up_to, because ShadeRun takes the first that is not below the
// style. Array entries left out have count 0 and append nothing.
struct ShadeBand {
  uint8_t up_to;  // the band's highest MenuStyle
  Run left[4];    // 20 characters
  Run right[4];   // 19 characters
};

// clang-format off
constexpr ShadeBand kShadeBands[] = {
    // MenuStyle up to, left flank (light to dark), right flank (dark to light)
    {10,  {{11, '\xB0'}, {5, '\xB1'}, {3, '\xB2'}, {1, '\xDB'}},
          {{1, '\xDB'}, {3, '\xB2'}, {5, '\xB1'}, {10, '\xB0'}}},
    {20,  {{20, '\xB0'}}, {{19, '\xB0'}}},
    {30,  {{20, '\xB1'}}, {{19, '\xB1'}}},
    {40,  {{20, '\xB2'}}, {{19, '\xB2'}}},
    {255, {{20, '\xDB'}}, {{19, '\xDB'}}},
};
// clang-format on

uint8_t Fg(uint8_t attr) { return attr & 0x0F; }
uint8_t Bg(uint8_t attr) { return attr >> 4; }

// Capped so that an item number never goes past the titles the header can hold.
int ItemCount(const DocHeader& h) { return std::min<int>(h.SectionCount, kMaxSectionTitles); }

void FillScreen(Viewer& v, uint8_t attr) {
  FillArea(v.screen, 1, 1, kScreenColumns, v.rows(), Fg(attr), Bg(attr), ' ');
}

// Three columns leave 22 characters a title; longer titles are cut in the header for good.
MenuLayout LayOut(Viewer& v, int n) {
  MenuLayout l = ComputeMenuLayout(n, v.page.TitleWidth);
  if (l.columns != 3) return l;
  // The distance between the first two column starts, less two columns kept blank between
  // neighbours.
  const int limit = l.x[1] - l.x[0] - 2;
  bool cut = false;
  for (int k = 1; k <= n; ++k) {
    PString<40>& title = v.header().SectionTitle(k);
    if (static_cast<int>(title.view().size()) > limit) {
      title.length = static_cast<uint8_t>(limit);
      cut = true;
    }
  }
  if (!cut) return l;
  // The narrower width is kept in v.page, so later draws start from it; the layout made with the
  // old width no longer fits and is computed again.
  v.page.TitleWidth = static_cast<uint8_t>(limit);
  return ComputeMenuLayout(n, v.page.TitleWidth);
}

// The stored lines after the manuscript, drawn from the left edge over the top rows.
void DrawBackdrop(Viewer& v) {
  // The reader's column offset is put back at the end, so that the page returns panned as it was.
  const uint8_t col_offset = v.view.ColOffset;
  v.view.ColOffset = 0;
  v.page.ShowBeyondEnd = true;
  for (int j = 1; j <= v.header().BackdropLines && j <= v.rows(); ++j)
    DrawLine(v, static_cast<uint16_t>(v.page.LineCount + j), j);
  v.page.ShowBeyondEnd = false;
  v.view.ColOffset = col_offset;
}

// 20 + 41 + 19 characters fill the 80 columns.
std::string BoxRow(uint8_t menu_style, char middle) {
  return ShadeRun(menu_style, 1) + std::string(41, middle) + ShadeRun(menu_style, 2);
}

// Takes the heading count plus two rows: three headings fill rows 2 to 4, between a top edge in
// row 1 and a bottom edge in row 5. Each shaded row goes down first and its heading is centred
// over it.
void DrawHeadingBox(Viewer& v, uint8_t attr) {
  const DocHeader& h = v.header();
  const int count = std::min<int>(h.HeadingCount, kMaxHeadings);
  PokeText(v.screen, 1, 1, attr, BoxRow(h.MenuStyle, '\xDF'));
  for (int i = 1; i <= count; ++i) {
    PokeText(v.screen, 1, i + 1, attr, BoxRow(h.MenuStyle, ' '));
    CentreColours(v.screen, 1, kScreenColumns, i + 1, 14, Bg(attr), h.Heading(i).view());
  }
  PokeText(v.screen, 1, count + 2, attr, BoxRow(h.MenuStyle, '\xDC'));
}

void DrawItem(Viewer& v, const MenuLayout& l, int k, uint8_t attr) {
  const ItemPlace p = PlaceOf(l, k);
  PokeText(v.screen, p.col, p.row, attr, v.header().SectionTitle(k).view());
}

// Layout, background, items and hint: the whole menu over the screen as it is.
MenuLayout DrawMenu(Viewer& v, const MenuColours& c, int n) {
  const MenuLayout l = LayOut(v, n);
  const uint8_t attr = c.MenuAttr;
  // A backdrop stands in for the frame, the heading box and the hint line.
  const bool backdrop = v.header().BackdropOn != 0;
  if (backdrop) {
    DrawBackdrop(v);
  } else {
    FrameArea(v.screen, 1, 1, kScreenColumns, v.rows(), Fg(attr), Bg(attr), 1);
    if (v.header().HeadingCount > 0) DrawHeadingBox(v, attr);
  }
  for (int k = 1; k <= n; ++k) DrawItem(v, l, k, attr);
  // Drawn a second time, over its plain form. MenuItem must lie in 1..n, which RunSectionMenu sees
  // to before the first draw.
  DrawItem(v, l, v.menu.MenuItem, c.SelectAttr);
  v.screen.display.CurrentAttr = attr;
  if (!backdrop) CentreText(v.screen, 1, kScreenColumns, v.rows(), attr, kHint);
  return l;
}

// Reads keys until one ends the menu's loop: Enter, Escape, "C" or "Q" (upper-cased).
uint8_t ReadMenuKeys(Viewer& v, const MenuColours& c, int n, MenuLayout& l) {
  for (;;) {
    bool resized = false;
    const uint8_t raw = GetKeyOrResize(v, &resized);
    if (resized) {
      // The new size has to be in place before FillScreen and DrawMenu, which draw down to
      // v.rows().
      v.platform->adapter().AdoptTerminalSize();
      SetUpDisplay(v.screen);
      FillScreen(v, c.MenuAttr);
      // Updates the caller's layout too, so that items drawn afterwards land where this menu put
      // them.
      l = DrawMenu(v, c, n);
      continue;
    }
    const bool extended = v.input.ExtendedKey;
    const uint8_t key = static_cast<uint8_t>(UpperCasedChar(static_cast<char>(raw)));
    // The old item loses its highlight before MenuItem moves, as DrawItem could not find it
    // afterwards. A key that moves nothing redraws the same item.
    DrawItem(v, l, v.menu.MenuItem, c.MenuAttr);
    if (extended) v.menu.MenuItem = static_cast<uint8_t>(MoveHighlight(l, n, key, v.menu.MenuItem));
    DrawItem(v, l, v.menu.MenuItem, c.SelectAttr);
    // Extended codes share their numbers with letters: F9 gives 67, which is also "C", so they
    // must not end the loop.
    if (!extended && (key == keys::kEnter || key == keys::kEsc || key == 'C' || key == 'Q')) return key;
  }
}

// The question over the middle of the menu; true when the reader confirmed.
bool ConfirmQuit(Viewer& v, const MenuColours& c) {
  // On 25 rows with fewer than three headings r is 12 - 1 = 11: the box covers rows 10 to 16 and
  // the question stands in row 13. With three or more headings it all sits one row lower.
  const int r = v.rows() / 2 - (v.header().HeadingCount < 3 ? 1 : 0);
  const uint8_t fg = Fg(c.MenuAttr), bg = Bg(c.MenuAttr);
  FillArea(v.screen, 21, r - 1, 61, r + 5, fg, bg, ' ');
  FrameArea(v.screen, 21, r - 1, 61, r + 5, fg, bg, 2);
  PokeText(v.screen, 35, r + 2, c.MenuAttr, kQuitQuestion);
  for (;;) {
    const uint8_t raw = GetKey(v);
    if (v.input.ExtendedKey) continue;  // PgDn's scan code would otherwise read as "Q"
    const char key = UpperCasedChar(static_cast<char>(raw));
    // Q counts as yes, so Escape and then Q leaves the program.
    if (key == 'Y' || key == 'Q') return true;
    if (key == keys::kEsc || key == 'N') {
      // DrawMenu, which runs next, draws over the screen as it is, so the box is blanked here
      // first.
      FillArea(v.screen, 21, r - 1, 61, r + 5, fg, bg, ' ');
      return false;
    }
  }
}

// RunSectionMenu returns nothing, so ShowSectionMenu learns of the end from v.ending().
void EndProgram(Viewer& v) {
  ShutdownScreen(v);
  v.exit_code = 0;
}

}  // namespace

MenuColours ChooseMenuColours(Viewer& v) {
  if (!IsColourDisplay(v.screen)) return kMonochromeColours;
  DocHeader& h = v.header();
  // Corrected in the header itself, so that the heading box is shaded for style 1 as well. A
  // monochrome display returns before this, which is why the last shade band reaches up to 255.
  if (h.MenuStyle > kMenuStyles.high) h.MenuStyle = 1;
  // The last digit picks the colours, while ShadeRun goes by the full number: 24 gives style 4, so
  // 0x4F and 0x30, with the shading of the band up to 30. 20 gives style 10.
  const int s = h.MenuStyle % 10 == 0 ? 10 : h.MenuStyle % 10;
  if (s == 1) return {h.DocMenuAttr, h.DocMenuBarAttr};
  for (const StyleColours& row : std::span(kStyleColours))
    if (row.style == s) return {row.menu, row.select};
  return kMonochromeColours;
}

std::string ShadeRun(uint8_t menu_style, int side) {
  for (const ShadeBand& band : std::span(kShadeBands)) {
    if (menu_style > band.up_to) continue;
    std::string run;
    for (const Run& r : side == 1 ? band.left : band.right) run.append(r.count, r.ch);
    return run;
  }
  return std::string();
}

void RunSectionMenu(Viewer& v) {
  const MenuColours c = ChooseMenuColours(v);
  const int n = ItemCount(v.header());
  if (n == 0) {  // nothing to choose from
    // Set as for a cancel, so that ShowSectionMenu goes back to the page without moving.
    v.input.PromptExitKey = keys::kEsc;
    return;
  }
  // MenuItem carries over between visits, so the menu opens on the item last highlighted.
  v.menu.MenuItem = static_cast<uint8_t>(std::clamp<int>(v.menu.MenuItem, 1, n));
  for (;;) {
    MenuLayout l = DrawMenu(v, c, n);
    const uint8_t key = ReadMenuKeys(v, c, n, l);
    if (key == keys::kEnter || key == 'C') {
      v.input.PromptExitKey = key == keys::kEnter ? 0 : keys::kEsc;
      HideTextCursor(v.screen);
      return;
    }
    // Q leaves at once and only Escape asks. After a No the loop draws the menu again with the
    // same item highlighted.
    if (key == 'Q' || ConfirmQuit(v, c)) {
      EndProgram(v);
      return;
    }
  }
}

void ShowSectionMenu(Viewer& v) {
  // In PC text mode the top attribute bit means either blinking or a bright background; menu
  // colours such as 0x9F need the second.
  BlinkOff(v.screen, v.screen.display.DisplayKind);
  const MenuColours c = ChooseMenuColours(v);
  FillScreen(v, c.MenuAttr);
  RunSectionMenu(v);
  // The screen has already been handed back, so nothing more may be drawn.
  if (v.ending()) return;
  if (v.input.PromptExitKey == 0) MoveTo(v, v.header().SectionStartOf(v.menu.MenuItem));
  DrawBars(v);
  UpdateBlock(v);
  DrawPage(v);
}
