// Program lines: a manuscript line that names a program to run, "[X", options, ":", the
// command and "]", followed by the caption shown on the page.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "view/viewer.h"

/// What a program line asks for.
struct ProgramLine {
  std::string name;        // the command up to its first space; a bare name upper-cased
  std::string parameters;  // the rest, leading spaces removed, case kept
  bool no_pause = false;   // option -P: no "Press any key" after a successful run
  bool no_swap = false;    // option -S: the viewer stays in memory
};

/// Splits a line's text (codes kept) into options, name and parameters. False when the text
/// does not begin with "[X" or has no ":" after its options or no "]" after its command.
bool ParseProgramLine(std::string_view text, ProgramLine* line);

/// Whether line n is a runnable program line; run-length lines never are.
bool IsProgramLine(Viewer& v, uint16_t n);
