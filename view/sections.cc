/*
 * Finds the section around FirstLine by scanning the start lines in order, and evens out the
 * section titles. A section runs to the line before the next start, the last one to the end of the
 * manuscript. SectionFirstLine also stores CurrentSection; SectionLastLine works from the starts
 * again and does not read it.
 */
#include "view/sections.h"

#include <algorithm>
#include <cstring>

uint16_t SectionFirstLine(const DocHeader& h, ViewState& v) {
  const int n = std::min<int>(h.SectionStartCount, kMaxSectionStarts);
  if (n > 0 && v.FirstLine < h.SectionStartOf(1)) {
    v.CurrentSection = 1;
    return h.SectionStartOf(1);
  }
  // Stands when the loop finds no next start beyond FirstLine; without sections it is 0.
  v.CurrentSection = static_cast<uint16_t>(n);
  for (int i = 1; i <= n - 1; ++i) {
    if (h.SectionStartOf(i) <= v.FirstLine && v.FirstLine < h.SectionStartOf(i + 1)) {
      v.CurrentSection = static_cast<uint16_t>(i);
      return h.SectionStartOf(i);
    }
  }
  return n > 0 ? h.SectionStartOf(n) : 1;
}

uint16_t SectionLastLine(const DocHeader& h, const ViewState& v, uint16_t line_count) {
  const int n = std::min<int>(h.SectionStartCount, kMaxSectionStarts);
  auto before_next = [&](int i) {  // the line before section i starts, within the manuscript
    // With starts 10 and 200 in 100 lines, section 1 ends at 100, not 199.
    return static_cast<uint16_t>(std::clamp<int>(h.SectionStartOf(i) - 1, 0, line_count));
  };
  if (n > 0 && v.FirstLine < h.SectionStartOf(1)) return n == 1 ? line_count : before_next(2);
  for (int i = 1; i <= n - 1; ++i)
    if (h.SectionStartOf(i + 1) > v.FirstLine) return before_next(i + 1);
  return line_count;
}

uint8_t PadSectionTitles(DocHeader& h) {
  const int n = std::min<int>(h.SectionCount, kMaxSectionTitles);
  int width = 0;
  for (int i = 1; i <= n; ++i) {
    PString<40>& t = h.SectionTitle(i);
    // Capped at 40 before the length serves as an index into text.
    t.length = std::min<uint8_t>(t.length, 40);
    while (t.length > 0 && t.text[t.length - 1] == ' ') --t.length;
    width = std::max<int>(width, t.length);
  }
  for (int i = 1; i <= n; ++i) {
    PString<40>& t = h.SectionTitle(i);
    std::memset(t.text + t.length, ' ', width - t.length);
    t.length = static_cast<uint8_t>(width);
  }
  return static_cast<uint8_t>(width);
}
