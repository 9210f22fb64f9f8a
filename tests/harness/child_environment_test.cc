/*
 * Checks the environment builder against one base list that mixes ordinary and terminal variables.
 * The matcher ignores order but not number, so a leftover or doubled entry fails as a missing one
 * does.
 */
#include "tests/harness/child_environment.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::UnorderedElementsAreArray;

const std::vector<std::string> kBase = {
    "PATH=/usr/bin:/bin",  "HOME=/home/u", "TERM=screen", "LANG=fr_FR.UTF-8", "LC_ALL=de_DE",
    "LC_CTYPE=C",          "LINES=10",     "COLUMNS=40",  "ESCDELAY=500",     "NO_COLOR=1",
    "COLORTERM=truecolor",
};

TEST(ChildEnvironmentTest, ScrubsTheTerminalVariablesAndSetsTermAndLang) {
  EXPECT_THAT(ChildEnvironment(kBase, "xterm-256color", {}),
              UnorderedElementsAreArray(std::vector<std::string>{
                  "PATH=/usr/bin:/bin", "HOME=/home/u", "TERM=xterm-256color", "LANG=C.UTF-8"}));
}

TEST(ChildEnvironmentTest, OverridesSetReplaceAndRemove) {
  // NO_COLOR= stays as an empty value, ESCDELAY comes back although the base's was scrubbed, and
  // the bare HOME goes.
  EXPECT_THAT(ChildEnvironment(kBase, "xterm", {"NO_COLOR=", "LANG=C", "ESCDELAY=25", "HOME"}),
              UnorderedElementsAreArray(std::vector<std::string>{
                  "PATH=/usr/bin:/bin", "TERM=xterm", "NO_COLOR=", "LANG=C", "ESCDELAY=25"}));
}

}  // namespace
