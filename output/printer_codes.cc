/*
 * Two constant tables decide what is sent to a printer. PrinterCodesFor copies one column of the
 * command table into the seven slots, and PrintCharRuleFor scans the character table, whose rules
 * refer to those slots by number for the emphasis characters. The views point at string literals,
 * so the returned codes stay valid for the whole run.
 */
#include "output/printer_codes.h"

#include <algorithm>

namespace {

using std::string_view_literals::operator""sv;

struct PrinterCodeRow {
  int slot;
  std::string_view role;
  std::string_view laser;
  // The underline commands need the sv suffix: underline off is three bytes, ESC, '-' and 0, and a
  // view made from a plain literal would stop before the 0.
  std::string_view dot_matrix;
};

// ESC is 1Bh; slot 7 of the dot-matrix printer is followed by a byte holding the page length.
constexpr PrinterCodeRow kPrinterCodeTable[kPrinterCodeSlots] = {
    {kBoldOnSlot, "bold on",
     "\x1b"
     "(s5B",
     "\x1b"
     "E"},
    {kBoldOffSlot, "bold off",
     "\x1b"
     "(s0B",
     "\x1b"
     "F"},
    {kItalicOnSlot, "italic on",
     "\x1b"
     "(s1S",
     "\x1b"
     "4"},
    {kItalicOffSlot, "italic off",
     "\x1b"
     "(s0S",
     "\x1b"
     "5"},
    {kUnderlineOnSlot, "underline on",
     "\x1b"
     "&dD",
     "\x1b"
     "-"
     "\x01"sv},
    {kUnderlineOffSlot, "underline off",
     "\x1b"
     "&d"
     "\x40",
     "\x1b"
     "-"
     "\x00"sv},
    {kPageLengthSlot, "page length", "",
     "\x1b"
     "C"},
};

// Set by the longest row, the '+' one; a longer row does not compile until this grows.
constexpr int kMaxCodesInRow = 14;

struct PrintCharRow {
  std::array<uint8_t, kMaxCodesInRow> codes;  // unused places hold 0, which no row means
  PrintCharRule rule;
};

using K = PrintCharKind;

// Tried from the top: the first row that holds the character decides.
constexpr PrintCharRow kPrintCharTable[] = {
    {{6}, {K::kSlot, kBoldOnSlot}},
    {{5}, {K::kSlot, kBoldOffSlot}},
    {{16}, {K::kSlot, kItalicOnSlot}},
    {{17}, {K::kSlot, kItalicOffSlot}},
    {{3}, {K::kSlot, kUnderlineOnSlot}},
    {{4}, {K::kSlot, kUnderlineOffSlot}},
    {{13}, {K::kLineEnd}},
    {{9}, {K::kTabSpaces}},
    {{196, 205}, {K::kLineDrawing, '-'}},
    {{179, 186}, {K::kLineDrawing, '|'}},
    {{180, 185, 187, 188, 191, 192, 195, 197, 200, 201, 204, 206, 217, 218},
     {K::kLineDrawing, '+'}},
    {{12}, {K::kNewPage}},
};

}  // namespace

PrinterCodes PrinterCodesFor(bool laser) {
  PrinterCodes codes;
  for (const PrinterCodeRow& row : kPrinterCodeTable) {
    codes.slots[row.slot - 1] = laser ? row.laser : row.dot_matrix;
  }
  return codes;
}

PrintCharRule PrintCharRuleFor(uint8_t c) {
  // Zero pads the short rows, so without this test it would match the first row and turn bold on.
  if (c == 0) return {};
  for (const PrintCharRow& row : kPrintCharTable) {
    if (std::find(row.codes.begin(), row.codes.end(), c) != row.codes.end()) return row.rule;
  }
  return {};
}
