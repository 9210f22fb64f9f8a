/*
 * Turns a manuscript line into the bytes written to a file. SentLine fetches the decoded line,
 * drops screen-only ones, starts with the margin and passes each character through FileCharFor;
 * TextLineForPeople then converts the result and adds the line end. Conversion comes last because
 * the table works on code page 437 bytes.
 */
#include "output/sent_text.h"

#include <algorithm>
#include <array>

#include "document/cp437.h"

namespace {

struct FileCharRow {
  std::array<uint8_t, 3> codes;
  char written;
};

// Characters not in a row, and not the page-break character, are written as they are.
constexpr FileCharRow kFileCharTable[] = {
    {{6, 16, 3}, '<'},  // start of emphasis
    {{5, 17, 4}, '>'},  // end of emphasis
    {{12}, ' '},        // form feed
};

}  // namespace

int FileCharFor(uint8_t c, uint8_t page_break_char) {
  for (const FileCharRow& row : kFileCharTable) {
    // Short rows are padded with 0, so without the first test a zero byte would come out as a
    // space.
    if (c != 0 && std::find(row.codes.begin(), row.codes.end(), c) != row.codes.end()) {
      return static_cast<uint8_t>(row.written);
    }
  }
  if (c == page_break_char) return -1;
  return c;
}

std::string TextLineForPeople(std::string_view cp437, const TextConventions& conventions) {
  std::string line = conventions.utf8 ? Cp437ToUtf8(cp437) : std::string(cp437);
  line += conventions.line_end;
  return line;
}

std::string SentPreamble(const TextConventions& conventions) {
  return conventions.line_end + conventions.line_end;
}

std::optional<std::string> SentLine(Document& doc, uint16_t n, std::string_view margin,
                                    const TextConventions& conventions) {
  const LineText text = GetLineText(doc, n, /*keepCodes=*/true);
  // Must follow GetLineText, which sets LineKind for this line.
  if (!doc.decode.LineKind.RunLine && text.starts_with("-C-")) return std::nullopt;
  const uint8_t page_break = doc.header().PageBreakChar;
  std::string bytes(margin);
  for (int i = 0; i < text.length; ++i) {
    const int c = FileCharFor(text.at(i), page_break);
    if (c >= 0) bytes.push_back(static_cast<char>(c));
  }
  return TextLineForPeople(bytes, conventions);
}
