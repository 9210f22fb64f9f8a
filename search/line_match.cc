#include "search/line_match.h"

#include "document/line_text.h"

namespace {

inline char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

}  // namespace

// One pass over the line, no copy: a first-byte scan (the needle's first letter in either
// case, folded with one OR), then the rest compared case-blind where it matched.
int FindUpperCased(std::string_view haystack, std::string_view upper_needle) {
  const size_t length = haystack.size() < kMaxLineText ? haystack.size() : kMaxLineText;
  const size_t n = upper_needle.size();
  if (n == 0 || n > length) return 0;
  const unsigned char first = static_cast<unsigned char>(upper_needle[0]);
  const bool letter = first >= 'A' && first <= 'Z';
  const unsigned char folded = letter ? first | 0x20 : first;
  const unsigned char fold = letter ? 0x20 : 0;
  const char* text = haystack.data();
  const size_t last = length - n;
  for (size_t i = 0; i <= last; ++i) {
    if ((static_cast<unsigned char>(text[i]) | fold) != folded) continue;
    if (Upper(text[i]) != upper_needle[0]) continue;  // '@' and '[' .. '^' fold alike
    size_t k = 1;
    while (k < n && Upper(text[i + k]) == upper_needle[k]) ++k;
    if (k == n) return static_cast<int>(i) + 1;
  }
  return 0;
}
