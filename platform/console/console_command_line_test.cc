/*
 * Checks the quoting, batch file, program name and printer port rules on fixed strings, so no
 * child process is started and no file is touched. A second group checks how a program's name is
 * taken from its path, with expectations that depend on the host's executable suffix.
 */
#include "platform/console/console_command_line.h"

#include <gtest/gtest.h>

namespace {

// Each row pairs a raw argument with its exact quoted form. The C++ literals escape once more, so
// the expected text for a\"b holds three backslashes before the inner quote.
TEST(ConsoleCommandLine, ArgumentsAreQuotedAsTheRunTimeReadsThemBack) {
  struct Case {
    const char* arg;
    const char* quoted;
  } cases[] = {
      {"plain", "plain"},
      {"C:\\dir\\file.txt", "C:\\dir\\file.txt"},  // backslashes alone need nothing
      {"", "\"\""},
      {"two words", "\"two words\""},
      {"tab\there", "\"tab\there\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"a\\\"b", "\"a\\\\\\\"b\""},            // a backslash before a quote doubled
      {"C:\\my dir\\", "\"C:\\my dir\\\\\""},  // a trailing one before the closing quote
      {"C:\\x\\\\ y", "\"C:\\x\\\\ y\""},      // inside, not before a quote: as they are
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QuoteArgument(c.arg), c.quoted) << c.arg;
  }
  // The empty last argument must still show up as a pair of quotes, while -v stays bare.
  EXPECT_EQ(CommandLineFor("C:\\Program Files\\ed.exe", {"-v", "my file", ""}),
            "\"C:\\Program Files\\ed.exe\" -v \"my file\" \"\"");
}

TEST(ConsoleCommandLine, BatchFilesAreKnownInAnyCase) {
  EXPECT_TRUE(IsBatchFile("C:\\tools\\RUN.BAT"));
  EXPECT_TRUE(IsBatchFile("setup.Cmd"));
  EXPECT_FALSE(IsBatchFile("edit.exe"));
  // The dot is part of the ending, so a bare "bat" does not match.
  EXPECT_FALSE(IsBatchFile("bat"));
  EXPECT_FALSE(IsBatchFile("C:\\batch.com"));
}

TEST(ConsoleCommandLine, ANameWithoutExtensionIsTriedThenWithComThenWithExe) {
  EXPECT_EQ(ProgramNameTries("EDIT"), (std::vector<std::string>{"EDIT", "EDIT.com", "EDIT.exe"}));
  // The dot in the directory v1.2 must not stop the two endings from being added.
  EXPECT_EQ(
      ProgramNameTries("C:\\v1.2\\EDIT"),
      (std::vector<std::string>{"C:\\v1.2\\EDIT", "C:\\v1.2\\EDIT.com", "C:\\v1.2\\EDIT.exe"}));
  EXPECT_EQ(ProgramNameTries("EDIT.EXE"), (std::vector<std::string>{"EDIT.EXE"}));
  // A name with an extension is tried only as written, even when that extension is a batch file's;
  // IsBatchFile is a separate check.
  EXPECT_EQ(ProgramNameTries("RUN.BAT"), (std::vector<std::string>{"RUN.BAT"}));
}

TEST(ConsoleCommandLine, Lpt1IsAPathOrACommandSplitAtSpaces) {
  EXPECT_EQ(PortTargetFor(""), PortTarget{});
  EXPECT_EQ(PortTargetFor("C:\\print.prn"), (PortTarget{"C:\\print.prn", {}}));
  // Leading, doubled and trailing spaces yield no empty words.
  EXPECT_EQ(PortTargetFor("|  lpr  -P  laser "), (PortTarget{"", {"lpr", "-P", "laser"}}));
  // A bar with no words after it gives the same empty target as no setting at all.
  EXPECT_EQ(PortTargetFor("|"), PortTarget{});
}

}  // namespace

#include "platform/path_rules.h"

namespace {

TEST(PathRules, AProgramsNameIsItsPathsLastPart) {
  EXPECT_EQ(ProgramNameOf("/usr/bin/catview"), "catview");
  EXPECT_EQ(ProgramNameOf("guide"), "guide");
  EXPECT_EQ(ProgramNameOf(""), "");
  // The executable suffix goes where the host has one: "guide.exe" stays on POSIX.
  EXPECT_EQ(ProgramNameOf("guide.exe"), kExecutableSuffix.empty() ? "guide.exe" : "guide");
  // Without a suffix the backslashes do not separate directories either, so the whole text comes
  // back; with one, the ending is dropped whatever its case.
  EXPECT_EQ(ProgramNameOf("C:\\Tools\\CATVIEW.EXE"),
            kExecutableSuffix.empty() ? "C:\\Tools\\CATVIEW.EXE" : "CATVIEW");
}

}  // namespace
