// The one-key questions on the bottom line: a question, a set of answer keys and a default.
#pragma once

#include <string_view>

#include "view/viewer.h"

/// Writes question from column 1 of the bottom row in MessageAttr over the status line, with
/// the cursor shown on its second-last character (the default letter; the last is a space).
/// Reads keys upper-cased until one of letters (upper-case), Enter for default_letter (0: no
/// default, Enter is ignored) or, when escape_allowed, Esc; other keys are ignored. Returns
/// the answer letter, or 27 for Esc. PromptExitKey gets the key that ended the question.
/// Then the cursor is hidden and the status line redrawn.
char ChoicePrompt(Viewer& v, std::string_view question, std::string_view letters,
                  char default_letter, bool escape_allowed);

/// The question followed by "? (Y/N) " and the current answer, asked as a choice of Y and N
/// with *answer as the default. Esc answers N and is not reported as a cancel.
void YesNo(Viewer& v, std::string_view question, char* answer);
