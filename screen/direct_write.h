// Text and attribute runs written straight into video memory. Columns and rows count from 1;
// nothing is clipped: a run that passes column 80 goes on at column 1 of the next row (and
// what would pass the last cell of the screen is dropped).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "screen/screen.h"

/// The low 8 bits of bg * 16 + fg; neither is masked.
constexpr uint8_t MakeAttr(uint8_t fg, uint8_t bg) { return static_cast<uint8_t>(bg * 16 + fg); }
/// "" for 0, a single ch above 80, otherwise n copies of ch.
std::string RepeatChar(uint8_t n, char ch);
/// n copies of ch.
std::string CharRun(uint8_t n, char ch);

/// Each character of text into consecutive cells from (col, row), every cell getting attr.
void PokeText(Screen& screen, int col, int row, uint8_t attr, std::string_view text);
/// Blanks in attr from column col to the end of the row (nothing when col is past it).
void ClearRestOfRow(Screen& screen, int col, int row, uint8_t attr);
/// Only the characters of consecutive cells; their attributes stay.
void PokeChars(Screen& screen, int col, int row, std::string_view text);
/// Only the attributes of count consecutive cells; their characters stay.
void PokeAttrs(Screen& screen, int col, int row, uint8_t attr, uint16_t count);
/// PokeText in MakeAttr(fg, bg) of the first 80 characters of text.
void PokeTextColours(Screen& screen, int col, int row, uint8_t fg, uint8_t bg,
                     std::string_view text);
/// PokeText centred on columns x1..x2; a text as wide as the span or wider starts at x1.
void CentreText(Screen& screen, int x1, int x2, int row, uint8_t attr, std::string_view text);
/// CentreText in MakeAttr(fg, bg) of the first 80 characters of text.
void CentreColours(Screen& screen, int x1, int x2, int row, uint8_t fg, uint8_t bg,
                   std::string_view text);
/// PokeText at the console cursor in CurrentAttr, then the cursor moves past the text (it
/// stays where it was when that lies outside the console's window).
void PokeAtCursor(Screen& screen, std::string_view text);
