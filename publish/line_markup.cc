#include "publish/line_markup.h"

#include <cstdio>

#include "document/cp437.h"
#include "document/dictionary.h"
#include "document/line_decoder.h"

namespace {

// A byte that text keeps for a control code: what it does there, the markup that writes that,
// and the ASCII character stored for its glyph instead.
struct ReservedByte {
  uint8_t byte;
  const char* does;
  const char* markup;
  char stand_in;
};
constexpr ReservedByte kReservedBytes[] = {
    {6, "starts highlight A", "{A}", '*'},        {16, "starts highlight B", "{B}", '>'},
    {3, "starts highlight C", "{C}", '*'},        {5, "ends a highlight", "{/A}", '*'},
    {17, "ends a highlight", "{/B}", '<'},        {4, "ends a highlight", "{/C}", '*'},
    {9, "is a tab", "a tab character", 'o'},      {12, "is a form feed", "{ff}", '*'},
    {13, "ends the stored line", "nothing", '*'},
};

const ReservedByte* Reserved(uint8_t b) {
  for (const ReservedByte& r : kReservedBytes)
    if (r.byte == b) return &r;
  return nullptr;
}

// The warnings for highlights that nest or stay open: a start while another is on (the next
// end ends both), an end with none on, a start never ended on its line.
void CheckHighlights(const std::vector<Unit>& units, std::vector<LineError>* warnings) {
  const auto name = [](uint8_t b) {
    for (const MarkupToken& t : kMarkupTokens)
      if (t.byte == b) return std::string(t.name);
    return std::string();
  };
  // Points into units, which must not change during the loop. After a nested start it stays on the
  // first one.
  const Unit* open = nullptr;
  // Not reset on the line: in "{A}{B}x{/B}{/A}" the {/B} ends both, and the {/A} then left over
  // draws no second warning.
  bool nested = false;
  for (const Unit& u : units) {
    // Control bytes written as {#N} are not checked.
    if (u.kind != UnitKind::kToken) continue;
    const bool starts = u.byte == 6 || u.byte == 16 || u.byte == 3;
    // An end is not matched to its start: {A}x{/B} draws no warning.
    const bool ends = u.byte == 5 || u.byte == 17 || u.byte == 4;
    if (starts && open != nullptr) {
      warnings->push_back({u.column, name(u.byte) + " starts inside " + name(open->byte) +
                                         " of column " + std::to_string(open->column) +
                                         ": highlights do not nest, the next end ends both"});
      nested = true;
    } else if (starts) {
      open = &u;
    } else if (ends && open == nullptr && !nested) {
      warnings->push_back({u.column, name(u.byte) + " ends no highlight"});
    } else if (ends) {
      open = nullptr;
    }
  }
  if (open != nullptr)
    warnings->push_back(
        {open->column, name(open->byte) + " is not ended: the highlight stops at the line end"});
}

bool ParseNumberToken(std::string_view digits, int* value) {
  // Three digits keep the value at 999 or less, so it cannot overflow; the caller checks for 255.
  if (digits.empty() || digits.size() > 3) return false;
  int v = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  *value = v;
  return true;
}

// Reads the markup that starts at the brace at pos, or the {{ that stands for one brace;
// pos and column move to its last character.
bool ReadBrace(std::string_view text, uint8_t page_break, size_t& pos, int& column,
               std::vector<Unit>* units, LineError* error) {
  // Gives one unit at the first brace's column. pos ends behind the pair but column on its second
  // brace, because the caller adds one before the next character.
  if (text.substr(pos, 2) == "{{") {
    units->push_back({'{', UnitKind::kChar, column});
    pos += 2;
    ++column;
    return true;
  }
  const size_t close = text.find('}', pos);
  if (close == std::string_view::npos) {
    *error = {column, "'{' starts markup that has no '}'; write {{ for a brace"};
    return false;
  }
  // Both braces are included, as they are in the token names compared below.
  const std::string_view token = text.substr(pos, close + 1 - pos);
  bool known = false;
  for (const MarkupToken& t : kMarkupTokens)
    if (token == t.name) {
      units->push_back({t.byte, UnitKind::kToken, column});
      known = true;
    }
  int value = 0;
  if (token == kPageToken) {
    units->push_back({page_break, UnitKind::kToken, column});
    known = true;
  } else if (token.starts_with("{#") &&
             ParseNumberToken(token.substr(2, token.size() - 3), &value)) {
    // Byte 13 would end the stored line. Numbers of 256..999 are refused here, while four digits
    // fail to parse and are reported as unknown markup.
    if (value > 255 || value == 13) {
      *error = {column, "{#" + std::to_string(value) + "} is not a byte a line can store"};
      return false;
    }
    units->push_back({static_cast<uint8_t>(value), UnitKind::kByte, column});
    known = true;
  }
  if (!known) {
    *error = {column, "unknown markup " + std::string(token) + "; write {{ for a brace"};
    return false;
  }
  // Known tokens are ASCII, so bytes equal columns: {page} at column 2 ends at 7.
  column += static_cast<int>(token.size()) - 1;
  pos = close + 1;
  return true;
}

}  // namespace

// Returns why b cannot serve as the page break, or an empty string if nothing speaks against it.
// Reserved bytes clash in both kinds of document, codes and the literal mark only in compressed
// ones.
std::string PageBreakClash(uint8_t b, bool compressed) {
  if (const ReservedByte* r = Reserved(b)) return std::string(r->does) + " in text";
  if (compressed && IsDictionaryCode(b)) return "is a dictionary code in a compressed document";
  if (compressed && b == kLiteralMark) return "marks a literal line in a compressed document";
  return "";
}

std::string DescribeChar(char32_t c) {
  std::string s = "'";
  AppendUtf8(c, &s);
  // The longest case, "' (U+10FFFF)", takes 13 bytes with its terminator.
  char code[16];
  std::snprintf(code, sizeof code, "' (U+%04X)", static_cast<unsigned>(c));
  return s + code;
}

// Clears units but appends to warnings, which may be null if the caller does not want them.
bool ParseMarkup(std::string_view text, uint8_t page_break, std::vector<Unit>* units,
                 LineError* error, std::vector<LineError>* warnings) {
  std::vector<LineError> ignored;
  if (warnings == nullptr) warnings = &ignored;
  units->clear();
  int column = 0;
  for (size_t pos = 0; pos < text.size();) {
    ++column;
    if (text[pos] == '{') {
      if (!ReadBrace(text, page_break, pos, column, units, error)) return false;
      continue;
    }
    char32_t c;
    if (!NextUtf8(text, &pos, &c)) {
      *error = {column, "malformed UTF-8"};
      return false;
    }
    if (c == U'\t') {
      units->push_back({9, UnitKind::kToken, column});
      continue;
    }
    const int b = UnicodeToCp437(c);
    if (b < 0) {
      *error = {column, DescribeChar(c) + " has no code page 437 byte"};
      return false;
    }
    // Stored as it is, the character would read as a page break. Only typed characters are
    // checked; {page} writes this byte on purpose.
    if (b == page_break) {
      *error = {column, DescribeChar(c) + " is this document's page-break character (the " +
                            "page-break setting), shown as no character: write {page} for a " +
                            "page break, or set page-break to a character the text does not use " +
                            "(such as 'page-break: ^') to write it as it is"};
      return false;
    }
    if (const ReservedByte* r = Reserved(static_cast<uint8_t>(b))) {
      warnings->push_back({column, DescribeChar(c) + " is code page 437 byte " + std::to_string(b) +
                                       ", which " + r->does + " in text, so it is stored as '" +
                                       r->stand_in + "' (for what the byte does, write " +
                                       r->markup + ")"});
      // Marked as a typed character, so dictionary coding may take it in like its neighbours.
      units->push_back({static_cast<uint8_t>(r->stand_in), UnitKind::kChar, column});
      continue;
    }
    units->push_back({static_cast<uint8_t>(b), UnitKind::kChar, column});
  }
  CheckHighlights(*units, warnings);
  return true;
}
