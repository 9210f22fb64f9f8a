#include "output/sent_text.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "document/cp437.h"
#include "platform/platform.h"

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
    // Short rows are padded with 0, so without the first test a zero byte would come out as a
    // space.
    if (c != 0 && std::find(row.codes.begin(), row.codes.end(), c) != row.codes.end()) {
      return static_cast<uint8_t>(row.written);
    }
  }
  if (c == page_break_char) return -1;
  return c;
}

SentChars MakeSentChars(uint8_t page_break_char, std::string_view margin,
                        const TextConventions& conventions) {
  SentChars chars;
  for (int b = 0; b < 256; ++b) {
    const int c = FileCharFor(static_cast<uint8_t>(b), page_break_char);
    if (c < 0) continue;  // length 0: left out
    chars.of[b] = conventions.utf8 ? Cp437ToUtf8Glyph(static_cast<uint8_t>(c))
                                   : Utf8Glyph{1, {static_cast<char>(c), 0, 0}};
    chars.blank[b] = c == ' ';
    // In a table drawn with box characters the emphasis marks would push the columns apart.
    if (!(IsEmphasisCode(c) && b != c)) chars.in_table_row[b] = chars.of[b];
  }
  margin = margin.substr(0, kScreenColumns);
  chars.margin = conventions.utf8 ? Cp437ToUtf8(margin) : std::string(margin);
  chars.line_end = conventions.line_end;
  return chars;
}

std::string SentPreamble(const TextConventions& conventions) {
  return conventions.line_end + conventions.line_end;
}

void AppendSentText(std::string_view stored, const SentChars& chars, std::string* out) {
  // The line is put together here and appended at once; every glyph's three bytes are copied
  // and the end moves by its length, no branch a byte. A reader's text has no blanks at its
  // line ends (an empty line under a margin had them): kept marks the end of the last other.
  constexpr size_t kLineEndRoom = 2;
  char buffer[3 * kScreenColumns + 3 * kMaxLineText + kLineEndRoom];
  std::memcpy(buffer, chars.margin.data(), chars.margin.size());
  char* end = buffer + chars.margin.size();
  char* kept = buffer + (chars.margin.find_last_not_of(' ') + 1);  // npos + 1 is 0
  const size_t length = std::min<size_t>(stored.size(), kMaxLineText);
  const bool table_row = std::any_of(stored.begin(), stored.begin() + length,
                                     [](char c) { return IsColumnRule(static_cast<uint8_t>(c)); });
  const std::array<Utf8Glyph, 256>& glyphs = table_row ? chars.in_table_row : chars.of;
  for (size_t i = 0; i < length; ++i) {
    const uint8_t b = static_cast<uint8_t>(stored[i]);
    const Utf8Glyph& g = glyphs[b];
    std::memcpy(end, g.bytes, 3);
    end += g.length;
    kept = chars.blank[b] ? kept : end;
  }
  end = kept;
  const bool end_fits = chars.line_end.size() <= kLineEndRoom;
  if (end_fits) {
    std::memcpy(end, chars.line_end.data(), chars.line_end.size());
    end += chars.line_end.size();
  }
  out->append(buffer, static_cast<size_t>(end - buffer));
  if (!end_fits) out->append(chars.line_end);
}

bool AppendSentLine(Document& doc, uint16_t n, const SentChars& chars, std::string* out) {
  const LineText text = GetLineText(doc, n, /*keepCodes=*/true);
  if (!doc.decode.LineKind.RunLine && text.starts_with("-C-")) return false;
  AppendSentText(text.view(), chars, out);
  return true;
}
