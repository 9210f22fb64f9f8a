// Text written for a person to read, outside the full screen: this platform's text
// conventions and the program's standard output.
#pragma once

#include <string>
#include <string_view>

/// How text for a person is written here: the characters in UTF-8 (through the code page
/// 437 table, as on the screen) or as the stored bytes, and the line end.
struct TextConventions {
  bool utf8 = false;
  std::string_view line_end = "\n";
};

/// The conventions of this platform under the user's locale: LF line ends, UTF-8 when the
/// locale's character set is UTF-8.
TextConventions PersonTextConventions();

/// Whether standard output is a terminal.
bool StandardOutputIsTerminal();

/// Writes all of bytes to standard output; false with *error set when a write fails.
bool WriteStandardOutput(std::string_view bytes, std::string* error);
