// What docbuild --help prints.
#pragma once

#include <string>
#include <string_view>

/// The help text: `usage` itself where the manual page is a man command away, the whole
/// manual page where there is no man command (Windows).
std::string DocbuildHelp(std::string_view usage);
