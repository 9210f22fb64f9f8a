// Drawing the manuscript and the two bars on the screen.
#pragma once

#include <cstdint>

#include "viewer/viewer.h"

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
