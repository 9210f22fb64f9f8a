// How a child program is started on Windows, decided without <windows.h>: its command line,
// quoted by the rules the C run-time and CommandLineToArgvW read it back with, and what a
// file name may run as.
#pragma once

#include <string>
#include <string_view>
#include <vector>

/// One argument as it goes into a command line: as it stands when it has no blank, tab,
/// newline or quote (and is not empty), else in quotes, with each quote escaped by a
/// backslash and the backslashes before a quote or the closing quote doubled.
std::string QuoteArgument(std::string_view arg);

/// The program followed by its arguments, each quoted, separated by single blanks.
std::string CommandLineFor(const std::string& program, const std::vector<std::string>& args);

/// A batch file (".bat", ".cmd", any case): CreateProcessW would hand it to the command
/// interpreter, so the viewer never runs one.
bool IsBatchFile(std::string_view path);

/// The program file names that a name stands for, in the order they are tried: the name as
/// written, then with ".com", then with ".exe" when it has no extension of its own.
std::vector<std::string> ProgramNameTries(const std::string& name);

/// Where the printer port's bytes go on Windows: the LPT1 path, or the words of its
/// "|command" (split at runs of spaces, no shell); both empty without LPT1 (the spooler's
/// default printer).
struct PortTarget {
  std::string path;
  std::vector<std::string> command;

  bool operator==(const PortTarget&) const = default;
};

PortTarget PortTargetFor(std::string_view lpt1);
