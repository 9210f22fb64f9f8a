// The project's version, as CMakeLists.txt names it (the build writes its definition).
#pragma once

#include <string_view>

/// "1.0.0": what --version prints after a program's name.
std::string_view ProjectVersion();
