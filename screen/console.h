// The run-time console: a text window on the screen with the BIOS cursor, text written at the
// cursor in CurrentAttr, clearing, and rows inserted or deleted by BIOS scrolls (which the
// terminal shows as scrolls). Positions given to and read from the console are 1-based and
// relative to the window's top-left corner; with the whole-screen window they are screen
// columns and rows.
#pragma once

#include <cstdint>
#include <string_view>

#include "screen/screen.h"

/// Switches the BIOS text mode: the screen is cleared, the window becomes the whole screen and
/// CurrentAttr becomes SavedTextAttr.
void SetTextMode(Screen& screen, uint8_t mode);
/// The window from (x1, y1) to (x2, y2) on the screen; the cursor goes to its top-left
/// corner. A rectangle that does not fit the screen is ignored.
void SetWindow(Screen& screen, int x1, int y1, int x2, int y2);
/// The window becomes the whole screen (80 x ScreenRows); the cursor stays.
void ResetWindow(Screen& screen);

/// Places the cursor; ignored when the position lies outside the window.
void MoveCursor(Screen& screen, int col, int row);
int CursorCol(Screen& screen);
int CursorRow(Screen& screen);

/// Blanks the window in CurrentAttr and puts the cursor at its top-left corner.
void ClearScreen(Screen& screen);
/// Blanks from the cursor to the window's right edge in CurrentAttr; the cursor stays.
void ClearToLineEnd(Screen& screen);
/// A blank row in CurrentAttr at the cursor's row; the rows below move down, the bottom one
/// is lost.
void InsertRow(Screen& screen);
/// Deletes the cursor's row; the rows below move up and a blank row enters at the bottom.
void DeleteRow(Screen& screen);

/// Writes text at the cursor in CurrentAttr: CR returns to the left edge, LF moves down, BS
/// moves left, BEL is ignored; the text wraps at the right edge and the window scrolls up
/// at its bottom.
void ConsoleWrite(Screen& screen, std::string_view text);
/// ConsoleWrite of text, then CR LF.
void ConsoleWriteLine(Screen& screen, std::string_view text);
