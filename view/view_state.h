// Which part of the manuscript is on screen, and the page geometry derived from it.
#pragma once

#include <cstdint>

constexpr uint8_t kMaxColOffset = 193;  // eight columns a step from 0, while 185 or less

struct ViewState {
  uint16_t FirstLine = 1;  // the manuscript line on screen row 2; always 1 or more
  uint8_t ColOffset = 0;   // columns scrolled out at the left, 0..kMaxColOffset
  uint16_t BookmarkLine = 0;  // 0: no bookmark
  uint8_t BookmarkColOffset = 0;
  uint16_t CurrentSection = 0;  // set by SectionFirstLine
  bool Marking = false;         // a block is marked
  bool BlockFollows = false;    // the block's moving end still follows the page
  uint16_t BlockAnchor = 0;
  uint16_t BlockFirst = 0, BlockLast = 0;
};

/// The last manuscript line on a page of `rows` screen rows (two of them bars).
inline uint16_t LastLineShown(const ViewState& v, int rows, uint16_t line_count) {
  const int last = v.FirstLine + rows - 3;
  return static_cast<uint16_t>(last < line_count ? last : line_count);
}
