// Rectangles of the screen: painted, filled, blanked, framed, saved and restored. Rectangles
// are inclusive, 1-based; one whose y1 is greater than y2 draws nothing.
#pragma once

#include <cstdint>
#include <span>

#include "screen/screen.h"

/// Every cell's attribute becomes MakeAttr(fg, bg); the characters stay.
void PaintArea(Screen& screen, int x1, int y1, int x2, int y2, uint8_t fg, uint8_t bg);
/// PaintArea, then every character becomes ch.
void FillArea(Screen& screen, int x1, int y1, int x2, int y2, uint8_t fg, uint8_t bg, char ch);
/// Blanks in MakeAttr(fg, bg); x2 is first lowered to 80.
void BlankArea(Screen& screen, int x1, int y1, int x2, int y2, uint8_t fg, uint8_t bg);
/// A frame on the rectangle's border, style 1 single line, 2 double; the interior stays.
void FrameArea(Screen& screen, int x1, int y1, int x2, int y2, uint8_t fg, uint8_t bg,
               uint8_t style);
/// BlankArea, then FrameArea one column in: the outermost columns stay blank.
void PanelArea(Screen& screen, int x1, int y1, int x2, int y2, uint8_t fg, uint8_t bg,
               uint8_t style);
/// Copies the rectangle's cells, row by row, into buffer (x2 - x1 + 1 cells a row).
void SaveArea(Screen& screen, int x1, int y1, int x2, int y2, std::span<Cell> buffer);
/// Copies buffer back into the rectangle, row by row.
void RestoreArea(Screen& screen, int x1, int y1, int x2, int y2, std::span<const Cell> buffer);
Cell ReadCell(Screen& screen, int col, int row);
uint8_t ReadCellChar(Screen& screen, int col, int row);
