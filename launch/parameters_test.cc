/*
 * Checks that splitting yields no empty arguments, whether spaces lead, trail or repeat.
 */
#include "launch/parameters.h"

#include <gtest/gtest.h>

namespace {

TEST(SplitParametersTest, RunsOfSpacesSeparate) {
  struct Case {
    const char* parameters;
    // Empty for blank input, where the search for a non-space fails at once.
    std::vector<std::string> args;
  };
  const Case cases[] = {
      {"", {}},
      {"   ", {}},
      {"-l", {"-l"}},
      {"  -l   /tmp  ", {"-l", "/tmp"}},
      {"a\tb c", {"a\tb", "c"}},  // only spaces separate
  };
  for (const Case& c : cases) EXPECT_EQ(SplitParameters(c.parameters), c.args) << c.parameters;
}

}  // namespace
