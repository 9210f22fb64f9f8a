// Rows of video memory that the terminal shows at other rows (a page turned by less than a
// page, a program that redraws instead of scrolling), or a block of rows drawn anew whose
// blank tails a scroll erases at once: the scroll of a run of rows that saves the most.
#pragma once

#include <optional>

#include "platform/terminal/terminal_caps.h"
#include "platform/terminal/terminal_look.h"
#include "platform/video_bios.h"

struct FoundScroll {
  ScrollEvent scroll;
  int saved = 0;  // the fewest bytes not drawn of the rows the scroll brings from elsewhere
};

/// The scroll worth taking to bring the terminal's `rows` rows from `shown` towards
/// `memory`, if any; term_rows is the terminal's height (its last cell is never drawn).
std::optional<FoundScroll> FindScroll(const ShownState& shown, const Cell* memory, int rows,
                                      int term_rows, const TerminalCaps& caps,
                                      const TerminalLook& look, const RowTails& tails);

/// The most bytes that drawing the rows `shift` brought in can cost more, with the terminal
/// as `now` shows it, than drawing them as `before` had them (less when it saves); none where
/// a row brought in is not known.
std::optional<int> ShiftLoss(const ShownState& before, const ShownState& now,
                             const ScrollEvent& shift, const Cell* memory, const TerminalCaps& caps,
                             const TerminalLook& look, const RowTails& tails);
