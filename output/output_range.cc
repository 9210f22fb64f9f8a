/*
 * Turns one answer on the bottom row into a first line, a last line and a marked flag.
 * PromptExitKey carries the outcome: cleared at the start, it becomes Esc on a cancel or when M
 * finds no block. In both cases OutFirst and OutLast keep their earlier values.
 */
#include "output/output_range.h"

#include <string>

#include "input/choice_prompt.h"
#include "input/prompts.h"
#include "platform/pc_keys.h"
#include "screen/direct_write.h"
#include "view/page.h"
#include "view/sections.h"

namespace {

constexpr std::string_view kRangeQuestion =
    " <W>hole manuscript, <S>ection, s<C>reen, or <M>arked text? (or Esc) ";
constexpr std::string_view kNothingMarked = "No text has been marked.  Press \"B\" to mark a block";

void SetRange(Viewer& v, uint16_t first, uint16_t last, bool marked) {
  v.output.OutFirst = first;
  v.output.OutLast = last;
  v.output.MarkedOutput = marked;
}

}  // namespace

void ChooseOutputRange(Viewer& v) {
  ViewState& s = v.view;
  // Comes before the question, so the block stays fixed even after Esc.
  s.BlockFollows = false;
  PokeText(v.screen, 1, v.rows(), v.screen.roles.MessageAttr, std::string(kScreenColumns, ' '));
  v.input.PromptExitKey = 0;

  const char default_letter = s.Marking ? 'M' : 'S';
  const std::string question = std::string(kRangeQuestion) + default_letter + ' ';
  char answer = ChoicePrompt(v, question, "WSCM", default_letter, /*escape_allowed=*/true);
  // Without sections S means the whole text, so Enter with no block gives 1 to LineCount there.
  if (answer == 'S' && v.header().SectionStartCount == 0) answer = 'W';

  switch (answer) {
    case keys::kEsc:
      v.input.PromptExitKey = keys::kEsc;
      break;
    case 'W':
      SetRange(v, 1, v.page.LineCount, false);
      break;
    case 'S': {
      const uint16_t first = SectionFirstLine(v.header(), s);
      SetRange(v, first, SectionLastLine(v.header(), s, v.page.LineCount), false);
      break;
    }
    case 'C':
      SetRange(v, s.FirstLine, LastLineShown(s, v.rows(), v.page.LineCount), false);
      break;
    case 'M':
      if (s.Marking) {
        SetRange(v, s.BlockFirst, s.BlockLast, true);
      } else {
        // A true left by an earlier choice would otherwise outlast this refusal; the Esc branch
        // leaves the flag alone.
        v.output.MarkedOutput = false;
        DrawBars(v);
        WaitMessage(v, kNothingMarked);
        v.input.PromptExitKey = keys::kEsc;
      }
      break;
  }
  v.screen.display.CurrentAttr = v.screen.roles.NormalAttr;
  DrawBars(v);
}
