#include "launch/program_menu.h"

#include <string>

#include "document/line_decoder.h"
#include "input/keyboard.h"
#include "input/upper_cased.h"
#include "launch/program_line.h"
#include "launch/run_program.h"
#include "platform/pc_keys.h"
#include "screen/areas.h"
#include "screen/console.h"
#include "screen/cursor.h"
#include "screen/direct_write.h"
#include "screen/display_setup.h"
#include "view/page.h"

namespace {

constexpr std::string_view kMenuPrompt =
    " Select program to execute with arrow keys, Press Enter or X to execute, or Esc ";
// The prompt is written from column 1 and must cover the last row exactly, or remains of the bar
// below it would show.
static_assert(kMenuPrompt.size() == kScreenColumns);

constexpr std::string_view kReturnPrompt = "Press any key to return to text viewer";
constexpr int kMessageRow = 10;
constexpr std::string_view kPressAnyKey = "Press any key.";
// The result of a run on a machine that runs no programs: none of the system's own codes.
constexpr uint16_t kCannotRunHere = 0xFFFF;
constexpr std::string_view kNoMemoryLines[] = {
    "Not enough memory to run program.",
    "Consider increasing the availability of",
    "either EMS memory or disk space on current drive.",
    kPressAnyKey,
};

struct PageLines {
  uint16_t first, last;
};

// The page's text stands between the first and last rows: with 25 rows and FirstLine 1 the lines
// are 1 to 23, on rows 2 to 24.
PageLines MenuLines(const Viewer& v) {
  const uint16_t first = v.view.FirstLine;
  return {first, static_cast<uint16_t>(first + v.rows() - 3)};
}

int RowOf(const Viewer& v, uint16_t line) { return line - v.view.FirstLine + 2; }

void ShowMessage(Viewer& v, int row, std::string_view text) {
  CentreColours(v.screen, 1, kScreenColumns, row, 14, 0, text);
}

void ShowFailure(Viewer& v, const std::string& name) {
  FillArea(v.screen, 1, 1, kScreenColumns, v.rows(), 7, 0, ' ');
  switch (v.launch.RunResult) {
    case kCannotRunHere:
      ShowMessage(v, kMessageRow,
                  name + " cannot run in a web page.  " + std::string(kPressAnyKey));
      break;
    case 2:
      ShowMessage(v, kMessageRow, name + " not found.  " + std::string(kPressAnyKey));
      break;
    case 8:
      for (int i = 0; i < 4; ++i) ShowMessage(v, kMessageRow + i, kNoMemoryLines[i]);
      break;
    default:
      ShowMessage(v, kMessageRow, "Cannot execute " + name + "   " + std::string(kPressAnyKey));
      break;
  }
  GetKey(v);
}

// The bar chosen, or 0 when the reader leaves with Esc.
uint16_t ChooseProgramLine(Viewer& v) {
  const uint8_t prompt_attr = IsColourDisplay(v.screen) ? MakeAttr(14, 4) : MakeAttr(0, 7);
  PokeText(v.screen, 1, v.rows(), prompt_attr, kMenuPrompt);
  // One above the page, so that the first downward move can land on the page's first line.
  uint16_t bar = static_cast<uint16_t>(v.view.FirstLine - 1);
  MoveProgramBar(v, bar, true);
  while (!v.ending()) {
    const uint8_t key = static_cast<uint8_t>(UpperCasedChar(static_cast<char>(GetKey(v))));
    if (v.input.ExtendedKey) {
      if (key == keys::kUp || key == keys::kLeft) MoveProgramBar(v, bar, false);
      if (key == keys::kDown || key == keys::kRight) MoveProgramBar(v, bar, true);
    } else if (key == keys::kEnter || key == 'X') {
      return bar;
    } else if (key == keys::kEsc) {
      return 0;
    }
  }
  return 0;
}

}  // namespace

void MoveProgramBar(Viewer& v, uint16_t& bar, bool downward) {
  const PageLines page = MenuLines(v);
  // A bar still above the page has no row to draw again.
  if (bar >= page.first) DrawLine(v, bar, RowOf(v, bar));
  // Bounded by the page's length, so that a page without program lines cannot hold it.
  for (int step = 0; step <= page.last - page.first + 1; ++step) {
    if (downward) {
      bar = bar == page.last ? page.first : static_cast<uint16_t>(bar + 1);
    } else {
      bar = bar == page.first ? page.last : static_cast<uint16_t>(bar - 1);
    }
    if (IsProgramLine(v, bar)) break;
  }
  const uint8_t bar_attr = IsColourDisplay(v.screen) ? MakeAttr(0, 3) : MakeAttr(0, 7);
  const int row = RowOf(v, bar);
  for (int col = 1; col <= kScreenColumns; ++col) {
    // The character is read back from the screen and written with the bar's colours, so the text
    // stays.
    const char ch = static_cast<char>(ReadCellChar(v.screen, col, row));
    PokeText(v.screen, col, row, bar_attr, std::string_view(&ch, 1));
  }
}

void RunProgramLine(Viewer& v, std::string_view text) {
  ProgramLine line;
  const bool runnable = ParseProgramLine(text, &line);
  v.launch.NoPause = line.no_pause;
  v.launch.NoSwap = line.no_swap;
  if (!runnable) return;
  if (!v.platform->process().RunsPrograms()) {
    v.launch.RunResult = kCannotRunHere;
    ShowFailure(v, line.name);
    return;
  }

  // The child runs on the terminal's own screen, below "Executing NAME", and the pause is
  // shown there under what it printed: the reader sees its output before the viewer's
  // screen comes back.
  ShutdownScreen(v);
  const std::string executing = "Executing " + line.name;
  ConsoleWriteLine(v.screen, executing);
  v.platform->adapter().WriteOutsideScreen(executing);
  RunProgram(v, line.name, line.parameters, line.no_swap);
  if (v.ending()) return;  // the state could not be taken back: the program ends
  if (v.launch.RunResult == 0 && !v.launch.NoPause) {
    v.platform->adapter().PauseOutsideScreen(kReturnPrompt, MakeAttr(14, 0));
  }

  // The terminal may have changed size while the child had it: the viewer takes its size.
  v.platform->adapter().EnterScreen();
  v.platform->adapter().AdoptTerminalSize();
  SetUpDisplay(v.screen);
  if (v.launch.RunResult != 0) {
    ShowFailure(v, line.name);
    return;
  }
  HideTextCursor(v.screen);
  DrawBars(v);
}

void ProgramMenu(Viewer& v) {
  const PageLines page = MenuLines(v);
  int count = 0;
  uint16_t only = 0;
  // An int counter can pass 65535, so the loop ends even when that is the page's last line.
  for (int n = page.first; n <= page.last; ++n) {
    if (!IsProgramLine(v, static_cast<uint16_t>(n))) continue;
    if (++count == 1) only = static_cast<uint16_t>(n);
  }
  const uint16_t chosen = count == 1 ? only : count >= 2 ? ChooseProgramLine(v) : 0;
  if (chosen != 0) {
    const LineText text = GetLineText(v.doc, chosen, true);
    RunProgramLine(v, text.view());
  }
  // When the program is ending, the viewer's screen has not been entered again, so nothing may be
  // drawn.
  if (v.ending()) return;
  DrawBars(v);
  DrawPage(v);
}
