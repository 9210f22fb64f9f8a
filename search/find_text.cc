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
  // would give a negative share: it shows as 0%.
  const long percent = share < 0 ? 0 : static_cast<long>(std::floor(share + 0.5));
  char text[8];
  std::snprintf(text, sizeof text, "%3ld%%", percent);
  PokeText(v.screen, 13, v.rows(), v.screen.roles.MessageAttr, text);
}

// Recolours exactly the matched characters where the page shows them: the line is drawn
// again with the text position of each column, so offsets, tabs, hidden page-break
// characters, expansions and markers all fall where the page put them.
void MarkMatch(Viewer& v, uint16_t line, int row, int position) {
  const ColourRoles& roles = v.screen.roles;
  RenderInputs in{&v.view,         v.page.LineCount,      v.page.ShowBeyondEnd, roles.NormalAttr,
                  roles.Code6Attr, roles.Code16Attr, roles.Code3Attr, roles.BlockAttr};
  Cell cells[kScreenColumns];
  int16_t text_index[kScreenColumns];
  RenderLine(v.doc, in, line, cells, text_index);
  const int first = position - 1, last = first + static_cast<int>(v.search.SearchText.size());
  for (int c = 1; c <= kScreenColumns; ++c) {
    const int ti = text_index[c - 1];
    if (ti < first || ti >= last) continue;
    const char ch = static_cast<char>(ReadCellChar(v.screen, c, row));
    PokeText(v.screen, c, row, roles.FoundAttr, std::string_view(&ch, 1));
  }
}

void ShowFailure(Viewer& v, bool repeat) {
  const char* message = repeat ? (v.search.GlobalSearch ? "- Repeat (global) search unsuccessful -"
                                                        : "- Repeat (local) search unsuccessful -")
                               : (v.search.GlobalSearch ? "- Global search unsuccessful -"
                                                        : "- Local search unsuccessful -");
  PokeText(v.screen, 1, v.rows(), v.screen.roles.NormalAttr, std::string(kScreenColumns, ' '));
  CentreColours(v.screen, 1, kScreenColumns, v.rows(), 14, 0, message);
  v.platform->clock().Sleep(kFailureShownMs);
}

void Scan(Viewer& v, int start, bool repeat) {
  SearchState& s = v.search;
  PokeText(v.screen, 1, v.rows(), v.screen.roles.MessageAttr, " Searching (    ) ");
  int hit = 0, position = 0;
  for (int line = start; line <= s.SearchLast; ++line) {
    if (line % kProgressEvery == 0 && !(repeat && line == start)) {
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
    ShowFailure(v, repeat);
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

}  // namespace

void FindText(Viewer& v, bool repeat) {
  SearchState& s = v.search;
  if (repeat) {
    Scan(v, s.ResumeLine == 0 ? 1 : s.ResumeLine, true);
    return;
  }
  v.input.PromptExitKey = 0;
  s.SearchText = AskLine(v, "Text to find: ", s.SearchText);
  if (v.input.PromptExitKey == keys::kEsc) {
    DrawBars(v);
    return;
  }
  s.UpperSearchText = UpperCased(s.SearchText);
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
  if (v.input.PromptExitKey == keys::kEsc) {
    DrawBars(v);
    return;
  }
  Scan(v, s.SearchFirst, false);
}
