// The whole manuscript's text decoded once, "a".."z" upper-cased, for case-blind searching.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "document/line_decoder.h"

struct FoldedText {
  std::string chars;            // every line's characters (no codes), one line after another
  std::vector<uint32_t> starts;  // line n begins at starts[n - 1]; the last entry is the end

  int line_count() const { return starts.empty() ? 0 : static_cast<int>(starts.size()) - 1; }
  /// Line n's folded characters; empty outside 1..line_count.
  std::string_view line(int n) const {
    if (n < 1 || n > line_count()) return {};
    return std::string_view(chars).substr(starts[n - 1], starts[n] - starts[n - 1]);
  }
};

/// Lines 1..line_count as GetLineText gives them without codes, folded.
FoldedText FoldDocumentText(Document& doc, uint16_t line_count);
