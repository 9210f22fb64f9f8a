#include "search/line_match.h"

#include "document/line_text.h"

namespace {

inline char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

}  // namespace

int FindUpperCased(std::string_view haystack, std::string_view upper_needle) {
  if (upper_needle.empty() || upper_needle.size() > haystack.size()) return 0;
  char upper[kMaxLineText];
  const size_t n = haystack.size() < sizeof upper ? haystack.size() : sizeof upper;
  for (size_t i = 0; i < n; ++i) upper[i] = Upper(haystack[i]);
  const size_t at = std::string_view(upper, n).find(upper_needle);
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}
