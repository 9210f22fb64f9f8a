/*
 * Draws the document's info lines into a framed pop-up, holds it until one key has been read, then
 * closes it and leaves the page's normal attribute current.
 */
#include "viewer/info_window.h"

#include <algorithm>

#include "input/keyboard.h"
#include "screen/colour_schemes.h"
#include "screen/direct_write.h"
#include "screen/popups.h"

void ShowInfoWindow(Viewer& v) {
  Screen& screen = v.screen;
  const ColourPair colours = InfoColours(screen);
  OpenPopUp(screen, 8, 6, 72, 20, colours.fg, colours.bg, 1);
  screen.display.CurrentAttr = MakeAttr(colours.fg, colours.bg);
  const DocHeader& h = v.header();
  // A damaged header may count more lines than the table holds.
  const int count = std::min<int>(h.InfoLineCount, kMaxInfoLines);
  for (int i = 1; i <= count; ++i) {
    CentreColours(screen, 10, 70, 7 + i, colours.fg, colours.bg, h.InfoLine(i).view());
  }
  GetKey(v);
  ClosePopUp(screen);
  screen.display.CurrentAttr = screen.roles.NormalAttr;
}
