// UTF-8: a character's bytes, and the character at a place in text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

/// The longest UTF-8 form of a character.
inline constexpr size_t kMaxUtf8Size = 4;

/// Writes the UTF-8 form of c to out (kMaxUtf8Size bytes of room); how many bytes it is.
size_t EncodeUtf8(char32_t c, char* out);

/// Appends the UTF-8 form of c to *out.
void AppendUtf8(char32_t c, std::string* out);

/// How many bytes the UTF-8 sequence that lead byte b starts takes (2 to 4); 0 for a byte that
/// starts none (ASCII, a continuation byte, a lead byte that only overlong or out-of-range
/// forms have).
int Utf8SequenceLength(unsigned char b);

/// Decodes the UTF-8 character at *pos and moves *pos past it. A malformed sequence (an
/// overlong form, a surrogate, a value beyond Unicode, a cut one) gives false and moves *pos
/// past its first byte.
bool NextUtf8(std::string_view s, size_t* pos, char32_t* c);
