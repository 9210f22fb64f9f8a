#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "help/manual_pages.h"
#include "viewer/usage.h"

namespace {

// Windows has no man command: --help and -h give the program's manual page.
TEST(Usage, HelpOrHAloneGiveTheProgramsManualPage) {
  struct Case {
    const char* program;
    std::vector<std::string> args;
    const char* page;  // nullptr: no usage, the arguments keep their meaning
  };
  const Case cases[] = {
      {"catview", {"--help"}, "catview"},
      {"catview", {"-h"}, "catview"},
      {"manview", {"-h"}, "manview"},
      {"docview", {"--help"}, "docview"},
      {"catview", {}, nullptr},
      {"catview", {"4"}, nullptr},
      {"catview", {"--help", "4"}, nullptr},
      {"manview", {"-H"}, nullptr},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> usage = UsageRequested(c.program, c.args);
    const std::string what = std::string(c.program) + " " + (c.args.empty() ? "" : c.args[0]);
    if (c.page == nullptr) {
      EXPECT_FALSE(usage.has_value()) << what;
      continue;
    }
    ASSERT_TRUE(usage.has_value()) << what;
    EXPECT_EQ(*usage, ManualPage(c.page)) << what;
    EXPECT_FALSE(usage->empty()) << what;
  }
}

// A program that docbuild made prints its own page: its name and what it does, then the keys
// and the rest of catview's page, every line within 79 columns.
TEST(Usage, APublishedProgramPrintsItsOwnPage) {
  const std::optional<std::string> usage = UsageRequested("guide", std::vector<std::string>{"-h"});
  ASSERT_TRUE(usage.has_value());
  EXPECT_EQ(usage->substr(0, 95),
            "NAME\n       guide - shows the document it carries, full-screen\n\n"
            "SYNOPSIS\n       guide [colour]\n");
  EXPECT_NE(usage->find("\n       Shows the document it carries full-screen on an 80-column text "
                        "screen.\n       guide holds"),
            std::string::npos)
      << *usage;
  EXPECT_NE(usage->find("(guide > file, guide | more)"), std::string::npos) << *usage;
  EXPECT_EQ(usage->find("Carriage Return"), std::string::npos) << *usage;
  const std::string_view catview = ManualPage("catview");
  EXPECT_EQ(usage->substr(usage->find("\nKEYS\n")), catview.substr(catview.find("\nKEYS\n")));
  for (size_t at = 0; at < usage->size();) {
    const size_t end = usage->find('\n', at);
    EXPECT_LE(end - at, 79u) << usage->substr(at, end - at);
    at = end + 1;
  }
}

}  // namespace
