// Where the test programs of tests/programs are built.
#pragma once

#include <string>
#include <string_view>

/// The path of the named test program (glyph_grid, key_echo, screen_paint).
std::string TestProgramPath(std::string_view name);
