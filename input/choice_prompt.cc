/*
 * Asks one-key questions on the bottom row. The question is painted over the status line, keys are
 * read until one counts as an answer, then the colour, cursor and status line are put back. YesNo
 * builds its text around the current answer, lets ChoicePrompt ask it and turns Esc into N.
 */
#include "input/choice_prompt.h"

#include <string>

#include "input/keyboard.h"
#include "input/upper_cased.h"
#include "platform/pc_keys.h"
#include "screen/console.h"
#include "screen/cursor.h"
#include "screen/direct_write.h"
#include "view/page.h"

char ChoicePrompt(Viewer& v, std::string_view question, std::string_view letters,
                  char default_letter, bool escape_allowed) {
  Screen& screen = v.screen;
  const uint8_t saved_attr = screen.display.CurrentAttr;
  screen.display.CurrentAttr = screen.roles.MessageAttr;
  MoveCursor(screen, 1, v.rows());
  PokeAtCursor(screen, question);
  ClearRestOfRow(screen, CursorCol(screen), v.rows(), screen.roles.MessageAttr);
  // After a question of 30 characters the cursor is at column 31, so stepping back two puts it on
  // column 29.
  MoveCursor(screen, CursorCol(screen) - 2, CursorRow(screen));
  ShowTextCursor(screen);

  char answer = 0;
  while (answer == 0) {
    const uint8_t key = GetKey(v);
    // Scan codes overlap the letters (Del is 83, the code of S), so extended keys must be dropped
    // before any comparison.
    if (v.input.ExtendedKey) continue;
    const char c = UpperCasedChar(static_cast<char>(key));
    if (key == keys::kEnter) {
      answer = default_letter;
    } else if (key == keys::kEsc) {
      if (escape_allowed) answer = keys::kEsc;
    } else if (letters.find(c) != std::string_view::npos) {
      answer = c;
    }
    // The raw key is kept, so typing s answers S but leaves s here.
    if (answer != 0) v.input.PromptExitKey = key;
  }

  screen.display.CurrentAttr = saved_attr;
  HideTextCursor(screen);
  DrawBars(v);
  return answer;
}

void YesNo(Viewer& v, std::string_view question, char* answer) {
  const std::string text = std::string(question) + "? (Y/N) " + *answer + " ";
  const char choice = ChoicePrompt(v, text, "YN", *answer, /*escape_allowed=*/true);
  if (choice == keys::kEsc) {
    *answer = 'N';
    // Replaces the 27 that ChoicePrompt stored, so a caller testing for Esc sees no cancel.
    v.input.PromptExitKey = 'N';
  } else {
    *answer = choice;
  }
}
