/*
 * Exercises the program line parser on bare strings, then the per-line check on a small document.
 * The first test covers how options, name and parameters are cut apart; the second covers what the
 * document adds: line numbers, attribute codes and run-length lines.
 */
#include "launch/program_line.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/fixtures/viewer_fixture.h"

namespace {

// The search for the "]" starts two past the colon. In "[X:]]caption" the colon is at 2, so the
// search begins at 4 and the name is the "]" at 3; in "[X:]" it begins at the end and fails.
TEST(ParseProgramLine, OptionsNameAndParameters) {
  struct Case {
    std::string text;
    bool runnable;
    std::string name, parameters;
    bool no_pause = false, no_swap = false;
  };
  const Case cases[] = {
      {"[X:edit notes.txt]Edit the notes", true, "EDIT", "notes.txt"},
      {"[X -P -S:prog]caption", true, "PROG", "", true, true},
      {"[X-p:prog]caption", true, "PROG", "", true, false},
      {"[X-s:prog]", true, "PROG", "", false, true},
      {"[X -Q:prog]", true, "PROG", "", false, false},
      {"[X -PS:prog]", true, "PROG", "", true, false},       // each option needs its own dash
      {"[X -S -Q -P:prog]", true, "PROG", "", false, true},  // a third group is skipped...
      {"[X junk here:prog]", true, "PROG", ""},              // ...like anything up to the colon
      {"[X:prog    a b]", true, "PROG", "a b"},
      {"[X:prog   ]", true, "PROG", ""},
      {"[X:Prog A.Txt]", true, "PROG", "A.Txt"},  // parameters keep their case
      {"[X: prog x]", true, "", "prog x"},        // a leading space: no name
      {"[X:]]caption", true, "]", ""},            // the "]" search starts one further
      {"[X:a]b]c", true, "A", ""},
      {"[X:dir/tool -v]", true, "dir/tool", "-v"},  // a path keeps its case
      {"[X:/usr/bin/Date +%s]", true, "/usr/bin/Date", "+%s"},
      {"[X:prog", false, "", ""},  // no "]"
      {"[X:]", false, "", ""},     // no command
      {"[X:", false, "", ""},
      {"[X -P prog]", false, "", ""},  // no colon
      {"[X -P", false, "", ""},
      {"[X -", false, "", ""},
      {"[x:prog]", false, "", ""},  // the marker is case-sensitive
      {" [X:prog]", false, "", ""},
      {"", false, "", ""},
  };
  for (const Case& c : cases) {
    ProgramLine line;
    EXPECT_EQ(ParseProgramLine(c.text, &line), c.runnable) << c.text;
    // A rejected line may already have set an option, as "[X -P prog]" does, so its fields are not
    // compared.
    if (!c.runnable) continue;
    EXPECT_EQ(line.name, c.name) << c.text;
    EXPECT_EQ(line.parameters, c.parameters) << c.text;
    EXPECT_EQ(line.no_pause, c.no_pause) << c.text;
    EXPECT_EQ(line.no_swap, c.no_swap) << c.text;
  }
}

TEST(IsProgramLine, OnlyPlainTextLinesThatParse) {
  // The length is given because the leading zero byte would otherwise end the string at once. Each
  // character is followed by its count, here 1.
  const std::string run_length_line("\0[\1X\1:\1a\1]\1b\1", 13);  // text "[X:a]b"
  ViewerFixture f(SpecWithLines({
      "[X:prog]Run it",
      "\x06[X:prog]after an attribute code",
      run_length_line,
      "[X:prog no close",
      "plain text",
  }));
  f.Start();
  ASSERT_EQ(GetLineText(f.v.doc, 3, true).view(), "[X:a]b");
  const bool expected[] = {false, true, false, false, false, false, false};
  for (uint16_t n = 0; n <= 6; ++n) EXPECT_EQ(IsProgramLine(f.v, n), expected[n]) << "line " << n;
}

}  // namespace
