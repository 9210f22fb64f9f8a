// File names as the user types them.
#pragma once

#include <functional>
#include <string>

/// The path a typed file name stands for: "~" and a leading "~/" (on Windows "~\" as well)
/// stand for the home directory; any other name, and every name when home is empty, is taken
/// as it is.
std::string ExpandHomeDirectory(const std::string& name, const std::string& home);

/// Where the home directory is read from: HOME on POSIX; Windows sets no HOME, so there
/// USERPROFILE, else HOMEDRIVE and HOMEPATH together.
enum class HomeRule { kPosix, kWindows };
#ifdef _WIN32
inline constexpr HomeRule kHostHomeRule = HomeRule::kWindows;
#else
inline constexpr HomeRule kHostHomeRule = HomeRule::kPosix;
#endif

/// The home directory by `rule` from the environment that `env` reads (a missing variable
/// reads as ""); "" when none is set.
std::string HomeDirectory(const std::function<std::string(const std::string&)>& env,
                          HomeRule rule = kHostHomeRule);
