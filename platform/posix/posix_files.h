// The files role done with POSIX calls, relative names resolved against a base directory: the
// one implementation that the terminal platform and the in-memory one share.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

class PosixFileSystem : public FileSystem {
 public:
  /// Relative names resolve against base_dir; an empty base_dir means the process's current
  /// directory. Absolute names stay absolute.
  explicit PosixFileSystem(std::string base_dir = "");
  ~PosixFileSystem() override;
  PosixFileSystem(const PosixFileSystem&) = delete;
  PosixFileSystem& operator=(const PosixFileSystem&) = delete;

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
  int FdOf(int handle) const;

  std::string base_;
  std::vector<int> fds_;  // index: handle; -1 free
  int open_errno_ = 0;    // of the last FileOpen
};
