// The program's command line, taken once at its start.
#pragma once

#include <string>
#include <vector>

/// The program's name and arguments in UTF-8. On Windows they are read again from the UTF-16
/// command line: argv holds them in the ANSI code page, where a name outside it is lost.
std::vector<std::string> ProgramArguments(int argc, char** argv);
