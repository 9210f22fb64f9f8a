// One stored line turned into the 80 cells of a screen row.
#pragma once

#include <cstdint>

#include "document/line_decoder.h"
#include "platform/platform.h"
#include "view/view_state.h"

/// What the drawing of a line reads besides the stored bytes.
struct RenderInputs {
  const ViewState* view;
  uint16_t LineCount;
  bool ShowBeyondEnd;  // lines above LineCount are drawn from the index (menu backdrop)
  uint8_t NormalAttr, Code6Attr, Code16Attr, Code3Attr, BlockAttr;
};

constexpr uint8_t kRightMarker = 0xAF;  // "»": the line goes on beyond column 80
constexpr uint8_t kLeftMarker = 0xAE;   // "«": text is scrolled out at the left

/// Draws line n into row[0..79]: margin, left offset, highlights, dictionary expansion, the
/// marked block, run-length pictures, tabs, clipping at column 80 and the edge markers.
/// With text_index, each column also gets the 0-based position in the line's plain text
/// (GetLineText without codes) of the character it shows, or -1 (margin, markers, blanks).
void RenderLine(Document& doc, const RenderInputs& in, uint16_t n, Cell row[kScreenColumns],
                int16_t* text_index = nullptr);
