/*
 * Builds the text prompts on EditLine and the one-key message on GetKey. PromptLine paints prompt
 * and field, edits, then repaints both in the caller's colour; AskLine wraps it for the bottom row
 * and afterwards resets the cursor, colour and status line.
 */
#include "input/prompts.h"

#include <algorithm>

#include "input/keyboard.h"
#include "input/line_editor.h"
#include "screen/console.h"
#include "screen/cursor.h"
#include "screen/direct_write.h"
#include "view/page.h"

uint8_t PromptLine(Viewer& v, int col, int row, int max_length, std::string_view prompt,
                   std::string& text, uint8_t last_char) {
  uint8_t& attr = v.screen.display.CurrentAttr;
  const uint8_t saved_attr = attr;
  MoveCursor(v.screen, col, row);
  // Keeps the background and sets the foreground to bright white: 0x47 becomes 0x4F.
  attr = static_cast<uint8_t>((saved_attr & 0xF0) | 0x0F);
  ConsoleWrite(v.screen, prompt);
  attr = v.input.Monochrome ? kMonoFieldAttr : kColourFieldAttr;
  // Blanks paint the whole field in its colour before EditLine starts.
  ConsoleWrite(v.screen, std::string(max_length, ' '));

  uint8_t key = 0;
  const int field_col = col + static_cast<int>(prompt.size());
  text = EditLine(v, field_col, row, max_length, text, &key, last_char);

  attr = saved_attr;
  WriteAt(v, col, row, prompt);
  ConsoleWrite(v.screen, text);
  // The rest of the field must be overwritten too, or its colour would stay: "x" in 8 columns
  // needs 7 blanks.
  const int blanks = max_length - static_cast<int>(text.size());
  if (blanks > 0) ConsoleWrite(v.screen, std::string(blanks, ' '));
  return key;
}

std::string AskLine(Viewer& v, std::string_view prompt, std::string_view initial,
                    uint8_t last_char) {
  v.screen.display.CurrentAttr = v.screen.roles.MessageAttr;
  ClearRestOfRow(v.screen, 1, v.rows(), v.screen.roles.MessageAttr);
  std::string text(initial);
  const std::string spaced_prompt = " " + std::string(prompt);
  // With "Find: " the added space makes 7 columns, so the field covers columns 8 to 44.
  v.input.PromptExitKey = PromptLine(v, 1, v.rows(), kAskLineWidth, spaced_prompt, text, last_char);
  HideTextCursor(v.screen);
  MoveCursor(v.screen, 1, 1);
  v.screen.display.CurrentAttr = v.screen.roles.NormalAttr;
  DrawBars(v);
  return text;
}

void WaitMessage(Viewer& v, std::string_view message) {
  std::string line = "  " + std::string(message.substr(0, kScreenColumns)) + ".  Press any key.  ";
  // The frame adds 21 characters, so a message of 60 makes 81 and loses its last space.
  line.resize(std::min<size_t>(line.size(), kScreenColumns));
  PokeText(v.screen, 1, v.rows(), v.screen.roles.MessageAttr, line);
  GetKey(v);
  DrawBars(v);
}
