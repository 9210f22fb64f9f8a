// The session's own promises: a program that cannot start stops the test, an answer is
// waited for on the screen, and a program that leaves the terminal changed fails its quit.
#include "tests/harness/e2e_session.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

TEST(E2eSessionTest, AProgramThatCannotStartIsAFatalFailure) {
  EXPECT_FATAL_FAILURE(
      {
        E2eSession s;
        s.Launch({"/nonexistent/e2e_program"});
      },
      "cannot run /nonexistent/e2e_program");
}

// A shell that answers a line typed at it; the pseudo-terminal stays cooked, so the line is
// read once Enter is typed.
TEST(E2eSessionTest, AnswerWaitsForTheTextTheKeysBring) {
  E2eSession s;
  ASSERT_NO_FATAL_FAILURE(
      s.Start({"/bin/sh", "-c", "printf 'ready\\n'; read a; printf 'got <%s>\\n' \"$a\"; read b"},
              "ready"));
  ASSERT_NO_FATAL_FAILURE(s.Answer("abc\r", "got <abc>"));
  EXPECT_EQ(s.Row(3), "got <abc>");
  ASSERT_NO_FATAL_FAILURE(s.Quit("\r"));
}

TEST(E2eSessionTest, QuitFailsWhenTheTerminalIsNotHandedBack) {
  struct Case {
    const char* what;
    const char* script;
    const char* failure;
  };
  const Case cases[] = {
      {"raw modes left", "printf 'ready\\n'; read a; stty raw -echo", "modes_at_start()"},
      {"the alternate screen left on", "printf 'ready\\n'; read a; printf '\\033[?1049h'",
       "alt_screen()"},
      {"the cursor left hidden", "printf 'ready\\n'; read a; printf '\\033[?25l'",
       "cursor_visible()"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    E2eSession s;
    ASSERT_NO_FATAL_FAILURE(s.Start({"/bin/sh", "-c", c.script}, "ready"));
    EXPECT_NONFATAL_FAILURE(s.Quit("\r"), c.failure);
  }
}

}  // namespace
