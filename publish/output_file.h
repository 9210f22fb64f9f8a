// Writing docbuild's output file so that no other file is ever touched.
#pragma once

#include <cstdint>
#include <span>
#include <string>

/// Writes `bytes` as `path`: into a new temporary file of a unique short name in the same
/// directory (created exclusively, never through a link), synced, then renamed over `path`.
/// `path` must be a regular file or absent; anything else (a link, a directory, a device, a
/// FIFO) is refused untouched. A file replaced keeps its mode; a new executable file gets mode
/// 0777, other new files 0666, both less the umask. On failure nothing is left behind and
/// *error says why (without the path).
bool WriteOutputFile(const std::string& path, std::span<const uint8_t> bytes, bool executable,
                     std::string* error);

/// Whether both names reach one file (links included); false when either cannot be reached.
bool IsSameFile(const std::string& a, const std::string& b);
