/*
 * Appends one manuscript line to the caller's string as text for a person: the line is decoded,
 * dropped if it is screen-only, else translated and encoded character by character.
 */
#include "output/text_for_person.h"

#include "document/cp437.h"
#include "output/send_to_file.h"

bool AppendLineForPerson(Document& doc, uint16_t n, std::string_view margin,
                         const TextConventions& text, std::string* out) {
  const LineText line = GetLineText(doc, n, /*keepCodes=*/true);
  // Run-length lines are pictures: written even when their text begins with "-C-".
  if (!doc.decode.LineKind.RunLine && line.starts_with("-C-")) return false;
  *out += margin;
  const uint8_t page_break = doc.header().PageBreakChar;
  for (int i = 0; i < line.length; ++i) {
    const int c = FileCharFor(line.at(i), page_break);
    // Test this before the casts below, which would turn -1 into byte 255.
    if (c < 0) continue;
    if (text.utf8) {
      AppendUtf8(Cp437ToUnicode(static_cast<uint8_t>(c)), out);
    } else {
      out->push_back(static_cast<char>(c));
    }
  }
  *out += text.line_end;
  return true;
}
