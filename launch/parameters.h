// A program line's parameters as the child's argument list, for the plain and the swapped run.
#pragma once

#include <string>
#include <string_view>
#include <vector>

/// The parameters split at runs of spaces.
std::vector<std::string> SplitParameters(std::string_view parameters);
