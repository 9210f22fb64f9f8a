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

// Code page 437's vertical lines, single and double: a line with one is a row of a table
// drawn with box characters, its cells between them.
bool IsColumnRule(uint8_t c) { return c == 0xB3 || c == 0xBA; }

bool IsEmphasisCode(int written) { return written == '<' || written == '>'; }

}  // namespace

int FileCharFor(uint8_t c, uint8_t page_break_char) {
  for (const FileCharRow& row : kFileCharTable) {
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
  if (!doc.decode.LineKind.RunLine && text.starts_with("-C-")) return std::nullopt;
  const uint8_t page_break = doc.header().PageBreakChar;
  // In a table drawn with box characters the emphasis marks would push the columns apart.
  const bool table_row = std::any_of(text.view().begin(), text.view().end(),
                                     [](char c) { return IsColumnRule(static_cast<uint8_t>(c)); });
  std::string bytes(margin);
  for (int i = 0; i < text.length; ++i) {
    const uint8_t stored = text.at(i);
    const int c = FileCharFor(stored, page_break);
    if (c < 0 || (table_row && IsEmphasisCode(c) && stored != c)) continue;
    bytes.push_back(static_cast<char>(c));
  }
  // A reader's text has no blanks at its line ends (an empty line under a margin had them).
  bytes.erase(bytes.find_last_not_of(' ') + 1);
  return TextLineForPeople(bytes, conventions);
}
