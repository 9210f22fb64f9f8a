/*
 * Shifts ColOffset by eight columns within its limits and redraws the page.
 */
#include "viewer/panning.h"

#include "view/page.h"

void PanLeft(Viewer& v) {
  v.view.ColOffset = v.view.ColOffset <= 7 ? 0 : v.view.ColOffset - 8;
  DrawPage(v);
}

void PanRight(Viewer& v) {
  if (v.view.ColOffset > kMaxColOffset - 8) return;
  v.view.ColOffset += 8;
  DrawPage(v);
}
