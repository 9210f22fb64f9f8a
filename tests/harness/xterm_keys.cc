/*
 * Turns a key name into the bytes a terminal sends for it, by a linear search of one constant
 * table. The caller passes the current cursor-key mode, because the arrows, Home and End have a
 * second form there. A name the table lacks may still be a single printable character, which
 * stands for itself.
 */
#include "tests/harness/xterm_keys.h"

namespace {

// Modified keys carry a parameter: 2 for Shift, 3 for Alt, 5 for Ctrl, so Shift-F5 is 15;2 where
// F5 is 15. Alt-c writes its letter as \x63 because a plain c would be read as another hex digit
// of \x1b.
constexpr XtermKey kXtermKeys[] = {
    {"F1", "\x1bOP", ""},
    {"F2", "\x1bOQ", ""},
    {"F3", "\x1bOR", ""},
    {"F4", "\x1bOS", ""},
    {"F5", "\x1b[15~", ""},
    {"F6", "\x1b[17~", ""},
    {"F7", "\x1b[18~", ""},
    {"F8", "\x1b[19~", ""},
    {"F9", "\x1b[20~", ""},
    {"F10", "\x1b[21~", ""},
    {"Shift-F1", "\x1b[1;2P", ""},
    {"Shift-F2", "\x1b[1;2Q", ""},
    {"Shift-F3", "\x1b[1;2R", ""},
    {"Shift-F4", "\x1b[1;2S", ""},
    {"Shift-F5", "\x1b[15;2~", ""},
    {"Shift-F6", "\x1b[17;2~", ""},
    {"Shift-F7", "\x1b[18;2~", ""},
    {"Shift-F8", "\x1b[19;2~", ""},
    {"Shift-F9", "\x1b[20;2~", ""},
    {"Shift-F10", "\x1b[21;2~", ""},
    {"Ctrl-F1", "\x1b[1;5P", ""},
    {"Ctrl-F2", "\x1b[1;5Q", ""},
    {"Ctrl-F3", "\x1b[1;5R", ""},
    {"Ctrl-F4", "\x1b[1;5S", ""},
    {"Ctrl-F5", "\x1b[15;5~", ""},
    {"Ctrl-F6", "\x1b[17;5~", ""},
    {"Ctrl-F7", "\x1b[18;5~", ""},
    {"Ctrl-F8", "\x1b[19;5~", ""},
    {"Ctrl-F9", "\x1b[20;5~", ""},
    {"Ctrl-F10", "\x1b[21;5~", ""},
    {"Alt-F1", "\x1b[1;3P", ""},
    {"Alt-F2", "\x1b[1;3Q", ""},
    {"Alt-F3", "\x1b[1;3R", ""},
    {"Alt-F4", "\x1b[1;3S", ""},
    {"Alt-F5", "\x1b[15;3~", ""},
    {"Alt-F6", "\x1b[17;3~", ""},
    {"Alt-F7", "\x1b[18;3~", ""},
    {"Alt-F8", "\x1b[19;3~", ""},
    {"Alt-F9", "\x1b[20;3~", ""},
    {"Alt-F10", "\x1b[21;3~", ""},
    {"Up", "\x1b[A", "\x1bOA"},
    {"Down", "\x1b[B", "\x1bOB"},
    {"Right", "\x1b[C", "\x1bOC"},
    {"Left", "\x1b[D", "\x1bOD"},
    {"Home", "\x1b[H", "\x1bOH"},
    {"End", "\x1b[F", "\x1bOF"},
    {"PgUp", "\x1b[5~", ""},
    {"PgDn", "\x1b[6~", ""},
    {"Ins", "\x1b[2~", ""},
    {"Del", "\x1b[3~", ""},
    {"Shift-Tab", "\x1b[Z", ""},
    {"Ctrl-Left", "\x1b[1;5D", ""},
    {"Ctrl-Right", "\x1b[1;5C", ""},
    {"Ctrl-Home", "\x1b[1;5H", ""},
    {"Ctrl-End", "\x1b[1;5F", ""},
    {"Ctrl-PgUp", "\x1b[5;5~", ""},
    {"Ctrl-PgDn", "\x1b[6;5~", ""},
    {"Alt-c", "\x1b\x63", ""},
    {"Alt-x", "\x1bx", ""},
    {"Esc", "\x1b", ""},
    {"Enter", "\r", ""},
    {"Tab", "\t", ""},
    {"Backspace", "\x7f", ""},
    {"Ctrl-H", "\x08", ""},
    {"Ctrl-C", "\x03", ""},
    {"Ctrl-S", "\x13", ""},
    {"Ctrl-X", "\x18", ""},
};

}  // namespace

std::string_view XtermKeyBytes(std::string_view name, bool application_cursor_keys) {
  for (const XtermKey& key : kXtermKeys) {
    if (key.name != name) continue;
    // An empty application form means that the mode makes no difference, so the normal bytes
    // serve.
    if (application_cursor_keys && !key.application.empty()) return key.application;
    return key.normal;
  }
  // The result is the caller's own view, valid only as long as its characters are. Space, control
  // characters and bytes from 0x7F up give an empty result.
  if (name.size() == 1 && name[0] > ' ' && name[0] < 0x7F) return name;
  return {};
}
