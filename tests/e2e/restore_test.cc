// However glyph_grid ends, the terminal is handed back as it was: the normal screen, the
// cursor shown, plain colours, the cursor keys in their normal form and the same tty modes.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "tests/harness/program_path.h"
#include "tests/harness/pty_terminal.h"

namespace {

constexpr int kTimeoutMs = 10000;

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
    {"a key", 0},
    {"a key after Ctrl-Z", 0, "\x1a"},
    {"SIGTERM after Ctrl-Z", SIGTERM, "\x1a"},
};

TEST(RestoreTest, EveryEndingRestoresTheTerminal) {
  for (const EndingCase& ending : kEndings) {
    SCOPED_TRACE(ending.name);
    PtyTerminal term;
    std::string error;
    ASSERT_TRUE(term.Start({TestProgramPath("glyph_grid")}, {}, &error)) << error;
    ASSERT_TRUE(term.WaitForText("glyph grid ready", kTimeoutMs));
    ASSERT_TRUE(term.WaitQuiet(50, kTimeoutMs));
    if (*ending.before != '\0') {
      ASSERT_TRUE(term.Send(ending.before));
      ASSERT_TRUE(term.WaitQuiet(100, kTimeoutMs));
    }
    const ScreenModel& screen = term.screen();
    // While it runs the terminal really is in full-screen mode.
    EXPECT_TRUE(screen.alt_screen());
    EXPECT_FALSE(screen.cursor_visible());
    TermModes running;
    ASSERT_TRUE(term.ModesNow(&running));
    EXPECT_NE(running, term.modes_at_start());

    if (ending.signal != 0) {
      ASSERT_TRUE(term.Signal(ending.signal));
    } else {
      ASSERT_TRUE(term.SendKey("Enter"));
    }
    ASSERT_TRUE(term.WaitForExit(kTimeoutMs));
    if (ending.signal != 0) {
      EXPECT_EQ(term.exit_status(), (ChildExit{.ended = true, .signal = ending.signal}));
    } else {
      EXPECT_EQ(term.exit_status(), (ChildExit{.ended = true, .code = 0}));
    }
    EXPECT_FALSE(screen.alt_screen());
    EXPECT_TRUE(screen.cursor_visible());
    EXPECT_TRUE(screen.pen_plain());
    EXPECT_FALSE(screen.application_cursor_keys());
    TermModes after;
    ASSERT_TRUE(term.ModesNow(&after));
    EXPECT_EQ(after, term.modes_at_start());
  }
}

}  // namespace
