/*
 * Checks that a lone --help or -h returns exactly the page that ManualPage holds for the program,
 * and that other arguments return nothing. "guide", a name that is none of the three programs, has
 * to give catview's page.
 */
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
      {"catview", {"--help"}, "catview"}, {"catview", {"-h"}, "catview"},
      {"manview", {"-h"}, "manview"},     {"docview", {"--help"}, "docview"},
      {"guide", {"--help"}, "catview"},   {"catview", {}, nullptr},
      {"catview", {"4"}, nullptr},        {"catview", {"--help", "4"}, nullptr},
      {"manview", {"-H"}, nullptr},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> usage = UsageRequested(c.program, c.args);
    const std::string what = std::string(c.program) + " " + (c.args.empty() ? "" : c.args[0]);
    if (c.page == nullptr) {
      EXPECT_FALSE(usage.has_value()) << what;
      continue;
    }
    // Stops the test here if there is no text, before the optional is dereferenced below.
    ASSERT_TRUE(usage.has_value()) << what;
    EXPECT_EQ(*usage, ManualPage(c.page)) << what;
    // Needed besides the comparison, which would also hold if both texts were empty.
    EXPECT_FALSE(usage->empty()) << what;
  }
}

}  // namespace
