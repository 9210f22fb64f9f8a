// The text that Send to file writes, in the host's conventions for text a person reads: the
// manuscript lines as they read on screen, emphasis codes as "<" and ">", screen-only lines
// left out, each line ended and encoded as the conventions say. Also what any other writer of
// the manuscript for a person (standard output into a pipe) writes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "document/line_decoder.h"
#include "platform/text_conventions.h"

/// The character written for c of a line, or -1 when c is left out.
int FileCharFor(uint8_t c, uint8_t page_break_char);

/// One line for a person: its code page 437 bytes as they are, or in UTF-8 through the
/// screen's table when the conventions ask for it, then the line end.
std::string TextLineForPeople(std::string_view cp437, const TextConventions& conventions);

/// The two empty lines that every send starts with.
std::string SentPreamble(const TextConventions& conventions);

/// What is written for manuscript line n: nothing for a screen-only line (an ordinary line
/// that begins with "-C-"), else margin, the line's text with its in-text codes translated
/// (FileCharFor), without trailing blanks, and the line end. In a line that holds a
/// vertical box line (a row of a drawn table) emphasis is left out, so its columns stay.
std::optional<std::string> SentLine(Document& doc, uint16_t n, std::string_view margin,
                                    const TextConventions& conventions);
