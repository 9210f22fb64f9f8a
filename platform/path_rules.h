// How this host spells paths and lists of directories: "/" and ":" on POSIX; on Windows "\"
// or "/" between directories, a drive letter or a leading separator for an absolute path, and
// ";" between the directories of PATH.
#pragma once

#include <string>
#include <string_view>

// The places for the viewer's temporary files come from the environment: the per-user
// runtime directory where POSIX has one, then the temporary directory's variable (TEMP is what
// GetTempPathW reads on Windows), else the fixed default.
#ifdef _WIN32
inline constexpr char kPathListSeparator = ';';
inline constexpr char kDirectorySeparator = '\\';
inline constexpr std::string_view kDirectorySeparators = "\\/";
inline constexpr const char* kRuntimeDirectoryVariable = nullptr;
inline constexpr const char* kTemporaryDirectoryVariable = "TEMP";
inline constexpr const char* kDefaultTemporaryDirectory = "C:\\Windows\\Temp";
inline constexpr std::string_view kExecutableSuffix = ".exe";
// A program name without a dot is tried as written, then with .com, then with .exe.
inline constexpr bool kTriesProgramSuffixes = true;
#else
inline constexpr char kPathListSeparator = ':';
inline constexpr char kDirectorySeparator = '/';
inline constexpr std::string_view kDirectorySeparators = "/";
inline constexpr const char* kRuntimeDirectoryVariable = "XDG_RUNTIME_DIR";
inline constexpr const char* kTemporaryDirectoryVariable = "TMPDIR";
inline constexpr const char* kDefaultTemporaryDirectory = "/tmp";
inline constexpr std::string_view kExecutableSuffix = "";
inline constexpr bool kTriesProgramSuffixes = false;
#endif

inline bool IsDirectorySeparator(char c) {
  return kDirectorySeparators.find(c) != std::string_view::npos;
}

/// Whether the name holds a directory part (a separator anywhere).
inline bool HasDirectoryPart(std::string_view name) {
  return name.find_first_of(kDirectorySeparators) != std::string_view::npos;
}

/// The position of the last separator, or npos.
inline size_t LastSeparator(std::string_view name) {
  return name.find_last_of(kDirectorySeparators);
}

/// Whether the path names its place from the root (or, on Windows, from a drive).
inline bool IsAbsolutePath(std::string_view path) {
  if (!path.empty() && IsDirectorySeparator(path[0])) return true;
#ifdef _WIN32
  const char drive = static_cast<char>(path.empty() ? 0 : path[0] | 0x20);
  return path.size() >= 2 && path[1] == ':' && drive >= 'a' && drive <= 'z';
#else
  return false;
#endif
}

/// dir, a separator unless dir ends in one, and name.
inline std::string JoinPath(std::string_view dir, std::string_view name) {
  std::string path(dir);
  if (!path.empty() && !IsDirectorySeparator(path.back())) path += kDirectorySeparator;
  return path + std::string(name);
}

/// The name a program was started by, as its user knows it: the path's last part, without the
/// host's executable suffix (".exe", any case, on Windows).
inline std::string_view ProgramNameOf(std::string_view path) {
  const size_t cut = LastSeparator(path);
  std::string_view name = cut == std::string_view::npos ? path : path.substr(cut + 1);
  const size_t n = kExecutableSuffix.size();
  if (n > 0 && name.size() > n) {
    bool same = true;
    for (size_t i = 0; i < n; ++i) {
      const char c = name[name.size() - n + i];
      same = same && static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c) == kExecutableSuffix[i];
    }
    if (same) name.remove_suffix(n);
  }
  return name;
}
