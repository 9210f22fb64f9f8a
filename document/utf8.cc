/*
 * Converts between code points and UTF-8 bytes. EncodeUtf8 picks the length from the value's range
 * alone and relies on the caller for a valid code point, while NextUtf8 checks the whole sequence
 * it decodes. Utf8SequenceLength judges by the lead byte only, so a length from it does not
 * promise that the sequence is well formed.
 */
#include "document/utf8.h"

#include <cstdint>

size_t EncodeUtf8(char32_t c, char* out) {
  if (c < 0x80) {
    out[0] = static_cast<char>(c);
    return 1;
  }
  if (c < 0x800) {
    out[0] = static_cast<char>(0xC0 | (c >> 6));
    out[1] = static_cast<char>(0x80 | (c & 0x3F));
    return 2;
  }
  if (c < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (c >> 12));
    out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (c & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (c >> 18));
  out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (c & 0x3F));
  return 4;
}

void AppendUtf8(char32_t c, std::string* out) {
  char bytes[kMaxUtf8Size];
  out->append(bytes, EncodeUtf8(c, bytes));
}

int Utf8SequenceLength(unsigned char b) {
  if (b >= 0xC2 && b <= 0xDF) return 2;
  if (b >= 0xE0 && b <= 0xEF) return 3;
  if (b >= 0xF0 && b <= 0xF4) return 4;
  return 0;
}

// Needs *pos to be inside s. The position moves one byte on before any check, so each failure
// leaves it there, and *c is written only on success. E2 95 94 gives 2, then 95h, then 2554h.
bool NextUtf8(std::string_view s, size_t* pos, char32_t* c) {
  const size_t p = *pos;
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(s[i]); };
  const uint8_t b0 = byte(p);
  *pos = p + 1;
  if (b0 < 0x80) {
    *c = b0;
    return true;
  }
  int extra;
  char32_t value, min;
  if ((b0 & 0xE0) == 0xC0) {
    extra = 1, value = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2, value = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3, value = b0 & 0x07, min = 0x10000;
  } else {
    return false;
  }
  // p + extra is the index of the sequence's last byte.
  if (p + extra >= s.size()) return false;
  for (int i = 1; i <= extra; ++i) {
    if ((byte(p + i) & 0xC0) != 0x80) return false;
    value = (value << 6) | (byte(p + i) & 0x3F);
  }
  // Overlong forms, surrogates and values beyond Unicode are malformed.
  if (value < min || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
  *c = value;
  *pos = p + 1 + extra;
  return true;
}
