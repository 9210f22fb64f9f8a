// The printer commands of the two printer kinds, and what each manuscript character becomes
// on the printer.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

/// Slot numbers of PrinterCodes, 1-based.
constexpr int kBoldOnSlot = 1, kBoldOffSlot = 2, kItalicOnSlot = 3, kItalicOffSlot = 4,
              kUnderlineOnSlot = 5, kUnderlineOffSlot = 6, kPageLengthSlot = 7;
constexpr int kPrinterCodeSlots = 7;

/// The seven commands of one printer kind.
struct PrinterCodes {
  std::array<std::string_view, kPrinterCodeSlots> slots;

  std::string_view Slot(int n) const { return slots[n - 1]; }
};

/// The laser printer's codes (laser true) or the dot-matrix printer's.
PrinterCodes PrinterCodesFor(bool laser);

/// What a character sends, apart from the page-break character.
enum class PrintCharKind {
  kSlot,         // PrinterCodes slot `value`
  kLineEnd,      // CR LF
  kTabSpaces,    // 8 spaces
  kLineDrawing,  // `value` with AltLineDraw, else the character itself
  kNewPage,      // NewPrintedPage
  kItself,
};

struct PrintCharRule {
  PrintCharKind kind = PrintCharKind::kItself;
  uint8_t value = 0;
};

/// The first row of the character table that holds c; kItself when none does.
PrintCharRule PrintCharRuleFor(uint8_t c);
