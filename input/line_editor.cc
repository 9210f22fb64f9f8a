/*
 * Edits one line of text in place on the screen. EditLine reads keys in a loop and passes each to
 * a helper that changes the Field's text and caret and redraws what changed. Enter, Up and Down
 * return the edited text and Esc the initial one, with the ending key telling them apart.
 * InsertMode is kept in the viewer, so it carries over from one edit to the next.
 */
#include "input/line_editor.h"

#include "input/keyboard.h"
#include "platform/pc_keys.h"
#include "screen/console.h"
#include "screen/cursor.h"

namespace {

bool IsEditChar(uint8_t code, uint8_t last_char) {
  return code >= kFirstEditChar && code <= last_char;
}

bool EndsEdit(uint8_t key, bool extended) {
  if (extended) return key == keys::kUp || key == keys::kDown;
  return key == keys::kEnter || key == keys::kEsc;
}

// The field being edited: its place, its text and the caret (1-based index into the text).
struct Field {
  Viewer& v;
  int col, row, width;
  std::string text;
  int caret = 1;

  int length() const { return static_cast<int>(text.size()); }
  // The cursor always stands on the caret's column.
  void PlaceCursor() { MoveCursor(v.screen, col + caret - 1, row); }
  // The tail overwrites columns that an earlier, longer text may have left behind.
  void Rewrite(std::string_view tail) {
    WriteAt(v, col, row, text);
    ConsoleWrite(v.screen, tail);
  }
};

void Clear(Field& f) {
  f.text.clear();
  f.caret = 1;
  WriteAt(f.v, f.col, f.row, std::string(f.width, ' '));
  f.PlaceCursor();
}

// Insert mode refuses characters once the field is full. Overwrite mode goes on: the caret stops
// at the last column, where each new character replaces the one before.
void Type(Field& f, char c) {
  if (f.v.input.InsertMode) {
    if (f.length() >= f.width) return;
    f.text.insert(f.caret - 1, 1, c);
    f.Rewrite("");
  } else {
    if (f.caret > f.length()) {
      f.text.push_back(c);
    } else {
      f.text[f.caret - 1] = c;
    }
    // Relies on the cursor already standing on the caret's column, so one character is enough.
    ConsoleWrite(f.v.screen, std::string_view(&c, 1));
  }
  if (f.caret < f.width) ++f.caret;
  f.PlaceCursor();
}

void Backspace(Field& f) {
  if (f.caret <= 1) return;
  --f.caret;
  f.text.erase(f.caret - 1, 1);
  f.Rewrite(" ");  // the space blanks the column the text no longer covers
  f.PlaceCursor();
}

// Leaves the caret alone, as Esc ends the edit straight afterwards.
void Restore(Field& f, std::string_view initial) {
  f.text = initial;
  f.Rewrite(f.length() < f.width ? std::string(f.width - f.length(), ' ') : "");
}

void ExtendedEdit(Field& f, uint8_t key) {
  switch (key) {
    case keys::kDel:
      if (f.caret <= f.length()) f.text.erase(f.caret - 1, 1);
      f.Rewrite(" ");
      break;
    case keys::kIns:
      f.v.input.InsertMode = !f.v.input.InsertMode;
      return;
    case keys::kLeft:
      if (f.caret != 1) --f.caret;
      break;
    case keys::kRight:
      if (f.caret < f.width && f.caret < f.length() + 1) ++f.caret;
      break;
    case keys::kHome:
      f.caret = 1;
      break;
    case keys::kEnd:
      // In a field of 5, a text of 3 puts the caret at 4, ready to append; a full text puts it on
      // its last character, 5.
      f.caret = f.length() < f.width ? f.length() + 1 : f.length();
      break;
    default:
      return;
  }
  f.PlaceCursor();
}

}  // namespace

void WriteAt(Viewer& v, int col, int row, std::string_view text) {
  MoveCursor(v.screen, col, row);
  ConsoleWrite(v.screen, text);
}

std::string EditLine(Viewer& v, int col, int row, int max_length, std::string_view initial,
                     uint8_t* ending_key, uint8_t last_char) {
  Field f{v, col, row, max_length, std::string(initial)};
  WriteAt(v, col, row, f.text);
  if (v.input.Monochrome) {
    SetCursorShape(v.screen, 12, 13);
  } else {
    SetCursorShape(v.screen, 6, 7);
  }
  f.caret = f.length() + 1;

  bool first_key = true;
  uint8_t key = 0;
  do {
    key = GetKey(v);
    const bool extended = v.input.ExtendedKey;
    const bool typed = !extended && IsEditChar(key, last_char);
    // A character as the first key replaces the pre-filled text; an editing key keeps it.
    if (first_key && typed) Clear(f);
    first_key = false;

    if (typed) {
      // A full initial text starts with the caret at width + 1. If Ins is the first key, the text
      // is kept and characters are ignored until the caret moves back.
      if (f.caret <= f.width) Type(f, static_cast<char>(key));
    } else if (extended) {
      ExtendedEdit(f, key);
    } else if (key == keys::kBackspace) {
      Backspace(f);
    } else if (key == keys::kEsc) {
      Restore(f, initial);
    }
  } while (!EndsEdit(key, v.input.ExtendedKey));

  *ending_key = key;
  return f.text;
}
