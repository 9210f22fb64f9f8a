// The text that Send to file writes, in the host's conventions for text a person reads: the
// manuscript lines as they read on screen, emphasis codes as "<" and ">", screen-only lines
// left out, each line ended and encoded as the conventions say. Also what any other writer of
// the manuscript for a person (standard output into a pipe) writes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "document/cp437.h"
#include "document/line_decoder.h"
#include "platform/text_conventions.h"

/// The character written for c of a line, or -1 when c is left out.
int FileCharFor(uint8_t c, uint8_t page_break_char);

/// What one send writes for the bytes of a line, looked up once a byte: each stored byte's
/// written form (FileCharFor, then UTF-8 through the screen's table when the conventions ask
/// for it; length 0 when left out), and the margin (at most 80 characters, as the page's) and
/// the line end in their written form.
struct SentChars {
  std::array<Utf8Glyph, 256> of{};
  std::array<Utf8Glyph, 256> in_table_row{};  // the same with emphasis codes left out
  std::array<bool, 256> blank{};              // written as a blank, dropped at the line's end
  std::string margin;
  std::string line_end;
};
SentChars MakeSentChars(uint8_t page_break_char, std::string_view margin,
                        const TextConventions& conventions);

/// The two empty lines that every send starts with.
std::string SentPreamble(const TextConventions& conventions);

/// Appends to *out the margin and the stored bytes of a line as chars writes them, without
/// trailing blanks, then the line end.
void AppendSentText(std::string_view stored, const SentChars& chars, std::string* out);

/// Appends what is written for manuscript line n: nothing for a screen-only line (an ordinary
/// line that begins with "-C-"; false then), else the line with its in-text codes translated,
/// without trailing blanks. In a line that holds a vertical box line (a row of a drawn table)
/// emphasis is left out, so its columns stay.
bool AppendSentLine(Document& doc, uint16_t n, const SentChars& chars, std::string* out);
