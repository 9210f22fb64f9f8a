// Code page 437: the character set of document images, and its mapping to Unicode.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

/// The character that byte b shows. Bytes 0 and 255 show as a blank (U+0020); 1..31 and 127
/// are the graphic glyphs of the set, not control characters.
char32_t Cp437ToUnicode(uint8_t b);

/// The byte that shows code point c, or -1 when the set has none. A plain blank is 32 and a
/// no-break space (U+00A0) is 255; the C0 control characters and DEL map to -1.
int UnicodeToCp437(char32_t c);

/// Appends the UTF-8 form of c to *out.
void AppendUtf8(char32_t c, std::string* out);

/// Decodes the UTF-8 character at *pos and moves *pos past it. A malformed sequence gives
/// false and moves *pos past its first byte.
bool NextUtf8(std::string_view s, size_t* pos, char32_t* c);

/// The UTF-8 form of the character byte b shows: 1 to 3 bytes, every character of the set
/// being in the Basic Multilingual Plane.
struct Utf8Glyph {
  uint8_t length;
  char bytes[3];
};
const Utf8Glyph& Cp437ToUtf8Glyph(uint8_t b);

/// Code page 437 bytes as UTF-8 text, byte by byte through Cp437ToUnicode.
std::string Cp437ToUtf8(std::string_view bytes);
