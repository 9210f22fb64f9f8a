// The one-line text editor on a fixed-width screen field, and text written at a position.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "view/viewer.h"

/// The characters a field takes as text: space to "}" inclusive.
constexpr uint8_t kFirstEditChar = 32;
constexpr uint8_t kLastEditChar = 125;
/// A file-name field takes "~" (126) too: it stands for the home directory.
constexpr uint8_t kLastFileNameChar = 126;

/// Moves the console cursor to (col, row) and writes text there in CurrentAttr; the cursor
/// ends just after the text.
void WriteAt(Viewer& v, int col, int row, std::string_view text);

/// Edits a field of max_length columns at (col, row), pre-filled with initial, until Enter,
/// Esc, Up or Down. Returns the text (initial again after Esc); *ending_key gets the code of
/// the key that ended the edit, and ExtendedKey still tells which kind of key it was. The
/// field takes the characters from space to last_char as text.
std::string EditLine(Viewer& v, int col, int row, int max_length, std::string_view initial,
                     uint8_t* ending_key, uint8_t last_char = kLastEditChar);
