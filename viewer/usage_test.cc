/*
 * Checks the usage text through UsageRequested alone, without printing it. One test goes through a
 * table of argument lists to see when a usage is given and how its first line reads. The other
 * looks for required parts in the text of the three named programs and checks its line lengths.
 */
#include "viewer/usage.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

TEST(Usage, HelpOrHAloneGiveTheProgramsUsage) {
  struct Case {
    const char* program;
    std::vector<std::string> args;
    const char* first_line;  // nullptr: no usage, the arguments keep their meaning
  };
  // "guide" stands for a name outside the program table; "-H" and "help" show that the match is
  // exact.
  const Case cases[] = {
      {"catview", {"--help"}, "usage: catview [COLOUR]"},
      {"catview", {"-h"}, "usage: catview [COLOUR]"},
      {"manview", {"-h"}, "usage: manview [COLOUR]"},
      {"docview", {"--help"}, "usage: docview IMAGE [COLOUR]"},
      {"docview", {"-h"}, "usage: docview IMAGE [COLOUR]"},
      {"guide", {"--help"}, "usage: guide [COLOUR]"},
      {"catview", {}, nullptr},
      {"catview", {"4"}, nullptr},
      {"catview", {"--help", "4"}, nullptr},
      {"manview", {"-H"}, nullptr},
      {"manview", {"help"}, nullptr},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> usage = UsageRequested(c.program, c.args);
    const std::string what = std::string(c.program) + " " + (c.args.empty() ? "" : c.args[0]);
    if (c.first_line == nullptr) {
      EXPECT_FALSE(usage.has_value()) << what;
      continue;
    }
    // ASSERT rather than EXPECT, since the next line dereferences the optional.
    ASSERT_TRUE(usage.has_value()) << what;
    EXPECT_EQ(usage->substr(0, usage->find('\n')), c.first_line) << what;
  }
}

TEST(Usage, TellsTheArgumentTheKeysTheEnvironmentAndTheManual) {
  for (const char* program : {"catview", "manview", "docview"}) {
    const std::string usage = UsageRequested(program, std::vector<std::string>{"--help"}).value();
    for (const char* part : {"0 to 18", "PgDn", "Alt-C", "Ctrl-Z", "LPT1", "PATH", "ESCDELAY",
                             "NO_COLOR", "TMPDIR", "Exit status", "pipe"}) {
      EXPECT_NE(usage.find(part), std::string::npos) << program << ": " << part;
    }
    EXPECT_NE(usage.find(std::string("man ") + program), std::string::npos) << program;
    // Walks the text line by line, start moving just past each line end. Text after the last line
    // end would leave start short of the size, which the check after the loop catches.
    size_t start = 0;
    for (size_t end; (end = usage.find('\n', start)) != std::string::npos; start = end + 1) {
      EXPECT_LE(end - start, 80u) << program << ": " << usage.substr(start, end - start);
    }
    EXPECT_EQ(start, usage.size()) << "ends with a line end";
  }
}

}  // namespace
