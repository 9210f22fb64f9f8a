// The inline markup of manuscript text: characters and markup tokens become stored bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// A problem inside one source line; the column counts characters from 1.
struct LineError {
  int column = 0;
  std::string message;
};

enum class UnitKind {
  kChar,   // a character of the text (the dictionary may code it)
  kToken,  // a tab or a markup token such as {A}, {ff} or {page}
  kByte,   // {#N}: a byte stored exactly as written
};

/// One stored byte before dictionary coding, with the column it came from.
struct Unit {
  uint8_t byte = 0;
  UnitKind kind = UnitKind::kChar;
  int column = 0;
};

/// The markup tokens and the bytes they store (the page break is the document's own byte).
struct MarkupToken {
  std::string_view name;
  uint8_t byte;
};
inline constexpr MarkupToken kMarkupTokens[] = {
    {"{A}", 6}, {"{/A}", 5}, {"{B}", 16}, {"{/B}", 17}, {"{C}", 3}, {"{/C}", 4}, {"{ff}", 12},
};
inline constexpr std::string_view kPageToken = "{page}";

/// Turns a line of manuscript text into units. Characters are taken through code page 437; one
/// the code page lacks is an error, and so is the page-break character. A glyph whose byte
/// would act as a control code in text (an attribute code, tab, form feed, line end: ♥ ► ○ ...)
/// is stored as an ASCII stand-in, with a warning. Highlights that nest or are left open get a
/// warning too. Warnings go to *warnings unless it is null.
bool ParseMarkup(std::string_view text, uint8_t page_break, std::vector<Unit>* units,
                 LineError* error, std::vector<LineError>* warnings = nullptr);

/// What byte b already does in a document's text ("would be a tab", ...), so that it cannot be
/// the page-break character too; "" when it is free.
std::string PageBreakClash(uint8_t b, bool compressed);

/// "'►' (U+25BA)": how messages name a character.
std::string DescribeChar(char32_t c);
