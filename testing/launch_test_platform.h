// Test helpers for the launcher: a MemoryPlatform whose files can carry chosen dates, whose
// free space can be set and that lets a test look at the screen at each key read, and the
// entries a test lays out at swap names.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "testing/memory_platform.h"

class LaunchTestPlatform : public MemoryPlatform {
 public:
  using MemoryPlatform::MemoryPlatform;

  /// FileStat reports `date` as the modification date of every path with this last component.
  void Stamp(const std::string& file_name, Date date) { stamps_[file_name] = date; }
  /// FreeSpace reports `bytes` everywhere; -2 gives the real value back.
  void set_free_space(int64_t bytes) { free_space_ = bytes; }
  /// Called at every key read, before the key is taken: the screen as the reader sees it.
  void set_key_callback(std::function<void()> callback) { key_callback_ = std::move(callback); }
  /// root() + "/" + relative.
  std::string Path(const std::string& relative) const { return root() + "/" + relative; }

  FileInfo FileStat(const std::string& name) override {
    FileInfo info = MemoryPlatform::FileStat(name);
    const auto it = stamps_.find(std::filesystem::path(name).filename().string());
    if (info.exists && it != stamps_.end()) info.modified = it->second;
    return info;
  }
  BiosKey ReadKey(bool wake_on_resize = false) override {
    if (key_callback_) key_callback_();
    return MemoryPlatform::ReadKey(wake_on_resize);
  }
  int64_t FreeSpace(const std::string& dir) override {
    return free_space_ == -2 ? MemoryPlatform::FreeSpace(dir) : free_space_;
  }

 private:
  std::map<std::string, Date> stamps_;
  int64_t free_space_ = -2;
  std::function<void()> key_callback_;
};

/// What stands at a swap name in a test.
enum class Entry { kFile, kDirectory, kSymlink };

/// Lays out `path` as a file (holding "x"), a directory or a link to a stale-looking file.
inline void MakeEntry(const std::string& path, Entry kind) {
  switch (kind) {
    case Entry::kFile:
      std::ofstream(path) << "x";
      break;
    case Entry::kDirectory:
      std::filesystem::create_directory(path);
      break;
    case Entry::kSymlink:
      std::ofstream(path + ".target") << "x";
      std::filesystem::create_symlink(path + ".target", path);
      break;
  }
}

inline bool Exists(const std::string& path) {
  return std::filesystem::exists(std::filesystem::symlink_status(path));
}
