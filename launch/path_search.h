// Finding a file by name in the current directory and along a list of directories.
#pragma once

#include <string>
#include <string_view>

#include "platform/platform.h"

/// The path of the regular file `name`: the name itself first (relative to the current
/// directory, or the path it gives), then name in each directory of `dirs` in order. `dirs`
/// is split at ":"; an empty element is the current directory. In each place the exact name
/// comes first, then an entry whose name matches it ignoring case. A name that contains "/"
/// is only looked for as it stands. Empty when nothing is found.
std::string SearchPath(Platform& platform, std::string_view name, std::string_view dirs);
