// Drawing the manuscript and the two bars on the screen, moving the page, handing the screen
// back.
#pragma once

#include <cstdint>

#include "view/render_line.h"
#include "view/viewer.h"

/// What RenderLine needs to draw a line of the viewer's page: the view, the page and the
/// colour roles.
RenderInputs PageRenderInputs(const Viewer& v);
/// Line n across columns 1..80 of screen row r.
void DrawLine(Viewer& v, uint16_t n, int r);
/// The page body: rows 2 .. ScreenRows - 1 from FirstLine on.
void DrawPage(Viewer& v);
/// The whole top and bottom bars, then UpdatePosition.
void DrawBars(Viewer& v);
/// Line number and percentage on the bottom bar, the section name on the top bar.
void UpdatePosition(Viewer& v);
/// The name of section i centred in the free space of the top bar.
void ShowSectionName(Viewer& v, int i);
/// Sets FirstLine, kept on a real line (1 .. LineCount) whatever a table of the image says.
void MoveTo(Viewer& v, int first_line);
/// Hands the screen back: blinking on, cursor shown, the start attribute, cleared.
void ShutdownScreen(Viewer& v);
