// Case-blind matching of a search text in a line, for the letters a..z only.
#pragma once

#include <string_view>

#include "document/folded_text.h"

/// The 1-based position of the first occurrence of upper_needle (already upper-cased) in
/// haystack, comparing with haystack's a..z upper-cased; 0 when there is none or the needle
/// is empty.
int FindUpperCased(std::string_view haystack, std::string_view upper_needle);

/// A line that holds the needle (0: none) and the 1-based position of its first occurrence.
struct LineHit {
  int line = 0;
  int position = 0;
};

/// The first line of first..last (the last one with backward) whose text holds upper_needle,
/// as FindUpperCased finds it there; lines outside the text hold nothing.
LineHit FindInFoldedLines(const FoldedText& text, int first, int last,
                          std::string_view upper_needle, bool backward);
