// The program's standard output, written to outside the full screen (the manuscript into a
// pipe or a file).
#pragma once

#include <string>
#include <string_view>

/// Whether standard output is a terminal.
bool StandardOutputIsTerminal();

/// Writes all of bytes to standard output; false with *error set when a write fails.
bool WriteStandardOutput(std::string_view bytes, std::string* error);
