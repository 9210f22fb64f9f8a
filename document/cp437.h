// Code page 437: the character set of document images, and its mapping to Unicode.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "document/utf8.h"  // the text it maps to is UTF-8

/// The character that byte b shows. Bytes 0 and 255 show as a blank (U+0020); 1..31 and 127
/// are the graphic glyphs of the set, not control characters.
char32_t Cp437ToUnicode(uint8_t b);

/// The byte that shows code point c, or -1 when the set has none. A plain blank is 32 and a
/// no-break space (U+00A0) is 255; the C0 control characters and DEL map to -1.
int UnicodeToCp437(char32_t c);

/// Code page 437 bytes as UTF-8 text, byte by byte through Cp437ToUnicode.
std::string Cp437ToUtf8(std::string_view bytes);
