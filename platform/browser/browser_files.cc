#include "platform/browser/browser_files.h"

#include <algorithm>
#include <string>

#include "platform/path_rules.h"

int BrowserFileSystem::FileOpen(const std::string& name, FileMode mode) {
  const int handle = PosixFileSystem::FileOpen(name, mode);
  // The swap file (a new file only) is the viewer's own, never the reader's.
  if (handle >= 0 && (mode == FileMode::kCreate || mode == FileMode::kAppend)) {
    written_[handle] = name;
  }
  return handle;
}

bool BrowserFileSystem::FileClose(int handle) {
  auto it = written_.find(handle);
  if (it == written_.end()) return PosixFileSystem::FileClose(handle);
  const std::string name = it->second;
  written_.erase(it);
  if (!PosixFileSystem::FileClose(handle)) return false;
  // The whole file as it now stands (an append offers what was there before too), read
  // anew: a file created is open for writing only.
  const int reader = PosixFileSystem::FileOpen(name, FileMode::kRead);
  if (reader < 0) return true;
  std::string bytes(static_cast<size_t>(std::max<int64_t>(FileLength(reader), 0)), '\0');
  const bool read =
      bytes.empty() || FileRead(reader, bytes.data(), static_cast<int>(bytes.size())) ==
                           static_cast<int>(bytes.size());
  PosixFileSystem::FileClose(reader);
  const size_t cut = LastSeparator(name);
  if (read) offer_(cut == std::string::npos ? name : name.substr(cut + 1), bytes);
  return true;
}
