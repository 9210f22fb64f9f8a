// The fixed dictionary of the text coding: byte codes 127..254 stand for short strings.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

/// One expansion, stored as a length byte and six character positions (unused ones 0).
struct DictionaryEntry {
  uint8_t length;
  char text[6];

  std::string_view view() const { return {text, length}; }
};

constexpr int kFirstDictionaryCode = 127;
constexpr int kLastDictionaryCode = 254;
constexpr int kDictionarySize = kLastDictionaryCode - kFirstDictionaryCode + 1;  // 128

/// Entry c - 127 expands code c. Shared by the viewer and by docbuild.
extern const std::array<DictionaryEntry, kDictionarySize> Dictionary;

inline bool IsDictionaryCode(uint8_t c) {
  return c >= kFirstDictionaryCode && c <= kLastDictionaryCode;
}

/// The expansion of dictionary code c (127..254).
inline std::string_view Expansion(uint8_t c) { return Dictionary[c - kFirstDictionaryCode].view(); }
