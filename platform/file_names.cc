/*
 * Expands a typed "~" and finds the home directory through a caller-supplied environment reader,
 * so neither function touches the system itself.
 */
#include "platform/file_names.h"

#include "platform/path_rules.h"

std::string ExpandHomeDirectory(const std::string& name, const std::string& home) {
  if (home.empty() || name.empty() || name[0] != '~') return name;
  if (name.size() == 1) return home;
  if (name[1] != '/' && !IsDirectorySeparator(name[1])) return name;  // ~user is not looked up
  const bool ends_in_separator = home.back() == '/' || IsDirectorySeparator(home.back());
  // name.substr(1) still starts with a separator, so the home's own is dropped: "/home/reader/"
  // and "~/notes.txt" give "/home/reader/notes.txt".
  return (ends_in_separator ? home.substr(0, home.size() - 1) : home) + name.substr(1);
}

std::string HomeDirectory(const std::function<std::string(const std::string&)>& env,
                          HomeRule rule) {
  if (rule == HomeRule::kPosix) return env("HOME");
  if (std::string profile = env("USERPROFILE"); !profile.empty()) return profile;
  const std::string drive = env("HOMEDRIVE");
  const std::string path = env("HOMEPATH");
  return path.empty() ? "" : drive + path;
}
