// File names as the user types them.
#pragma once

#include <string>

/// The path a typed file name stands for: "~" and a leading "~/" stand for the home
/// directory; any other name, and every name when home is empty, is taken as it is.
std::string ExpandHomeDirectory(const std::string& name, const std::string& home);
