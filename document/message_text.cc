/*
 * Makes text printable by copying valid UTF-8 sequences unchanged and writing every other byte,
 * control characters included, as a backslash escape. Printable asks Utf8Length about the front of
 * the remaining text and removes what it has handled, until nothing is left.
 */
#include "document/message_text.h"

#include <cstdint>
#include <cstdio>

namespace {

// The length of the valid UTF-8 sequence at the start of s, 0 when there is none.
size_t Utf8Length(std::string_view s) {
  // Needs a non-empty s, which the loop in Printable ensures.
  const uint8_t b = static_cast<uint8_t>(s[0]);
  size_t n = b < 0x80             ? 1
             : (b & 0xE0) == 0xC0 ? 2
             : (b & 0xF0) == 0xE0 ? 3
             : (b & 0xF8) == 0xF0 ? 4
                                  : 0;
  if (n == 0 || n > s.size()) return 0;
  uint32_t c = n == 1 ? b : n == 2 ? b & 0x1F : n == 3 ? b & 0x0F : b & 0x07;
  for (size_t k = 1; k < n; ++k) {
    const uint8_t t = static_cast<uint8_t>(s[k]);
    if ((t & 0xC0) != 0x80) return 0;
    c = c << 6 | (t & 0x3F);
  }
  // The smallest value that needs n bytes. C0 AF decodes to 0x2F, below 0x80, and is refused as
  // overlong.
  constexpr uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < kLeast[n] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return 0;  // a control character
  return n;
}

}  // namespace

std::string Printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const size_t n = Utf8Length(text);
    if (n > 0) {
      out.append(text.substr(0, n));
      text.remove_prefix(n);
      continue;
    }
    const uint8_t b = static_cast<uint8_t>(text[0]);
    switch (b) {
      case '\r':
        out += "\\r";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case 0:
        out += "\\0";
        break;
      default: {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\x%02X", b);
        out += buf;
      }
    }
    // Drops one byte only, so a valid sequence right behind a broken one is still recognised.
    text.remove_prefix(1);
  }
  return out;
}
