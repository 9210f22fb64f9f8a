#include "launch/run_program.h"

#include "launch/child_parameters.h"
#include "launch/parameters.h"
#include "launch/path_search.h"
#include "launch/swap_names.h"
#include "platform/path_rules.h"

namespace {

constexpr uint16_t kNotFound = 2;
constexpr std::string_view kDefaultPath = "/usr/local/bin:/usr/bin:/bin";

// The found file's full name: a relative result is put under the current directory.
std::string FullPath(Platform& p, const std::string& found) {
  if (IsAbsolutePath(found)) return found;
  const std::string dir = p.files().CurrentDirectory();
  return dir.empty() ? JoinPath("/", found) : JoinPath(dir, found);
}

// Where a program name without a "/" is looked for: the directory of the viewer's own
// executable, then PATH (the system's default list when PATH is not set). The current
// directory only where PATH names it (an empty element or "."): a file planted in whatever
// directory the reader stands in is never run for the name a document gives.
std::vector<std::string> ProgramPlaces(Platform& p) {
  std::vector<std::string> places;
  const std::string own = p.process().ExecutableDirectory();
  if (!own.empty()) places.push_back(own);
  bool path_set = false;
  const std::string path = p.process().GetEnv("PATH", &path_set);
  for (std::string& dir : SplitDirectoryList(path_set ? path : kDefaultPath)) {
    places.push_back(std::move(dir));
  }
  return places;
}

std::string FindProgram(Platform& p, const std::string& name) {
  if (HasDirectoryPart(name)) {
    // A path is taken as it stands, as a shell takes it.
    if (p.files().FileStatTarget(name).exists) return name;
    std::string found = SearchPath(p, name, "");
    if (kTriesProgramSuffixes && found.empty() &&
        name.find('.', LastSeparator(name)) == std::string::npos) {
      found = SearchPath(p, name + ".com", "");
      if (found.empty()) found = SearchPath(p, name + ".exe", "");
    }
    return found;
  }
  const std::vector<std::string> places = ProgramPlaces(p);
  std::string found = SearchPlaces(p, name, places);
  if (kTriesProgramSuffixes && found.empty() && name.find('.') == std::string::npos) {
    // A ".com" anywhere along the list wins over an ".exe" before it.
    found = SearchPlaces(p, name + ".com", places);
    if (found.empty()) found = SearchPlaces(p, name + ".exe", places);
  }
  return found;
}

}  // namespace

void PlainRun(Viewer& v, const std::string& path, const std::string& parameters) {
  // Safety: the program and its parameters go to the platform as an argument list, never
  // through a shell.
  v.launch.RunResult = static_cast<uint16_t>(v.platform->process().RunChild(
      path, SplitParameters(ChildParameters(parameters, v.platform->process().TextForPeople()))));
}

void RunProgram(Viewer& v, const std::string& name, const std::string& parameters, bool no_swap) {
  Platform& p = *v.platform;
  if (name.empty()) {
    v.launch.RunResult = kNotFound;
    return;
  }
  const bool bare = !HasDirectoryPart(name);
  std::string path = name;
  const std::string found = FindProgram(p, name);
  if (found.empty()) {
    v.launch.RunResult = kNotFound;  // the run attempt below gives its own code
  } else if (bare || found != name) {
    // What a search found runs under its full path; a path that exists as written, so.
    path = FullPath(p, found);
  }

  LaunchState& l = v.launch;
  const std::string dir = SwapDirectory(p);
  const bool free_name = ChooseSwapName(p, dir, l.SwapBaseName);
  l.SwapFilePath = SwapPath(dir, l.SwapBaseName);
  // A bare name found nowhere is not tried as it stands: that would run the file of that
  // name in the current directory after all.
  if (found.empty() && bare) return;
  if (no_swap) {
    PlainRun(v, path, parameters);
    return;
  }
  // With all nine names held the run goes plainly rather than share another run's file.
  const SwapHooks& hooks = v.swap_hooks;
  if (free_name && hooks.PrepareSwap != nullptr && hooks.PrepareSwap(v, l.SwapFilePath)) {
    const uint16_t result = hooks.RunSwapped(v, path, parameters);
    v.launch.RunResult = result;
    hooks.ReleaseSwap(v);
    return;
  }
  PlainRun(v, path, parameters);
}
