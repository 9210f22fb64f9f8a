#include "document/message_text.h"

#include <cstdint>
#include <cstdio>

#include "document/utf8.h"

namespace {

// The length of the valid UTF-8 sequence at the start of s that is not a control
// character, 0 when there is none.
size_t Utf8Length(std::string_view s) {
  size_t n = 0;
  char32_t c;
  if (!NextUtf8(s, &n, &c)) return 0;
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
