// Files in a web page: the in-memory file system of the page's visit, where a file written
// and closed is offered to the reader as a download. Whether a name exists is asked of what
// this visit has written.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/posix/posix_files.h"

class BrowserFileSystem : public PosixFileSystem {
 public:
  /// offer(name, bytes) hands a file written to the reader: its name without directories.
  using Offer = std::function<void(std::string_view name, std::string_view bytes)>;
  explicit BrowserFileSystem(Offer offer, std::string base_dir = "")
      : PosixFileSystem(std::move(base_dir)), offer_(std::move(offer)) {}

  int FileOpen(const std::string& name, FileMode mode) override;
  bool FileClose(int handle) override;

 private:
  Offer offer_;
  std::map<int, std::string> written_;  // handles open for writing, and their names
};
