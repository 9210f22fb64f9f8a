// However glyph_grid ends, the terminal is handed back as it was: the normal screen, the
// cursor shown, plain colours, the cursor keys in their normal form and the same tty modes.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "tests/harness/e2e_session.h"
#include "tests/harness/program_path.h"

namespace {

struct EndingCase {
  const char* name;
  int signal;  // sent from outside while glyph_grid waits for a key; 0: a key ends it
  // Typed first. Ctrl-Z leaves full-screen mode and enters it again at once: the harness's
  // lone process group is orphaned, so the kernel drops the stop.
  const char* before = "";
};

constexpr EndingCase kEndings[] = {
    {"SIGTERM", SIGTERM},
    {"SIGHUP", SIGHUP},
    {"SIGINT", SIGINT},
    {"SIGUSR1", SIGUSR1},
    {"SIGUSR2", SIGUSR2},
    {"SIGALRM", SIGALRM},
    {"SIGXCPU", SIGXCPU},
    {"SIGVTALRM", SIGVTALRM},
    {"SIGPROF", SIGPROF},
    {"SIGSYS", SIGSYS},
    {"SIGTRAP", SIGTRAP},
    {"a key", 0},
    {"a key after Ctrl-Z", 0, "\x1a"},
    {"SIGTERM after Ctrl-Z", SIGTERM, "\x1a"},
};

TEST(RestoreTest, EveryEndingRestoresTheTerminal) {
  for (const EndingCase& ending : kEndings) {
    SCOPED_TRACE(ending.name);
    E2eSession s;
    ASSERT_NO_FATAL_FAILURE(s.Start({TestProgramPath("glyph_grid")}, "glyph grid ready"));
    if (*ending.before != '\0') {
      ASSERT_NO_FATAL_FAILURE(s.Type(ending.before));
      ASSERT_NO_FATAL_FAILURE(s.WaitUntil([&] { return s.screen().alt_screen(); }, "full screen"));
      ASSERT_TRUE(s.term.WaitQuiet(100, kE2eTimeoutMs));
    }
    const ScreenModel& screen = s.screen();
    // While it runs the terminal really is in full-screen mode.
    EXPECT_TRUE(screen.alt_screen());
    EXPECT_FALSE(screen.cursor_visible());
    TermModes running;
    ASSERT_TRUE(s.term.ModesNow(&running));
    EXPECT_NE(running, s.term.modes_at_start());

    if (ending.signal != 0) {
      ASSERT_TRUE(s.term.Signal(ending.signal));
      ASSERT_TRUE(s.term.WaitForExit(kE2eTimeoutMs));
      EXPECT_EQ(s.term.exit_status(), (ChildExit{.ended = true, .signal = ending.signal}));
      ASSERT_NO_FATAL_FAILURE(s.ExpectRestored());
    } else {
      ASSERT_NO_FATAL_FAILURE(s.Quit("\r"));  // Enter
    }
    EXPECT_TRUE(screen.pen_plain());
    EXPECT_FALSE(screen.application_cursor_keys());
  }
}

}  // namespace
