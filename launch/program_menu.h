// The X key: the program lines of the page, chosen with a bar when there are several, and
// running one of them with its result shown.
#pragma once

#include <cstdint>
#include <string_view>

#include "view/viewer.h"

/// Runs the page's only program line, or lets the reader choose among several; then the bars
/// and the page are drawn again.
void ProgramMenu(Viewer& v);

/// Moves the bar to the next program line of the page (wrapping at either end) and
/// highlights its whole row; the row it leaves is drawn again first.
void MoveProgramBar(Viewer& v, uint16_t& bar, bool downward);

/// Parses the line, hands the screen back, runs the program, waits for a key on the
/// terminal's own screen after a run (unless -P), re-establishes the viewer's display at the
/// terminal's size and shows a failure there.
void RunProgramLine(Viewer& v, std::string_view text);
