// Video memory as the Windows console shows it: a cell's character through the code page 437
// table, its attribute byte as it stands (the console's attribute is the PC one: foreground
// bits 0..3, background bits 4..7, bit 7 a bright background). Free of <windows.h>.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/platform.h"

/// A console cell: the UTF-16 unit of a CHAR_INFO and its attributes.
struct ConsoleCell {
  char16_t ch = u' ';
  uint16_t attr = 0x07;

  bool operator==(const ConsoleCell&) const = default;
};

ConsoleCell ConsoleCellFor(Cell cell);

/// A run of changed cells on one row: columns first..last, inclusive.
struct CellSpan {
  int row = 0;
  int first = 0;
  int last = 0;

  bool operator==(const CellSpan&) const = default;
};

/// The rows' changed cells between what the console shows (shown, 80 x rows) and video
/// memory (now), one span per row from its first to its last changed cell. A shown of
/// another size than now counts as all changed.
std::vector<CellSpan> ChangedSpans(const std::vector<Cell>& shown, const Cell* now, int rows);
