#include "launch/swap_names.h"

#include <cstdint>
#include <string_view>

#include "platform/path_rules.h"

namespace {

constexpr size_t kNumberAt = 6;  // "btswap1.$$$": the seventh character
constexpr char kFirstNumber = '1';
constexpr char kLastNumber = '9';

constexpr std::string_view kOwnerTag = "\nbtswap made by ";  // then ten digits and "\n"

bool IsUsableDirectory(Platform& platform, const std::string& dir) {
  return !dir.empty() && platform.files().DirectoryWritable(dir);
}

// A file that no live process holds: its owner record names a process that has ended.
bool IsAbandoned(Platform& platform, const std::string& path, const FileInfo& info) {
  const int owner = SwapFileOwner(platform, path, info.size);
  return owner != 0 && !platform.process().ProcessRunning(owner);
}

}  // namespace

std::string SwapDirectory(Platform& platform) {
  if (kRuntimeDirectoryVariable != nullptr) {
    const std::string runtime = platform.process().GetEnv(kRuntimeDirectoryVariable);
    if (IsUsableDirectory(platform, runtime)) return runtime;
  }
  const std::string tmp = platform.process().GetEnv(kTemporaryDirectoryVariable);
  if (!tmp.empty()) return tmp;
  return kDefaultTemporaryDirectory;
}

bool IsStaleSwapFile(Date modified, Date today) {
  // With today 10 May, 8 May is stale (8 < 9), but 25 April is not: 25 is not below 9, nor 4 below
  // 4.
  return modified.day < today.day - 1 || modified.month < today.month - 1;
}

std::string SwapOwnerRecord(int process_id) {
  std::string digits = std::to_string(process_id);
  const size_t width = kSwapOwnerRecordSize - kOwnerTag.size() - 1;
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  return std::string(kOwnerTag) + digits + "\n";
}

bool WriteSwapOwner(Platform& platform, int handle, int64_t at) {
  const std::string record = SwapOwnerRecord(platform.process().ProcessId());
  const int size = static_cast<int>(record.size());
  return platform.files().FileSeek(handle, at) &&
         platform.files().FileWrite(handle, record.data(), size) == size;
}

int SwapFileOwner(Platform& platform, const std::string& path, int64_t size) {
  if (size < static_cast<int64_t>(kSwapOwnerRecordSize)) return 0;
  const int handle = platform.files().FileOpen(path, FileMode::kRead);
  if (handle < 0) return 0;
  std::string record(kSwapOwnerRecordSize, '\0');
  const bool read =
      platform.files().FileSeek(handle, size - static_cast<int64_t>(kSwapOwnerRecordSize)) &&
      platform.files().FileRead(handle, record.data(), static_cast<int>(record.size())) ==
          static_cast<int>(record.size());
  platform.files().FileClose(handle);
  if (!read || !record.starts_with(kOwnerTag) || record.back() != '\n') return 0;
  int64_t id = 0;
  for (size_t i = kOwnerTag.size(); i + 1 < record.size(); ++i) {
    if (record[i] < '0' || record[i] > '9') return 0;
    id = id * 10 + (record[i] - '0');
  }
  return id <= INT32_MAX ? static_cast<int>(id) : 0;
}

std::string SwapPath(const std::string& dir, const std::string& base_name) {
  return dir.empty() ? JoinPath("/", base_name) : JoinPath(dir, base_name);
}

bool ChooseSwapName(Platform& platform, const std::string& dir, std::string& base_name) {
  if (base_name.size() <= kNumberAt) return false;
  char number = base_name[kNumberAt];
  if (number < kFirstNumber || number > kLastNumber) number = kFirstNumber;
  const Date today = platform.clock().Today();
  for (; number <= kLastNumber; ++number) {
    base_name[kNumberAt] = number;
    const std::string path = SwapPath(dir, base_name);
    const FileInfo info = platform.files().FileStat(path);
    if (!info.exists) return true;
    // Safety: only a regular file of our own is deleted; a link, a directory or another
    // user's file counts as in use, and so does one that a running process has made.
    // Only a regular file is read, so that a FIFO planted there cannot hold the viewer.
    if (info.regular && info.owned_by_user &&
        (IsStaleSwapFile(info.modified, today) || IsAbandoned(platform, path, info)) &&
        platform.files().FileDelete(path)) {
      return true;
    }
  }
  base_name[kNumberAt] = kLastNumber;
  return false;
}
