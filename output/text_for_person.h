// Manuscript lines as text for a person to read: what Send to file and a viewer writing into
// a pipe put out for each line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "document/line_decoder.h"
#include "platform/text_conventions.h"

/// Appends line n as written for a person: `margin`, then the line's text with the emphasis
/// codes as "<" and ">", a form feed as a blank and the page-break character left out, each
/// character in UTF-8 or as the stored byte (by `text`), then the line end. A screen-only line
/// (an ordinary line that begins with "-C-") appends nothing and gives false.
bool AppendLineForPerson(Document& doc, uint16_t n, std::string_view margin,
                         const TextConventions& text, std::string* out);
