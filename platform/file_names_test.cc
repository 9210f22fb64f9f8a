/*
 * Checks home expansion and the choice of home variables from tables of cases. HomeDirectory gets
 * its rule and a map in place of the environment, so both systems' rules are tested on either
 * host; only the separator check at the end of the first test depends on the host.
 */
#include "platform/file_names.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/path_rules.h"

namespace {

TEST(ExpandHomeDirectory, TildeStandsForTheHomeDirectory) {
  struct Case {
    const char* name;
    const char* home;
    const char* path;
  };
  // The root home is the edge case: "/" loses its separator and becomes empty, and the "/" left
  // from "~/" restores it.
  const Case cases[] = {
      {"~/notes.txt", "/home/reader", "/home/reader/notes.txt"},
      {"~/notes.txt", "/home/reader/", "/home/reader/notes.txt"},
      {"~", "/home/reader", "/home/reader"},
      {"~/", "/", "/"},
      {"~other/notes.txt", "/home/reader", "~other/notes.txt"},
      {"a~/b", "/home/reader", "a~/b"},
      {"notes.txt", "/home/reader", "notes.txt"},
      {"~/notes.txt", "", "~/notes.txt"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExpandHomeDirectory(c.name, c.home), c.path) << c.name << " with " << c.home;
  }
  // The host's own separator after "~" (on Windows a backslash) does as well as "/".
  const std::string home = std::string("H:") + kDirectorySeparator + "reader";
  const std::string typed = std::string("~") + kDirectorySeparator + "notes.txt";
  // The home ends in a separator and the typed rest begins with one; just one may remain.
  EXPECT_EQ(ExpandHomeDirectory(typed, home + kDirectorySeparator),
            home + kDirectorySeparator + "notes.txt");
}

TEST(HomeDirectory, EachSystemReadsItsOwnVariables) {
  using Env = std::map<std::string, std::string>;
  struct Case {
    const char* what;
    HomeRule rule;
    Env env;
    const char* home;
  };
  // Several cases also set variables that the rule must pass over, so reading the wrong one
  // changes the result.
  const Case cases[] = {
      {"POSIX: HOME",
       HomeRule::kPosix,
       {{"HOME", "/home/reader"}, {"USERPROFILE", "C:\\x"}},
       "/home/reader"},
      {"POSIX: no HOME", HomeRule::kPosix, {{"USERPROFILE", "C:\\x"}}, ""},
      {"Windows: USERPROFILE first",
       HomeRule::kWindows,
       {{"USERPROFILE", "C:\\Users\\reader"},
        {"HOMEDRIVE", "D:"},
        {"HOMEPATH", "\\r"},
        {"HOME", "/home/reader"}},
       "C:\\Users\\reader"},
      {"Windows: then HOMEDRIVE and HOMEPATH",
       HomeRule::kWindows,
       {{"HOMEDRIVE", "D:"}, {"HOMEPATH", "\\Users\\reader"}},
       "D:\\Users\\reader"},
      {"Windows: HOME is not read", HomeRule::kWindows, {{"HOME", "/home/reader"}}, ""},
  };
  for (const Case& c : cases) {
    const auto env = [&](const std::string& name) {
      const auto at = c.env.find(name);
      // A missing variable reads as "", as HomeDirectory expects of its reader.
      return at == c.env.end() ? std::string() : at->second;
    };
    EXPECT_EQ(HomeDirectory(env, c.rule), c.home) << c.what;
  }
}

}  // namespace
