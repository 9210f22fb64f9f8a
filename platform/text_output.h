// The program's standard output, written to outside the full screen (the manuscript into a
// pipe or a file).
#pragma once

#include <string>
#include <string_view>

/// Whether standard output is a terminal.
bool StandardOutputIsTerminal();

/// Writes all of bytes to standard output; false with *error set when a write fails.
bool WriteStandardOutput(std::string_view bytes, std::string* error);

/// The standard stream that text for a person goes to.
enum class PersonStream { kOutput, kError };

/// Writes text for a person (UTF-8, LF line ends: usage, help, messages) to a standard stream.
/// On Windows a console gets it as UTF-16 (WriteConsoleW), which it shows whatever its code
/// page, and a file or pipe as UTF-8 with CR LF; elsewhere it goes out as it is. False when a
/// write fails.
bool WritePersonText(PersonStream stream, std::string_view text);
