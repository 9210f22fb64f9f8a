// The file services of Platform done with the Windows API, relative names resolved against a
// base directory. Names are UTF-8; "/" and "\" both separate directories.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

class ConsoleFiles {
 public:
  /// Relative names resolve against base_dir; an empty base_dir means the process's current
  /// directory. Absolute names (a drive, or a leading separator) stay absolute.
  explicit ConsoleFiles(std::string base_dir = "");
  ~ConsoleFiles();
  ConsoleFiles(const ConsoleFiles&) = delete;
  ConsoleFiles& operator=(const ConsoleFiles&) = delete;

  // The methods of Platform's file services, with the same meaning. A new exclusive file
  // (a swap file) is created hidden and system, never through a reparse point.
  int FileOpen(const std::string& name, FileMode mode);
  int FileRead(int handle, void* buffer, int count);
  int FileWrite(int handle, const void* buffer, int count);
  bool FileSeek(int handle, int64_t position);
  int64_t FileLength(int handle);
  bool FileTruncate(int handle, int64_t length);
  bool FileSync(int handle);
  bool FileClose(int handle);
  bool FileDelete(const std::string& name);
  FileInfo FileStat(const std::string& name);
  FileInfo FileStatTarget(const std::string& name);
  std::vector<std::string> ListDirectory(const std::string& dir);
  std::vector<std::string> NamesIgnoringCase(const std::string& dir, std::string_view name);
  std::string CurrentDirectory();
  int64_t FreeSpace(const std::string& dir);
  bool DirectoryWritable(const std::string& dir);

  /// The path the system calls use for a name.
  std::string Resolve(const std::string& name) const;
  /// Handles open now.
  int open_count() const;

 private:
  void* HandleOf(int handle) const;

  std::string base_;
  std::vector<void*> handles_;  // index: handle; null free
};

/// Whether a path names its place from a drive or a root ("C:\x", "\x", "/x", "\\server").
bool IsAbsoluteWindowsPath(std::string_view path);
