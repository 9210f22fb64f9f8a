/*
 * Replaces a leading ~ by working on the text alone, without asking whether the path exists.
 */
#include "platform/file_names.h"

std::string ExpandHomeDirectory(const std::string& name, const std::string& home) {
  if (home.empty() || name.empty() || name[0] != '~') return name;
  if (name.size() == 1) return home;
  if (name[1] != '/') return name;  // ~user is not looked up
  // One slash is kept at the join; a home of "/" becomes empty, so "~/" gives "/".
  return (home.back() == '/' ? home.substr(0, home.size() - 1) : home) + name.substr(1);
}
