// Finding a file by name in the current directory and along lists of directories.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

/// The path of the regular file `name`: the name itself first (relative to the current
/// directory, or the path it gives), then name in each directory of `dirs` in order. `dirs`
/// is split at ":"; an empty element is the current directory. In each place the exact name
/// comes first, then an entry whose name matches it ignoring case. A name that contains "/"
/// is only looked for as it stands. Empty when nothing is found.
std::string SearchPath(Platform& platform, std::string_view name, std::string_view dirs);

/// The directories of a ":"-separated list, in order; an empty element stays empty (the
/// current directory).
std::vector<std::string> SplitDirectoryList(std::string_view dirs);

/// The path of the regular file `name` (no "/" in it) in the first of `places` that holds it;
/// "" and "." are the current directory, and a place that is not a directory, or one named
/// before, is passed over. In each place the exact name comes first, then an entry whose name
/// matches it ignoring case. Empty when nothing is found.
std::string SearchPlaces(Platform& platform, std::string_view name,
                         const std::vector<std::string>& places);
