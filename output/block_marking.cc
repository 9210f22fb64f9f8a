/*
 * Keeps a span of line numbers in the view state: the anchor stays where marking began, and an
 * update orders it against the page's last line, so BlockFirst never exceeds BlockLast.
 */
#include "output/block_marking.h"

#include "view/page.h"

void ToggleBlock(Viewer& v) {
  ViewState& s = v.view;
  if (s.Marking) {
    s.Marking = false;
  } else {
    s.Marking = s.BlockFollows = true;
    s.BlockAnchor = s.BlockFirst = s.BlockLast = LastLineShown(s, v.rows(), v.page.LineCount);
  }
  DrawPage(v);
}

void UpdateBlock(Viewer& v) {
  ViewState& s = v.view;
  if (!s.Marking || !s.BlockFollows) return;
  const uint16_t b = LastLineShown(s, v.rows(), v.page.LineCount);
  s.BlockFirst = b < s.BlockAnchor ? b : s.BlockAnchor;
  s.BlockLast = b < s.BlockAnchor ? s.BlockAnchor : b;
}
