/*
 * Finds a directory and a numbered name for the swap file, removing an old file where that frees a
 * name. ChooseSwapName walks the numbers upward, builds each path with SwapPath and asks
 * IsStaleSwapFile about a file found there. No file is created here, so a name is found but not
 * reserved.
 */
#include "launch/swap_names.h"

#include "platform/path_rules.h"

namespace {

constexpr size_t kNumberAt = 6;  // "btswap1.$$$": the seventh character
constexpr char kFirstNumber = '1';
constexpr char kLastNumber = '9';

bool IsUsableDirectory(Platform& platform, const std::string& dir) {
  return !dir.empty() && platform.files().DirectoryWritable(dir);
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

std::string SwapPath(const std::string& dir, const std::string& base_name) {
  return dir.empty() ? JoinPath("/", base_name) : JoinPath(dir, base_name);
}

bool ChooseSwapName(Platform& platform, const std::string& dir, std::string& base_name) {
  // Keeps the index below in range; a name this short is left unchanged.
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
    // user's file counts as in use.
    if (IsStaleSwapFile(info.modified, today) && info.regular && info.owned_by_user &&
        platform.files().FileDelete(path)) {
      return true;
    }
  }
  base_name[kNumberAt] = kLastNumber;
  return false;
}
