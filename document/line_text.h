// A decoded line: at most 255 characters, held without allocation.
#pragma once

#include <cstdint>
#include <string_view>

// Also the largest value the uint8_t length can hold; a higher limit needs a wider type.
constexpr int kMaxLineText = 255;

struct LineText {
  uint8_t length = 0;
  // Not initialised: only the first length characters have a meaning, and there is no closing
  // zero.
  char chars[kMaxLineText];

  std::string_view view() const { return {chars, length}; }
  uint8_t at(int i) const { return static_cast<uint8_t>(chars[i]); }  // 0-based
  bool full() const { return length == kMaxLineText; }
  void clear() { length = 0; }
  /// Characters beyond the 255th are dropped.
  void push(uint8_t c) {
    if (length < kMaxLineText) chars[length++] = static_cast<char>(c);
  }
  void append(std::string_view s) {
    for (char c : s) push(static_cast<uint8_t>(c));
  }
  // A count of zero or less adds nothing.
  void append_repeated(uint8_t c, int count) {
    for (int i = 0; i < count && !full(); ++i) chars[length++] = static_cast<char>(c);
  }
  bool starts_with(std::string_view s) const { return view().starts_with(s); }
};
