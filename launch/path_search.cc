#include "launch/path_search.h"

#include <algorithm>
#include <vector>

#include "platform/path_rules.h"
namespace {

// dir/name; the current directory ("" or ".") adds nothing.
std::string Join(std::string_view dir, std::string_view name) {
  if (dir.empty() || dir == ".") return std::string(name);
  return JoinPath(dir, name);
}

bool IsRegularFile(Platform& platform, const std::string& path) {
  return platform.files().FileStatTarget(path).regular;
}

// The regular file called base in dir spelled exactly; "" when none.
std::string FindExact(Platform& platform, std::string_view dir, std::string_view base) {
  const std::string exact = Join(dir, base);
  return IsRegularFile(platform, exact) ? exact : "";
}

// The regular file in dir whose name matches base ignoring case but is not base; "" when none.
std::string FindOtherCase(Platform& platform, std::string_view dir, std::string_view base) {
  for (const std::string& entry :
       platform.files().NamesIgnoringCase(dir.empty() ? "." : std::string(dir), base)) {
    if (entry == base) continue;
    const std::string path = Join(dir, entry);
    if (IsRegularFile(platform, path)) return path;
  }
  return "";
}

// The regular file called base in dir, spelled exactly or else in any case; "" when none.
std::string FindInDirectory(Platform& platform, std::string_view dir, std::string_view base) {
  std::string found = FindExact(platform, dir, base);
  return found.empty() ? FindOtherCase(platform, dir, base) : found;
}

}  // namespace

std::vector<std::string> SplitDirectoryList(std::string_view dirs) {
  std::vector<std::string> parts;
  for (;;) {
    const size_t colon = dirs.find(kPathListSeparator);
    parts.emplace_back(dirs.substr(0, colon));
    if (colon == std::string_view::npos) return parts;
    dirs.remove_prefix(colon + 1);
  }
}

std::string SearchPath(Platform& platform, std::string_view name, std::string_view dirs) {
  if (name.empty() || IsDirectorySeparator(name.back())) return "";
  const size_t slash = LastSeparator(name);
  if (slash != std::string_view::npos) {
    // The root directory itself is "/", not the empty current directory.
    const std::string_view dir = slash == 0 ? name.substr(0, 1) : name.substr(0, slash);
    return FindInDirectory(platform, dir, name.substr(slash + 1));
  }
  // The name itself first, then the directories of the list.
  std::vector<std::string> places = {""};
  for (std::string& dir : SplitDirectoryList(dirs)) places.push_back(std::move(dir));
  return SearchPlaces(platform, name, places);
}

std::string SearchPlaces(Platform& platform, std::string_view name,
                         const std::vector<std::string>& places) {
  if (name.empty() || HasDirectoryPart(name)) return "";
  // Each directory once: the current directory again, or /bin beside the /usr/bin it links
  // to, cannot hold what the first look missed. They are taken one at a time up to the first
  // that holds the exact name (an exact name is one look each): the places after it are
  // never looked at.
  std::vector<std::string_view> dirs;
  std::vector<FileInfo> seen;
  std::string exact;
  for (const std::string& dir : places) {
    if (!exact.empty()) break;
    const FileInfo info = platform.files().FileStatTarget(dir.empty() ? "." : dir);
    if (!info.directory) continue;
    const auto same = [&](const FileInfo& f) {
      return f.inode != 0 && f.device == info.device && f.inode == info.inode;
    };
    if (std::any_of(seen.begin(), seen.end(), same)) continue;
    seen.push_back(info);
    dirs.push_back(dir);
    exact = FindExact(platform, dir, name);
  }
  // A directory is read for other spellings only where it comes before the first place that
  // holds the exact name (PATH has directories of a thousand programs).
  const size_t first_exact = exact.empty() ? dirs.size() : dirs.size() - 1;
  for (size_t i = 0; i < first_exact; ++i) {
    std::string found = FindOtherCase(platform, dirs[i], name);
    if (!found.empty()) return found;
  }
  return exact;
}
