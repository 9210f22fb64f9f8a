#include "launch/path_search.h"

#include <vector>

#include "input/upper_cased.h"

namespace {

// dir/name; the current directory ("" or ".") adds nothing.
std::string Join(std::string_view dir, std::string_view name) {
  if (dir.empty() || dir == ".") return std::string(name);
  std::string path(dir);
  if (path.back() != '/') path += '/';
  return path + std::string(name);
}

bool IsRegularFile(Platform& platform, const std::string& path) {
  return platform.FileStatTarget(path).regular;
}

// The regular file called base in dir, spelled exactly or else in any case; "" when none.
std::string FindInDirectory(Platform& platform, std::string_view dir, std::string_view base) {
  const std::string exact = Join(dir, base);
  if (IsRegularFile(platform, exact)) return exact;
  const std::string wanted = UpperCased(base);
  for (const std::string& entry : platform.ListDirectory(dir.empty() ? "." : std::string(dir))) {
    if (entry == base || UpperCased(entry) != wanted) continue;
    const std::string path = Join(dir, entry);
    if (IsRegularFile(platform, path)) return path;
  }
  return "";
}

std::vector<std::string_view> SplitList(std::string_view dirs) {
  std::vector<std::string_view> parts;
  for (;;) {
    const size_t colon = dirs.find(':');
    parts.push_back(dirs.substr(0, colon));
    if (colon == std::string_view::npos) return parts;
    dirs.remove_prefix(colon + 1);
  }
}

}  // namespace

std::string SearchPath(Platform& platform, std::string_view name, std::string_view dirs) {
  if (name.empty() || name.back() == '/') return "";
  const size_t slash = name.rfind('/');
  if (slash != std::string_view::npos) {
    // The root directory itself is "/", not the empty current directory.
    const std::string_view dir = slash == 0 ? name.substr(0, 1) : name.substr(0, slash);
    return FindInDirectory(platform, dir, name.substr(slash + 1));
  }
  std::string found = FindInDirectory(platform, "", name);
  if (!found.empty()) return found;
  for (const std::string_view dir : SplitList(dirs)) {
    found = FindInDirectory(platform, dir, name);
    if (!found.empty()) return found;
  }
  return "";
}
