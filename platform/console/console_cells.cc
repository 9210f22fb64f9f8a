/*
 * Translates cells of video memory for the console and finds, row by row, the stretch that has to
 * be rewritten.
 */
#include "platform/console/console_cells.h"

#include "document/cp437.h"

ConsoleCell ConsoleCellFor(Cell cell) {
  // Every code page 437 glyph lies in the basic multilingual plane: one UTF-16 unit.
  return ConsoleCell{static_cast<char16_t>(Cp437ToUnicode(cell.ch)), cell.attr};
}

std::vector<CellSpan> ChangedSpans(const std::vector<Cell>& shown, const Cell* now, int rows) {
  std::vector<CellSpan> spans;
  // Comparing sizes first keeps the loop from reading past the end of a shorter shown.
  const bool all = shown.size() != static_cast<size_t>(rows) * kScreenColumns;
  for (int row = 0; row < rows; ++row) {
    const Cell* line = now + row * kScreenColumns;
    if (all) {
      spans.push_back(CellSpan{row, 0, kScreenColumns - 1});
      continue;
    }
    const Cell* old = shown.data() + row * kScreenColumns;
    int first = 0;
    while (first < kScreenColumns && old[first] == line[first]) ++first;
    if (first == kScreenColumns) continue;
    // Needs no bound: the rows differ at first, so the scan stops there at the latest.
    int last = kScreenColumns - 1;
    while (old[last] == line[last]) --last;
    spans.push_back(CellSpan{row, first, last});
  }
  return spans;
}
