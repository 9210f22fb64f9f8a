// A Markdown document through docbuild and docview in a pseudo-terminal: its sections make
// the menu, and its table is drawn with the box-drawing characters.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/harness/e2e_files.h"
#include "tests/harness/e2e_session.h"

namespace {

constexpr const char* kGuide =
    "# Guide\n"
    "\n"
    "An *introduction* that says what the tool does.\n"
    "\n"
    "## Install\n"
    "\n"
    "Run `make install` as root.\n"
    "\n"
    "## Options\n"
    "\n"
    "| Option | Meaning |\n"
    "|--------|--------:|\n"
    "| -v     | verbose |\n"
    "| -q     | quiet   |\n";

TEST(MarkdownE2E, SectionsAndATableRoundTripThroughDocview) {
  const TempDir dir("md");
  WriteBytes(dir / "guide.md", kGuide);
  const std::string image = (dir / "guide.img").string();
  const std::string build = std::string(DOCBUILD_PATH) + " " + (dir / "guide.md").string() +
                            " -o " + image + " > /dev/null";
  ASSERT_EQ(std::system(build.c_str()), 0) << build;

  E2eSession v;
  ASSERT_NO_FATAL_FAILURE(v.Start({DOCVIEW_PATH, image}, "Select with arrow keys"));
  // The text before the first section heading has its entry, named with the title.
  EXPECT_TRUE(v.Has("Guide"));
  EXPECT_TRUE(v.Has("Install"));
  EXPECT_TRUE(v.Has("Options"));
  // The third section: its heading, underlined, then the table, aligned as written.
  ASSERT_NO_FATAL_FAILURE(v.Answer("\x1bOB\x1bOB\r", "│ -v     │ verbose │"));
  EXPECT_EQ(v.Row(2), "Options");
  EXPECT_EQ(v.Row(3), "═══════");
  EXPECT_EQ(v.Row(5), "┌────────┬─────────┐");
  EXPECT_EQ(v.Row(6), "│ Option │ Meaning │");
  EXPECT_EQ(v.Row(7), "├────────┼─────────┤");
  EXPECT_EQ(v.Row(9), "│ -q     │   quiet │");
  EXPECT_EQ(v.Row(10), "└────────┴─────────┘");
  EXPECT_NE(v.Row(1).find("Guide"), std::string::npos) << v.Row(1);
  // The heading is in highlight C: bright white in the first scheme.
  EXPECT_EQ(v.screen().CellAt(2, 1).fg, 15);
  ASSERT_NO_FATAL_FAILURE(v.Quit());
}

// The project's own Markdown: each builds into a program whose menu starts with the text
// before the first section, and whose first page is the document's top.
TEST(MarkdownE2E, TheProjectsOwnMarkdownBuildsAndShowsItsFirstPage) {
  struct Case {
    const char* source;
    const char* first_line;
  };
  constexpr Case kCases[] = {
      {"README.md", "Self-displaying documents for the terminal"},
      {"manuscripts/FORMAT.md", "Writing a manuscript for docbuild"},
  };
  for (const Case& k : kCases) {
    const TempDir dir("own");
    const std::string program = (dir / "program").string();
    const std::string build = std::string(DOCBUILD_PATH) + " " + SOURCE_DIR + "/" + k.source +
                              " --program --viewer " + DOCVIEW_PATH + " -o " + program +
                              " > /dev/null 2>&1";
    ASSERT_EQ(std::system(build.c_str()), 0) << build;
    E2eSession v;
    ASSERT_NO_FATAL_FAILURE(v.Start({program}, "Select with arrow keys"));
    ASSERT_NO_FATAL_FAILURE(v.Answer("\r", k.first_line));
    EXPECT_EQ(v.Row(2), k.first_line) << k.source;
    ASSERT_NO_FATAL_FAILURE(v.Quit());
  }
}

}  // namespace
