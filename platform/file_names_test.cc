/*
 * Runs ExpandHomeDirectory over a table of names and homes, each with the path expected.
 */
#include "platform/file_names.h"

#include <gtest/gtest.h>

namespace {

TEST(ExpandHomeDirectory, TildeStandsForTheHomeDirectory) {
  struct Case {
    const char* name;
    const char* home;
    const char* path;
  };
  // A home with or without a closing slash must give the same path. A tilde inside a name or
  // before a user's name stays, as does every name when home is empty.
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
}

}  // namespace
