#include "launch/run_program.h"

#include "launch/path_search.h"
#include "launch/swap_names.h"

namespace {

constexpr uint16_t kNotFound = 2;

// The found file's full name: a relative result is put under the current directory.
std::string FullPath(Platform& p, const std::string& found) {
  if (found.front() == '/') return found;
  std::string dir = p.files().CurrentDirectory();
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir + found;
}

std::string FindProgram(Platform& p, const std::string& name) {
  const std::string dirs = p.process().GetEnv("PATH");
  std::string found = SearchPath(p, name, dirs);
  if (found.empty() && name.find('.') == std::string::npos) {
    // A ".com" anywhere along PATH wins over an ".exe" in the current directory.
    found = SearchPath(p, name + ".com", dirs);
    if (found.empty()) found = SearchPath(p, name + ".exe", dirs);
  }
  return found;
}

}  // namespace

std::vector<std::string> SplitParameters(std::string_view parameters) {
  std::vector<std::string> args;
  size_t at = 0;
  while ((at = parameters.find_first_not_of(' ', at)) != std::string_view::npos) {
    const size_t end = parameters.find(' ', at);
    args.emplace_back(parameters.substr(at, end - at));
    if (end == std::string_view::npos) break;
    at = end;
  }
  return args;
}

void PlainRun(Viewer& v, const std::string& path, const std::string& parameters) {
  // Safety: the program and its parameters go to the platform as an argument list, never
  // through a shell.
  v.launch.RunResult =
      static_cast<uint16_t>(v.platform->process().RunChild(path, SplitParameters(parameters)));
}

void RunProgram(Viewer& v, const std::string& name, const std::string& parameters, bool no_swap) {
  Platform& p = *v.platform;
  if (name.empty()) {
    v.launch.RunResult = kNotFound;
    return;
  }
  std::string path = name;
  if (!p.files().FileStatTarget(name).exists) {
    const std::string found = FindProgram(p, name);
    if (found.empty()) {
      v.launch.RunResult = kNotFound;  // the run attempt below gives its own code
    } else {
      path = FullPath(p, found);
    }
  }

  LaunchState& l = v.launch;
  const std::string dir = SwapDirectory(p);
  const bool free_name = ChooseSwapName(p, dir, l.SwapBaseName);
  l.SwapFilePath = SwapPath(dir, l.SwapBaseName);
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
