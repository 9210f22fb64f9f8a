// The full-screen menu of section titles: the reader picks a section to jump to, goes back to
// the page, or leaves the program.
#pragma once

#include <cstdint>
#include <string>

#include "view/viewer.h"

/// The menu's colours: everything but the highlight, and the highlighted item.
struct MenuColours {
  uint8_t MenuAttr = 0x0F;
  uint8_t SelectAttr = 0x70;
};

/// The colours of the document's MenuStyle on a colour display (where a MenuStyle above 50
/// is first set to 1 in the header), else white on black with a black on grey highlight.
MenuColours ChooseMenuColours(Viewer& v);

/// The heading box's flank for side 1 (left, 20 characters) or 2 (right, 19), code page 437,
/// shaded by the band of menu_style.
std::string ShadeRun(uint8_t menu_style, int side);

/// The whole menu from colouring the screen to moving the view; then the bars and the page
/// are drawn again. Returns at once, without drawing, when the reader ended the program.
void ShowSectionMenu(Viewer& v);

/// Lays out and draws the menu and reads keys until the reader accepts (PromptExitKey 0) or
/// cancels (27), or ends the program (the screen handed back, exit code 0).
void RunSectionMenu(Viewer& v);
