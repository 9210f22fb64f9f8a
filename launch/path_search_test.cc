/*
 * Builds small directory trees on disk and checks which path SearchPath and SearchPlaces return
 * for a name. Each table row gets its own MemoryPlatform, whose root is also the current
 * directory, so relative and absolute spellings of one place can be mixed. MakeTree has to run
 * before the search, and WithRoot fills in the root, which is known only once the platform exists.
 */
#include "launch/path_search.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "testing/memory_platform.h"

namespace {

// "{root}" stands for the platform's directory, which is also its current directory.
std::string WithRoot(std::string text, const std::string& root) {
  // Each pass searches from the start again, so the loop ends only because the root path itself
  // doesn't contain the marker.
  for (size_t at; (at = text.find("{root}")) != std::string::npos;) text.replace(at, 6, root);
  return text;
}

// Entries ending in "/" are directories, the others files.
void MakeTree(const std::string& root, const std::vector<std::string>& entries) {
  for (const std::string& e : entries) {
    const std::filesystem::path path = root + "/" + e;
    if (e.back() == '/') {
      std::filesystem::create_directories(path);
    } else {
      // Parent directories are made on the way, so a row can list "a/sub/x" without naming "a/" or
      // "a/sub/".
      std::filesystem::create_directories(path.parent_path());
      // The stream is a temporary that closes at the end of the statement, so the file is complete
      // before the search starts.
      std::ofstream(path) << "x";
    }
  }
}

// The expected spellings need a file system that tells upper from lower case; otherwise "HELP.DOC"
// would open "help.doc" and be returned as the exact name.
TEST(SearchPath, FindsTheFile) {
  struct Case {
    const char* what;
    std::vector<std::string> tree;
    std::string name, dirs, found;
  };
  // clang-format off
  const Case cases[] = {
      {"current directory", {"HELP.DOC", "bin/HELP.DOC"}, "HELP.DOC", "bin", "HELP.DOC"},
      {"current directory before the list", {"HELP.DOC", "bin/HELP.DOC"}, "HELP.DOC",
       "{root}/bin", "HELP.DOC"},
      {"any case", {"help.doc"}, "HELP.DOC", "", "help.doc"},
      {"any case in a listed directory", {"bin/edit"}, "EDIT", "{root}/bin", "{root}/bin/edit"},
      {"exact spelling first", {"EDIT", "Edit", "edit"}, "Edit", "", "Edit"},
      {"a directory does not count", {"HELP.DOC/", "bin/HELP.DOC"}, "HELP.DOC", ".:bin",
       "bin/HELP.DOC"},
      {"nor one in another case", {"Edit/", "edit"}, "EDIT", "", "edit"},
      {"the list in order", {"a/x", "b/x"}, "x", "b:a", "b/x"},
      {"any case in an earlier directory", {"a/HELP.doc", "b/HELP.DOC"}, "HELP.DOC", "a:b",
       "a/HELP.doc"},
      {"exact spelling in a later directory", {"a/y", "b/HELP.DOC", "c/help.doc"}, "HELP.DOC",
       "a:b:c", "b/HELP.DOC"},
      {"empty elements", {"b/x"}, "x", "::b:", "b/x"},
      {"trailing slash", {"b/x"}, "x", "b/", "b/x"},
      {"relative path", {"sub/tool"}, "sub/TOOL", "", "sub/tool"},
      {"absolute path", {"sub/tool"}, "{root}/sub/tool", "", "{root}/sub/tool"},
      {"a path is not searched along the list", {"a/sub/x"}, "sub/x", "a", ""},
      {"the current directory named again", {"HELP.DOC/", "a/HELP.DOC"}, "HELP.DOC",
       ".:{root}:a", "a/HELP.DOC"},
      {"a directory named twice", {"a/y", "b/x"}, "x", "a:{root}/a:./a:b", "b/x"},
      {"a file in the list", {"f", "b/x"}, "x", "f:b", "b/x"},
      {"nowhere", {"a/y"}, "x", ".:a:{root}/a", ""},
      {"no name", {"a/x"}, "", "a", ""},
      {"a name ending in a slash", {"a/x"}, "a/", "", ""},
  };
  // clang-format on
  for (const Case& c : cases) {
    MemoryPlatform platform;
    const std::string& root = platform.root();
    MakeTree(root, c.tree);
    // The root is filled in on both sides, since a result keeps the spelling of the directory it
    // was found through: "bin" gives "bin/HELP.DOC", "{root}/bin" the absolute path.
    EXPECT_EQ(SearchPath(platform, WithRoot(c.name, root), WithRoot(c.dirs, root)),
              WithRoot(c.found, root))
        << c.what;
  }
}

TEST(SearchPlaces, OnlyThePlacesGiven) {
  struct Case {
    const char* what;
    std::vector<std::string> places;
    std::string found;
  };
  // clang-format off
  const Case cases[] = {
      {"the current directory is not implied", {"a"}, ""},
      {"an empty place is the current directory", {"a", ""}, "x"},
      {"so is a dot", {"."}, "x"},
      {"in order", {"b", "a", ""}, "b/X"},
      {"a place that is a file is passed over", {"a/x", "b"}, "b/X"},
  };
  // clang-format on
  for (const Case& c : cases) {
    MemoryPlatform platform;
    // The current directory holds the exact "x" and b only "X", so the places b, a, "" must give
    // "b/X": the order of places counts before the spelling.
    MakeTree(platform.root(), {"x", "a/y", "b/X"});
    EXPECT_EQ(SearchPlaces(platform, "x", c.places), c.found) << c.what;
  }
}

}  // namespace
