// The whole manuscript's text decoded once, "a".."z" upper-cased, for case-blind searching.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "document/line_decoder.h"

struct FoldedText {
  // Where a line begins is kept for every kLinesPerStart-th line only; the lengths, a byte a
  // line, lead from there (a line index of a fifth of the size of whole offsets).
  static constexpr int kLinesPerStart = 64;

  std::string chars;             // every line's characters (no codes), one line after another
  std::vector<uint8_t> lengths;  // line n holds lengths[n - 1] characters
  std::vector<uint32_t> starts;  // line k * kLinesPerStart + 1 begins at starts[k]

  int line_count() const { return static_cast<int>(lengths.size()); }
  /// Where line n begins in chars, for n in 1..line_count + 1 (the end of the text).
  size_t start(int n) const {
    const int group = (n - 1) / kLinesPerStart;
    size_t at = starts[group];
    for (int k = group * kLinesPerStart + 1; k < n; ++k) at += lengths[k - 1];
    return at;
  }
  /// Line n's folded characters; empty outside 1..line_count.
  std::string_view line(int n) const {
    if (n < 1 || n > line_count()) return {};
    return std::string_view(chars).substr(start(n), lengths[n - 1]);
  }
};

/// Lines 1..line_count as GetLineText gives them without codes, folded.
FoldedText FoldDocumentText(Document& doc, uint16_t line_count);
