// Text prompts with an editing field, and the bottom-line message that waits for a key.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "input/line_editor.h"
#include "view/viewer.h"

/// The field's colour: black on light grey on a monochrome display, else bright white on blue.
constexpr uint8_t kMonoFieldAttr = 0x70;
constexpr uint8_t kColourFieldAttr = 0x1F;
/// The width of AskLine's field.
constexpr int kAskLineWidth = 37;

/// Writes prompt at (col, row) in bright white on the current background, edits a field of
/// max_length columns right after it starting from text, then shows prompt and result in the
/// current attribute again. text gets the result; returns the key that ended the edit.
uint8_t PromptLine(Viewer& v, int col, int row, int max_length, std::string_view prompt,
                   std::string& text, uint8_t last_char = kLastEditChar);

/// The bottom-line prompt: PromptLine in MessageAttr with a 37-column field, then the status
/// line is redrawn. Sets PromptExitKey; 27 means cancelled and the text is not to be used.
/// The field takes the characters from space to last_char (kLastFileNameChar for a file name).
std::string AskLine(Viewer& v, std::string_view prompt, std::string_view initial,
                    uint8_t last_char = kLastEditChar);

/// Shows the message (cut to 80 characters) on the bottom line over the status line, waits
/// for any key and redraws the status line.
void WaitMessage(Viewer& v, std::string_view message);
