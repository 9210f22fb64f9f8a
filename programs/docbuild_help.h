// What docbuild --help prints.
#pragma once

#include <string>
#include <string_view>

/// The help text: `usage` where the manual page is a man command away, the whole manual page
/// where there is no man command (Windows); the list of `settings` after either.
std::string DocbuildHelp(std::string_view usage, std::string_view settings);
