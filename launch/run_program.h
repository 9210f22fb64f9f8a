// Running the program of a program line as a child, swapped out or with the viewer staying.
#pragma once

#include <string>

#include "view/viewer.h"

/// Finds the program (a name with a "/" as it stands; any other in the directory of the
/// viewer's own executable, then along PATH, the current directory only where PATH names it;
/// then with ".com" and ".exe" when the name has no "."), chooses the swap name, and runs it
/// swapped or plainly. Sets RunResult: 0 run, 2 not found, otherwise the failure code.
void RunProgram(Viewer& v, const std::string& name, const std::string& parameters, bool no_swap);

/// Runs path with the parameters while the viewer stays in memory; sets RunResult.
void PlainRun(Viewer& v, const std::string& path, const std::string& parameters);
