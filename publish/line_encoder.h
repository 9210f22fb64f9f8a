// From a body line of the source to the bytes stored for it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "publish/line_markup.h"
#include "publish/manuscript.h"

/// The document settings that change how a line is stored.
struct LineContext {
  bool compressed = true;
  uint8_t page_break = '~';
};

struct EncodedLine {
  std::string stored;      // without the terminator
  int decoded_length = 0;  // characters of the decoded line, attribute codes included
  std::vector<LineError> warnings;  // what ParseMarkup warned of; the line is stored all the same
};

/// Stores one line of text with inline markup. Dictionary codes are chosen for the fewest
/// bytes, but never inside the "-C-" mark of a screen-only line, nor in a program line up to
/// and including the "]" that ends its command. In a compressed document a line holding a
/// character 127..254, or starting with byte 1 or 27, becomes a literal line.
bool EncodeTextLine(std::string_view text, const LineContext& context, EncodedLine* out,
                    LineError* error);

/// Stores a body line of any form; the error column is that of the source line.
bool EncodeBodyLine(const BodyLine& line, const LineContext& context, EncodedLine* out,
                    LineError* error);

/// Reads the hexadecimal bytes of @raw and @patch: pairs of digits, blanks between allowed.
bool ParseHexBytes(std::string_view text, std::string* bytes, LineError* error);
