#include "search/line_match.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "document/line_text.h"

namespace {

inline char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

constexpr uint64_t kEveryByte = 0x0101010101010101u;
constexpr uint64_t kHighBits = 0x8080808080808080u;

// Whether the needle, first character included, stands upper-cased at text.
inline bool MatchesAt(const char* text, std::string_view upper_needle) {
  if (Upper(text[0]) != upper_needle[0]) return false;  // '@' and '[' .. '^' fold alike
  size_t k = 1;
  while (k < upper_needle.size() && Upper(text[k]) == upper_needle[k]) ++k;
  return k == upper_needle.size();
}

}  // namespace

// One pass over the line, no copy: a first-byte scan (the needle's first letter in either
// case, folded with one OR), then the rest compared case-blind where it matched. The scan
// takes eight bytes at a time: each is folded and compared with the first letter at once, and
// the word's matching bytes are the candidates, lowest first.
int FindUpperCased(std::string_view haystack, std::string_view upper_needle) {
  const size_t length = haystack.size() < kMaxLineText ? haystack.size() : kMaxLineText;
  const size_t n = upper_needle.size();
  if (n == 0 || n > length) return 0;
  const unsigned char first = static_cast<unsigned char>(upper_needle[0]);
  const bool letter = first >= 'A' && first <= 'Z';
  const unsigned char folded = letter ? first | 0x20 : first;
  const unsigned char fold = letter ? 0x20 : 0;
  const char* text = haystack.data();
  const size_t last = length - n;  // the last position where the needle can start
  size_t i = 0;
  if constexpr (std::endian::native == std::endian::little) {
    const uint64_t fold_word = fold * kEveryByte, folded_word = folded * kEveryByte;
    for (; i <= last && length - i >= 8; i += 8) {
      uint64_t word;
      std::memcpy(&word, text + i, 8);
      const uint64_t x = (word | fold_word) ^ folded_word;  // 0 where the first letter is
      // The high bit of every byte that is 0; above the lowest one a byte may be marked that
      // is not (the borrow), which the comparison below turns away.
      uint64_t marks = (x - kEveryByte) & ~x & kHighBits;
      if (last - i < 7) marks &= (uint64_t{1} << 8 * (last - i + 1)) - 1;  // past the last start
      for (; marks != 0; marks &= marks - 1) {
        const size_t at = i + static_cast<size_t>(std::countr_zero(marks)) / 8;
        if (MatchesAt(text + at, upper_needle)) return static_cast<int>(at) + 1;
      }
    }
  }
  for (; i <= last; ++i) {
    if ((static_cast<unsigned char>(text[i]) | fold) != folded) continue;
    if (MatchesAt(text + i, upper_needle)) return static_cast<int>(i) + 1;
  }
  return 0;
}

// The lines' folded text lies end to end, so one first-byte scan (memchr) crosses a whole run
// of lines; a candidate counts only when the needle ends within its own line.
LineHit FindInFoldedLines(const FoldedText& text, int first, int last,
                          std::string_view upper_needle, bool backward) {
  LineHit hit;
  first = first < 1 ? 1 : first;
  last = last > text.line_count() ? text.line_count() : last;
  const size_t n = upper_needle.size();
  if (n == 0 || first > last) return hit;
  const char* base = text.chars.data();
  size_t at = text.start(first);
  const size_t end = text.start(last + 1);
  int line = first;
  size_t line_end = at + text.lengths[first - 1];
  while (at + n <= end) {
    const void* found = std::memchr(base + at, upper_needle[0], end - n + 1 - at);
    if (found == nullptr) break;
    at = static_cast<size_t>(static_cast<const char*>(found) - base);
    while (line_end <= at) line_end += text.lengths[line++];  // the candidate's line
    if (at + n <= line_end && std::memcmp(base + at + 1, upper_needle.data() + 1, n - 1) == 0) {
      const size_t line_start = line_end - text.lengths[line - 1];
      hit = {line, static_cast<int>(at - line_start) + 1};
      if (!backward) return hit;
      at = line_end;  // backward wants the last such line, and its first occurrence
      continue;
    }
    ++at;
  }
  return hit;
}
