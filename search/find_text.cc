#include "search/find_text.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "input/choice_prompt.h"
#include "input/keyboard.h"
#include "input/prompts.h"
#include "input/upper_cased.h"
#include "output/block_marking.h"
#include "platform/pc_keys.h"
#include "screen/areas.h"
#include "screen/direct_write.h"
#include "search/line_match.h"
#include "view/page.h"
#include "view/render_line.h"
#include "view/sections.h"

namespace {

constexpr int kProgressEvery = 80;
constexpr int kFailureShownMs = 1500;

void ShowProgress(Viewer& v, int line) {
  const SearchState& s = v.search;
  const double share = (line - s.SearchFirst) * 100.0 / (s.SearchLast - s.SearchFirst + 1);
  // A repeat that starts before the range (its range was changed by a cancelled new search)
  // would give a negative share: it shows as 0%. A backward repeat that starts past the range
  // shows 100% likewise.
  const long percent = share < 0     ? 0
                       : share > 100 ? 100
                                     : static_cast<long>(std::floor(share + 0.5));
  char text[8];
  std::snprintf(text, sizeof text, "%3ld%%", percent);
  PokeText(v.screen, 13, v.rows(), v.screen.roles.MessageAttr, text);
}

// Recolours exactly the matched characters where the page shows them: the line is drawn
// again with the text position of each column, so offsets, tabs, hidden page-break
// characters, expansions and markers all fall where the page put them.
void MarkMatch(Viewer& v, uint16_t line, int row, int position) {
  const ColourRoles& roles = v.screen.roles;
  Cell cells[kScreenColumns];
  int16_t text_index[kScreenColumns];
  RenderLine(v.doc, PageRenderInputs(v), line, cells, text_index);
  const int first = position - 1, last = first + static_cast<int>(v.search.SearchText.size());
  for (int c = 1; c <= kScreenColumns; ++c) {
    const int ti = text_index[c - 1];
    if (ti < first || ti >= last) continue;
    const char ch = static_cast<char>(ReadCellChar(v.screen, c, row));
    PokeText(v.screen, c, row, roles.FoundAttr, std::string_view(&ch, 1));
  }
}

constexpr const char* kGlobalFailure = "- Global search unsuccessful -";
constexpr const char* kLocalFailure = "- Local search unsuccessful -";
constexpr const char* kRepeatGlobalFailure = "- Repeat (global) search unsuccessful -";
constexpr const char* kRepeatLocalFailure = "- Repeat (local) search unsuccessful -";

const char* RepeatFailure(const SearchState& s) {
  return s.RepeatGlobal ? kRepeatGlobalFailure : kRepeatLocalFailure;
}

void ShowFailure(Viewer& v, const char* message) {
  PokeText(v.screen, 1, v.rows(), v.screen.roles.NormalAttr, std::string(kScreenColumns, ' '));
  CentreColours(v.screen, 1, kScreenColumns, v.rows(), 14, 0, message);
  v.platform->clock().Sleep(kFailureShownMs);
}

// One scan: the lines from start to end inclusive, upward or downward, stopping at the first
// hit. A start beyond end (either way) examines nothing and fails.
struct ScanPlan {
  int start, end;
  bool backward;
  bool repeat;          // a repeated search: the first line examined is never a poll
  const char* failure;  // the message of a miss
};

void Scan(Viewer& v, const ScanPlan& plan) {
  SearchState& s = v.search;
  PokeText(v.screen, 1, v.rows(), v.screen.roles.MessageAttr, " Searching (    ) ");
  const int step = plan.backward ? -1 : 1;
  int hit = 0, position = 0;
  for (int line = plan.start; plan.backward ? line >= plan.end : line <= plan.end; line += step) {
    if (line % kProgressEvery == 0 && !(plan.repeat && line == plan.start)) {
      if (v.platform->keyboard().KeyWaiting()) {
        const uint8_t key = GetKey(v);
        if (key == keys::kEsc && !v.input.ExtendedKey) {
          DrawBars(v);
          DrawPage(v);
          return;
        }
      }
      ShowProgress(v, line);
    }
    const LineText text = GetLineText(v.doc, static_cast<uint16_t>(line), false);
    position = FindUpperCased(text.view(), s.UpperSearchText);
    if (position != 0) {
      hit = line;
      break;
    }
  }
  if (hit == 0) {
    ShowFailure(v, plan.failure);
  } else {
    s.ResumeLine = static_cast<uint16_t>(hit + 1);
    const int row = hit >= 11 ? 12 : hit + 1;
    v.view.FirstLine = static_cast<uint16_t>(hit >= 11 ? hit - 10 : 1);
    UpdateBlock(v);
    DrawPage(v);
    MarkMatch(v, static_cast<uint16_t>(hit), row, position);
  }
  DrawBars(v);
}

// "Text to find: " with the last text; false when it was cancelled (the bars are then back).
bool AskSearchText(Viewer& v) {
  SearchState& s = v.search;
  v.input.PromptExitKey = 0;
  s.SearchText = AskLine(v, "Text to find: ", s.SearchText);
  if (v.input.PromptExitKey == keys::kEsc) {
    DrawBars(v);
    return false;
  }
  s.UpperSearchText = UpperCased(s.SearchText);
  return true;
}

}  // namespace

void FindText(Viewer& v, bool repeat) {
  SearchState& s = v.search;
  if (repeat) {
    Scan(v, {s.ResumeLine == 0 ? 1 : s.ResumeLine, s.SearchLast, false, true, RepeatFailure(s)});
    return;
  }
  if (!AskSearchText(v)) return;
  s.SearchBackward = false;
  const char default_letter = s.GlobalSearch ? 'G' : 'L';
  const std::string question = std::string(" <G>lobal or <L>ocal search? ") + default_letter + " ";
  const char answer = ChoicePrompt(v, question, "GL", default_letter, true);
  if (answer == 'G') s.GlobalSearch = true;
  if (answer == 'L') s.GlobalSearch = false;
  v.screen.display.CurrentAttr = v.screen.roles.NormalAttr;
  if (s.GlobalSearch) {
    s.SearchFirst = 1;
    s.SearchLast = v.page.LineCount;
  } else {
    s.SearchFirst = SectionFirstLine(v.header(), v.view);
    s.SearchLast = SectionLastLine(v.header(), v.view, v.page.LineCount);
  }
  s.RepeatGlobal = s.GlobalSearch;
  if (v.input.PromptExitKey == keys::kEsc) {
    DrawBars(v);
    return;
  }
  const char* failure = s.GlobalSearch ? kGlobalFailure : kLocalFailure;
  Scan(v, {s.SearchFirst, s.SearchLast, false, false, failure});
}

void FindFromPage(Viewer& v, bool backward) {
  SearchState& s = v.search;
  if (!AskSearchText(v)) return;
  s.SearchBackward = backward;
  // The whole manuscript becomes the repeat range, as after a global F; the scope that F
  // offers next stays the reader's own.
  s.SearchFirst = 1;
  s.SearchLast = v.page.LineCount;
  s.RepeatGlobal = true;
  const int first = v.view.FirstLine;
  if (backward)
    Scan(v, {first - 1, 1, true, false, kGlobalFailure});
  else
    Scan(v, {first + 1, v.page.LineCount, false, false, kGlobalFailure});
}

void FindPrevious(Viewer& v) {
  SearchState& s = v.search;
  const int start = s.ResumeLine == 0 ? v.view.FirstLine - 1 : s.ResumeLine - 2;
  Scan(v, {start, s.SearchFirst < 1 ? 1 : s.SearchFirst, true, true, RepeatFailure(s)});
}
