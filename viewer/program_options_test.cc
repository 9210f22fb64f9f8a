/*
 * Runs AnswerOptions over a table of command lines and checks the exit code and the exact text, or
 * that there is no answer. The cases cover --version alone and in company, unknown options in
 * first and later places, and arguments that must be let through, such as "-1", "-" and "-h".
 */
#include "viewer/program_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/project_version.h"

namespace {

TEST(AnswerOptions, VersionAndUnknownOptionsBeforeTheColourArgument) {
  // The version is asked for at run time, so a new project version does not break the expected
  // texts.
  const std::string version(ProjectVersion());
  struct Case {
    const char* program;
    bool own_document;
    std::vector<std::string> args;
    int exit_code;  // -1: no answer, the arguments keep their meaning
    std::string text;
  };
  // clang-format off
  const Case cases[] = {
      {"catview", true, {"--version"}, 0, "catview " + version + "\n"},
      {"guide", true, {"--version"}, 0, "guide " + version + "\n"},
      {"docview", false, {"--version"}, 0, "docview " + version + "\n"},
      {"catview", true, {"--verbose"}, 2,
       "catview: unknown option --verbose\nusage: catview [COLOUR]\n"},
      {"catview", true, {"-x"}, 2, "catview: unknown option -x\nusage: catview [COLOUR]\n"},
      {"catview", true, {"--"}, 2, "catview: unknown option --\nusage: catview [COLOUR]\n"},
      {"catview", true, {"--version", "4"}, 2,
       "catview: unknown option --version\nusage: catview [COLOUR]\n"},
      {"docview", false, {"a.img", "-V"}, 2,
       "docview: unknown option -V\nusage: docview IMAGE [COLOUR]\n"},
      {"catview", true, {"-1"}, -1, ""},
      {"catview", true, {"19"}, -1, ""},
      {"catview", true, {"-"}, -1, ""},
      {"catview", true, {"-h"}, -1, ""},
      {"catview", true, {}, -1, ""},
      {"docview", false, {"a.img", "3"}, -1, ""},
  };
  // clang-format on
  for (const Case& c : cases) {
    const std::optional<OptionAnswer> answer = AnswerOptions(c.program, c.own_document, c.args);
    // Names the failing case by its program and last argument; back() on an empty vector would be
    // undefined, hence the test.
    const std::string what = std::string(c.program) + " " + (c.args.empty() ? "" : c.args.back());
    if (c.exit_code < 0) {
      EXPECT_FALSE(answer.has_value()) << what;
      // There is no answer to look into, so the checks that dereference it are skipped.
      continue;
    }
    ASSERT_TRUE(answer.has_value()) << what;
    EXPECT_EQ(answer->exit_code, c.exit_code) << what;
    EXPECT_EQ(answer->text, c.text) << what;
  }
}

}  // namespace
