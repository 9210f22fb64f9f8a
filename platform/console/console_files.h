// The files role done with the Windows API, relative names resolved against a
// base directory. Names are UTF-8; "/" and "\" both separate directories.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

class ConsoleFileSystem : public FileSystem {
 public:
  /// Relative names resolve against base_dir; an empty base_dir means the process's current
  /// directory. Absolute names (a drive, or a leading separator) stay absolute.
  explicit ConsoleFileSystem(std::string base_dir = "");
  ~ConsoleFileSystem() override;
  ConsoleFileSystem(const ConsoleFileSystem&) = delete;
  ConsoleFileSystem& operator=(const ConsoleFileSystem&) = delete;

  // A new exclusive file (a swap file) is created hidden and system, never through a reparse
  // point.
  int FileOpen(const std::string& name, FileMode mode) override;
  std::string OpenFailure() override;
  int FileRead(int handle, void* buffer, int count) override;
  int FileWrite(int handle, const void* buffer, int count) override;
  bool FileSeek(int handle, int64_t position) override;
  int64_t FileLength(int handle) override;
  bool FileTruncate(int handle, int64_t length) override;
  bool FileSync(int handle) override;
  bool FileClose(int handle) override;
  bool FileDelete(const std::string& name) override;
  FileInfo FileStat(const std::string& name) override;
  FileInfo FileStatTarget(const std::string& name) override;
  std::vector<std::string> ListDirectory(const std::string& dir) override;
  std::vector<std::string> NamesIgnoringCase(const std::string& dir,
                                             std::string_view name) override;
  std::string CurrentDirectory() override;
  int64_t FreeSpace(const std::string& dir) override;
  bool DirectoryWritable(const std::string& dir) override;

  /// The path the system calls use for a name.
  std::string Resolve(const std::string& name) const;
  /// Handles open now.
  int open_count() const;
  /// The directory that relative names resolve against ("": the current directory).
  const std::string& base_dir() const { return base_; }

 private:
  void* HandleOf(int handle) const;

  std::string base_;
  std::vector<void*> handles_;  // index: handle; null free
  unsigned long open_error_ = 0;  // GetLastError() of the last FileOpen, or a directory
};

/// Whether a path names its place from a drive or a root ("C:\x", "\x", "/x", "\\server").
bool IsAbsoluteWindowsPath(std::string_view path);
