/*
 * Converts between UTF-8 and UTF-16 one code point at a time, replacing what cannot be decoded
 * instead of failing, so neither function reports an error.
 */
#include "platform/console/console_text.h"

#include "document/cp437.h"

std::wstring WideFromUtf8(std::string_view text) {
  std::wstring wide;
  size_t pos = 0;
  while (pos < text.size()) {
    char32_t c;
    if (!NextUtf8(text, &pos, &c)) c = U'\uFFFD';
    if (c >= 0x10000) {
      // U+1F600 leaves 0xF600 here: the top ten bits give D83D, the low ten DE00.
      c -= 0x10000;
      wide += static_cast<wchar_t>(0xD800 + (c >> 10));
      wide += static_cast<wchar_t>(0xDC00 + (c & 0x3FF));
    } else {
      wide += static_cast<wchar_t>(c);
    }
  }
  return wide;
}

std::string Utf8FromWide(std::wstring_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = static_cast<char16_t>(text[i]);
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() &&
        static_cast<char16_t>(text[i + 1]) >= 0xDC00 &&
        static_cast<char16_t>(text[i + 1]) < 0xE000) {
      // The reverse sum: D83D and DE00 give 0x1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char16_t>(text[i + 1]) - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c < 0xE000) {
      c = U'\uFFFD';
    }
    AppendUtf8(c, &out);
  }
  return out;
}
