#include "viewer/key_loop.h"

#include <algorithm>
#include <string_view>

#include "help/help_file.h"
#include "input/keyboard.h"
#include "input/prompts.h"
#include "input/upper_cased.h"
#include "launch/program_menu.h"
#include "output/block_marking.h"
#include "output/print_range.h"
#include "output/send_to_file.h"
#include "platform/pc_keys.h"
#include "screen/colour_schemes.h"
#include "screen/console.h"
#include "screen/cursor.h"
#include "screen/direct_write.h"
#include "screen/display_setup.h"
#include "search/find_text.h"
#include "view/page.h"
#include "view/sections.h"
#include "viewer/info_window.h"
#include "viewer/panning.h"
#include "viewer/section_menu.h"

namespace {

using Action = void (*)(Viewer&);

int PageStep(const Viewer& v) { return v.rows() - 3; }

// The first line of the last page, where End puts it.
int LastTop(const Viewer& v) {
  return v.rows() - 2 < v.page.LineCount ? v.page.LineCount - PageStep(v) : 1;
}

void LineUp(Viewer& v) {
  if (v.view.FirstLine <= 1) return;
  ScrollBody(v, true);
  v.view.FirstLine -= 1;
  UpdateBlock(v);
  if (v.view.BlockFollows)
    DrawPage(v);
  else
    DrawLine(v, v.view.FirstLine, 2);
}

void ColumnLeft(Viewer& v) {
  if (v.view.ColOffset == 0) return;
  v.view.ColOffset -= 1;
  DrawPage(v);
}

void ColumnRight(Viewer& v) {
  if (v.view.ColOffset > 185) return;
  v.view.ColOffset += 1;
  DrawPage(v);
}

void PageDown(Viewer& v) {
  if (v.view.FirstLine + PageStep(v) >= v.page.LineCount) return;
  v.view.FirstLine += PageStep(v);
  UpdateBlock(v);
  DrawPage(v);
}

void PageUp(Viewer& v) {
  if (v.view.FirstLine <= 1) return;
  v.view.FirstLine = v.view.FirstLine < v.rows() - 2 ? 1 : v.view.FirstLine - PageStep(v);
  UpdateBlock(v);
  DrawPage(v);
}

void Top(Viewer& v) {
  v.view.FirstLine = 1;
  UpdateBlock(v);
  DrawPage(v);
}

void Bottom(Viewer& v) {
  if (v.rows() - 2 >= v.page.LineCount) return;
  v.view.FirstLine = static_cast<uint16_t>(v.page.LineCount - PageStep(v));
  UpdateBlock(v);
  DrawPage(v);
}

void NextScheme(Viewer& v) {
  CycleScheme(v.screen, v.header(), [&v] {
    DrawBars(v);
    DrawPage(v);
  });
}

void NextSection(Viewer& v) {
  const DocHeader& h = v.header();
  if (h.SectionStartCount == 0) return;
  SectionFirstLine(h, v.view);
  if (v.view.CurrentSection >= std::min<int>(h.SectionStartCount, kMaxSectionStarts)) return;
  MoveTo(v, h.SectionStartOf(v.view.CurrentSection + 1));
  UpdateBlock(v);
  DrawPage(v);
}

void PreviousSection(Viewer& v) {
  const DocHeader& h = v.header();
  if (h.SectionStartCount <= 1) {
    MoveTo(v, 1);
  } else {
    SectionFirstLine(h, v.view);
    const int current = v.view.CurrentSection;
    if (v.view.FirstLine == h.SectionStartOf(current)) {
      if (current > 1) MoveTo(v, h.SectionStartOf(current - 1));
    } else {
      MoveTo(v, h.SectionStartOf(current));
    }
  }
  UpdateBlock(v);
  DrawPage(v);
}

void SetBookmark(Viewer& v) {
  v.view.BookmarkLine = v.view.FirstLine;
  v.view.BookmarkColOffset = v.view.ColOffset;
}

void GoToBookmark(Viewer& v) {
  if (v.view.BookmarkLine == 0) return;
  v.view.FirstLine = v.view.BookmarkLine;
  v.view.ColOffset = v.view.BookmarkColOffset;
  DrawPage(v);
}

void Menu(Viewer& v) {
  if (v.header().SectionCount > 1) ShowSectionMenu(v);
}

void Escape(Viewer& v) {
  if (v.header().SectionCount > 1)
    ShowSectionMenu(v);
  else
    QuitPrompt(v);
}

void Find(Viewer& v) { FindText(v, false); }

void RepeatFind(Viewer& v) {
  if (!v.search.SearchText.empty()) FindText(v, true);
}

// "/" and "?": a search of the whole manuscript from the page on, forward or backward.
void FindForwardFromPage(Viewer& v) { FindFromPage(v, false); }
void FindBackwardFromPage(Viewer& v) { FindFromPage(v, true); }

// n: the last search again in its own direction (forward after F, R and /, backward after
// ?); N the other way. Nothing while there is no text to look for (as R).
void RepeatSearchWay(Viewer& v, bool backward) {
  if (v.search.SearchText.empty()) return;
  if (backward)
    FindPrevious(v);
  else
    FindText(v, true);
}
void NextHit(Viewer& v) { RepeatSearchWay(v, v.search.SearchBackward); }
void HitTheOtherWay(Viewer& v) { RepeatSearchWay(v, !v.search.SearchBackward); }

// Ctrl-D and Ctrl-U: half a page on or back, kept where End and Home would stop.
void HalfPageDown(Viewer& v) {
  if (v.view.FirstLine >= LastTop(v)) return;
  MoveTo(v, std::min(v.view.FirstLine + PageStep(v) / 2, LastTop(v)));
  UpdateBlock(v);
  DrawPage(v);
}

void HalfPageUp(Viewer& v) {
  if (v.view.FirstLine <= 1) return;
  MoveTo(v, std::max(v.view.FirstLine - PageStep(v) / 2, 1));
  UpdateBlock(v);
  DrawPage(v);
}

// What "Go to line (top of page): " was given: a line number, or a percentage of the
// manuscript when a "%" follows the digits; blanks around either are allowed. False for
// anything else. Numbers too large for a line stay beyond the end (the caller clamps them).
bool ParseLineTarget(std::string_view text, int line_count, int* line) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return false;
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  const bool percent = text.back() == '%';
  if (percent) {
    text.remove_suffix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  }
  if (text.empty()) return false;
  long long n = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    n = std::min<long long>(n * 10 + (c - '0'), 1000000);
  }
  if (percent) n = (std::min<long long>(n, 100) * line_count + 50) / 100;
  *line = static_cast<int>(n);
  return true;
}

// G: the prompt on the bottom line says where the line goes: to the top of the page, kept where
// End would put the last line at the most (a line on the last page shows that page).
void GoToLine(Viewer& v) {
  v.input.PromptExitKey = 0;
  const std::string answer = AskLine(v, "Go to line (top of page): ", "");
  if (v.input.PromptExitKey == keys::kEsc) {
    DrawBars(v);
    return;
  }
  int line = 0;
  if (!ParseLineTarget(answer, v.page.LineCount, &line)) {
    WaitMessage(v, "Not a line number or a percentage");
    return;
  }
  MoveTo(v, std::min(line, LastTop(v)));
  UpdateBlock(v);
  DrawPage(v);
}

void Print(Viewer& v) {
  const uint8_t permission = v.header().OutputPermission;
  if (permission >= 1 && permission <= 3) PrintRange(v);
}

void ToFile(Viewer& v) {
  const uint8_t permission = v.header().OutputPermission;
  if (permission == 2 || permission == 3) SendToFile(v);
}

struct KeyAction {
  uint8_t code;
  Action action;
};

// Extended keys, by their code after upper-casing (so Alt-F1, 68h, acts as Up, 48h).
constexpr KeyAction kExtendedKeys[] = {
    {0x48, LineUp},       // Up; Alt-F1
    {0x50, LineDown},     // Down; Alt-F9
    {0x4B, ColumnLeft},   // Left; Alt-F4
    {0x4D, ColumnRight},  // Right; Alt-F6
    {0x54, PanRight},     // Ctrl-Right; Shift-F1
    {0x0F, PanLeft},      // Shift-Tab
    {0x53, PanLeft},      // Ctrl-Left; Del
    {0x51, PageDown},     // PgDn; Alt-F10
    {0x49, PageUp},       // PgUp; Alt-F2
    {0x47, Top},          // Home; Ctrl-F10
    {0x84, Top},          // Ctrl-PgUp
    {0x4F, Bottom},       // End; Alt-F8
    {0x56, Bottom},       // Ctrl-PgDn; Shift-F3
    {0x2E, NextScheme},   // Alt-C
    {0x3B, ShowHelp},     // F1
};

// Plain keys, after upper-casing.
// clang-format off
constexpr KeyAction kPlainKeys[] = {
    {'F', Find},
    {'R', RepeatFind},       // also Enter
    {keys::kCtrlL, RepeatFind},
    {'I', ShowInfoWindow},
    {'H', ShowHelp},
    {'M', Menu},             // also F10
    {'X', ProgramMenu},
    {'P', Print},
    {'T', ToFile},
    {'B', ToggleBlock},
    {'+', NextSection},
    {'-', PreviousSection},
    {' ', LineDown},
    {keys::kTab, PanRight},
    {'S', SetBookmark},
    {keys::kCtrlS, GoToBookmark},
    {keys::kEsc, Escape},
    // Additions beside the keys above, for readers used to other pagers.
    {'/', FindForwardFromPage},
    {'?', FindBackwardFromPage},
    {'G', GoToLine},
    {'<', Top},
    {'>', Bottom},
    {'J', LineDown},
    {'K', LineUp},
    {keys::kCtrlF, PageDown},
    {keys::kCtrlB, PageUp},
    {keys::kCtrlD, HalfPageDown},
    {keys::kCtrlU, HalfPageUp},
};

// Keys whose case counts, looked up before the others are upper-cased.
constexpr KeyAction kCasedKeys[] = {
    {'n', NextHit},
    {'N', HitTheOtherWay},
};
// clang-format on

void Dispatch(Viewer& v, uint8_t code, bool extended) {
  if (extended && code == 0x44) {  // F10 (and Ctrl-F7) act as M
    code = 'M';
    extended = false;
  }
  if (!extended && code == keys::kEnter) code = 'R';  // Enter repeats the search
  const std::span<const KeyAction> table =
      extended ? std::span<const KeyAction>(kExtendedKeys) : std::span<const KeyAction>(kPlainKeys);
  for (const KeyAction& k : table) {
    if (k.code == code) {
      k.action(v);
      return;
    }
  }
}

// A new terminal size: the display is set up again at that size and redrawn.
void TakeNewSize(Viewer& v) {
  v.platform->adapter().AdoptTerminalSize();
  SetUpDisplay(v.screen);
  v.screen.display.CurrentAttr = v.screen.roles.NormalAttr;
  DrawBars(v);
  DrawPage(v);
}

}  // namespace

void LineDown(Viewer& v) {
  if (v.view.FirstLine + PageStep(v) >= v.page.LineCount) return;
  v.view.FirstLine += 1;
  UpdateBlock(v);
  ScrollBody(v, false);
  DrawLine(v, static_cast<uint16_t>(v.view.FirstLine + PageStep(v)), v.rows() - 1);
}

void ScrollBody(Viewer& v, bool down) {
  v.screen.display.CurrentAttr = v.screen.roles.NormalAttr;
  SetWindow(v.screen, 1, 2, kScreenColumns, v.rows() - 1);
  if (down)
    InsertRow(v.screen);
  else
    DeleteRow(v.screen);
  if (v.screen.display.CgaBlinkReapply) BlinkOff(v.screen, 2);
  ResetWindow(v.screen);
}

void QuitPrompt(Viewer& v) {
  const int r = v.rows();
  MoveCursor(v.screen, 1, r);
  v.screen.display.CurrentAttr = MakeAttr(7, 0);
  PokeAtCursor(v.screen, "  Quit? (Y/N) Y  ");
  ClearRestOfRow(v.screen, CursorCol(v.screen), r, MakeAttr(7, 0));
  MoveCursor(v.screen, CursorCol(v.screen) - 3, r);
  ShowTextCursor(v.screen);
  for (;;) {
    const char key = UpperCasedChar(static_cast<char>(GetKey(v)));
    if (key == keys::kEnter || key == 'Y') {
      ShutdownScreen(v);
      v.exit_code = 0;
      return;
    }
    if (key == keys::kEsc || key == 'N') {
      HideTextCursor(v.screen);
      DrawBars(v);
      return;
    }
  }
}

bool HandleKey(Viewer& v, uint8_t code, bool extended) {
  const auto cased = std::find_if(std::begin(kCasedKeys), std::end(kCasedKeys),
                                  [code](const KeyAction& k) { return k.code == code; });
  code = static_cast<uint8_t>(UpperCasedChar(static_cast<char>(code)));
  if (!extended && cased != std::end(kCasedKeys))
    cased->action(v);
  else
    Dispatch(v, code, extended);
  if (v.ending()) return false;
  UpdatePosition(v);
  return extended || code != 'Q';
}

void KeyLoop(Viewer& v) {
  for (;;) {
    bool resized = false;
    const uint8_t code = GetKeyOrResize(v, &resized);
    if (resized) {
      TakeNewSize(v);
      continue;
    }
    if (!HandleKey(v, code, v.input.ExtendedKey)) return;
  }
}
