/*
 * Builds a child's environment in three layers: the base entries that pass the scrub, then a fixed
 * TERM and LANG, then the overrides, which win over both.
 */
#include "tests/harness/child_environment.h"

#include <string_view>

extern char** environ;

namespace {

// TERM and LANG are dropped too, because the values pushed later do not replace an existing entry.
constexpr std::string_view kScrubbed[] = {
    "LINES", "COLUMNS", "ESCDELAY", "NO_COLOR", "COLORTERM", "TERM", "LANG",
};

// Without a '=' find gives npos, which substr cuts to the length, so a bare "HOME" is its own
// name.
std::string_view NameOf(std::string_view entry) { return entry.substr(0, entry.find('=')); }

bool IsScrubbed(std::string_view name) {
  if (name.starts_with("LC_")) return true;
  for (std::string_view s : kScrubbed) {
    if (name == s) return true;
  }
  return false;
}

// The name must not view a string inside *env, since erasing moves those strings.
void Remove(std::vector<std::string>* env, std::string_view name) {
  std::erase_if(*env, [name](const std::string& e) { return NameOf(e) == name; });
}

}  // namespace

std::vector<std::string> ChildEnvironment(const std::vector<std::string>& base,
                                          const std::string& term,
                                          const std::vector<std::string>& overrides) {
  std::vector<std::string> env;
  for (const std::string& entry : base) {
    if (!IsScrubbed(NameOf(entry))) env.push_back(entry);
  }
  env.push_back("TERM=" + term);
  env.push_back("LANG=C.UTF-8");
  for (const std::string& entry : overrides) {
    // Removing first keeps one entry per name: LANG=C takes the place of LANG=C.UTF-8.
    Remove(&env, NameOf(entry));
    if (entry.find('=') != std::string::npos) env.push_back(entry);
  }
  return env;
}

std::vector<std::string> ProcessEnvironment() {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
  return env;
}
