/*
 * Runs small shell scripts and sleep in real pseudo-terminals and checks what PtyTerminal reports
 * about them. Most cases start a program, wait for a text or for the exit, and then compare the
 * screen, bytes, modes or exit status. Scripts that must be observed midway stop at a read until
 * the test sends Enter. Waiting for a marker text before acting is what keeps the cases
 * independent of how fast the shell starts.
 */
#include "tests/harness/pty_terminal.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>
#include <string>
#include <thread>

namespace {

// A bound, not a delay: a wait that succeeds returns as soon as its condition holds.
constexpr int kTimeoutMs = 5000;

std::vector<std::string> Shell(const std::string& script) { return {"/bin/sh", "-c", script}; }

// The script prints no newline, because the terminal's output processing would turn it into two
// bytes and the comparison with output() would fail. Colours 31 and 44 become the indexes 1 and 4,
// and two glyphs leave the cursor in column 3.
TEST(PtyTerminalTest, ShowsColouredOutputAndCountsItsBytes) {
  PtyTerminal term;
  std::string error;
  ASSERT_TRUE(term.Start(Shell(R"sh(printf '\033[1;31;44mHi\033[0m\033[?25l')sh"), {}, &error))
      << error;
  ASSERT_TRUE(term.WaitForExit(kTimeoutMs));
  EXPECT_EQ(term.exit_status(), (ChildExit{.ended = true, .code = 0}));
  const std::string written = "\x1b[1;31;44mHi\x1b[0m\x1b[?25l";
  EXPECT_EQ(term.output(), written);
  EXPECT_EQ(term.bytes_received(), written.size());
  ScreenCell h = term.screen().CellAt(1, 1);
  EXPECT_EQ(h.glyph, U'H');
  EXPECT_EQ(h.fg, 1);
  EXPECT_EQ(h.bg, 4);
  EXPECT_TRUE(h.bold);
  EXPECT_EQ(term.screen().RowText(1), "Hi");
  EXPECT_EQ(term.screen().cursor_col(), 3);
  EXPECT_FALSE(term.screen().cursor_visible());
}

TEST(PtyTerminalTest, ProgramSeesTheSizeAndTheCaseEnvironment) {
  // Both are set in the test's own environment to show that they do not reach the program:
  // ${LINES-none} prints none only when LINES is unset.
  setenv("LINES", "7", 1);
  setenv("ESCDELAY", "900", 1);
  PtyTerminal term;
  PtyOptions options{.rows = 30, .cols = 100, .term = "xterm", .env = {"NO_COLOR=1"}};
  ASSERT_TRUE(term.Start(
      Shell(
          R"sh(echo "$(stty size) $TERM $LANG ${LINES-none} ${ESCDELAY-none} ${NO_COLOR-none}")sh"),
      options));
  // The child got its environment in Start, so removing the variables now does not affect it.
  unsetenv("LINES");
  unsetenv("ESCDELAY");
  ASSERT_TRUE(term.WaitForExit(kTimeoutMs));
  EXPECT_EQ(term.screen().RowText(1), "30 100 xterm C.UTF-8 none none 1");
  EXPECT_EQ(term.screen().rows(), 30);
  EXPECT_EQ(term.screen().cols(), 100);
}

TEST(PtyTerminalTest, AlternateScreenAndCursorWhileTheProgramRuns) {
  PtyTerminal term;
  // The read holds the program on the alternate screen until Enter comes, so both states can be
  // checked.
  ASSERT_TRUE(term.Start(Shell(R"sh(printf 'before\033[?1049h\033[?25lduring'; read x;)sh"
                               R"sh( printf '\033[?1049l\033[?25h')sh")));
  ASSERT_TRUE(term.WaitForText("during", kTimeoutMs));
  EXPECT_TRUE(term.screen().alt_screen());
  EXPECT_FALSE(term.screen().cursor_visible());
  EXPECT_FALSE(term.screen().Contains("before"));
  // The terminal is still in its cooked mode, where the carriage return becomes the newline that
  // ends the read.
  ASSERT_TRUE(term.Send("\r"));
  ASSERT_TRUE(term.WaitForExit(kTimeoutMs));
  EXPECT_FALSE(term.screen().alt_screen());
  EXPECT_TRUE(term.screen().cursor_visible());
  EXPECT_TRUE(term.screen().Contains("before"));
}

struct KeyCase {
  const char* setup;  // what the program writes before reading
  const char* key;
  const char* expected_hex;  // the bytes it read, as od prints them
};

// The setup text turns on application cursor keys, which changes Up from ESC [ A to ESC O A but
// leaves PgDn alone. In Ctrl-Left the 5 after the semicolon is the modifier for Ctrl. Backslashes
// are doubled so that the shell's printf gets the escape.
constexpr KeyCase kKeyCases[] = {
    {"", "F1", " 1b 4f 50"},
    {"", "Up", " 1b 5b 41"},
    {"\\033[?1h", "Up", " 1b 4f 41"},
    {"\\033[?1h", "PgDn", " 1b 5b 36 7e"},
    {"", "Ctrl-Left", " 1b 5b 31 3b 35 44"},
    {"", "Alt-c", " 1b 63"},
    {"", "q", " 71"},
};

TEST(PtyTerminalTest, KeysArriveAsTheXtermSequences) {
  for (const KeyCase& c : kKeyCases) {
    SCOPED_TRACE(std::string(c.setup) + " " + c.key);
    PtyTerminal term;
    std::string expected(c.expected_hex);
    // Each byte takes three characters, a blank and two digits: " 1b 5b 41" has 9, so dd reads 3
    // bytes and ends. Fewer bytes would leave dd waiting and fail the wait for the exit.
    int count = static_cast<int>(expected.size() / 3);
    ASSERT_TRUE(term.Start(Shell("stty raw -echo; printf '" + std::string(c.setup) +
                                 "ready'; dd bs=1 count=" + std::to_string(count) +
                                 " 2>/dev/null | od -An -tx1")));
    // By now raw mode is set and the setup sequence has reached the model, which decides the form
    // of the key.
    ASSERT_TRUE(term.WaitForText("ready", kTimeoutMs));
    ASSERT_TRUE(term.SendKey(c.key));
    ASSERT_TRUE(term.WaitForExit(kTimeoutMs));
    // The dump follows "ready" on the same row, so the row is searched rather than compared whole.
    EXPECT_TRUE(term.screen().Contains(expected)) << term.screen().Text();
  }
}

TEST(PtyTerminalTest, UnknownKeyNameSendsNothing) {
  PtyTerminal term;
  ASSERT_TRUE(term.Start(Shell("read x")));
  // The shell is still reading at this point; the destructor ends it.
  EXPECT_FALSE(term.SendKey("Hyper-F13"));
}

TEST(PtyTerminalTest, ReportsHowTheProgramEnded) {
  struct Case {
    const char* script;
    ChildExit expected;
  };
  // A field left out keeps its default, so an exit must show signal 0 and a killed program code
  // -1.
  const Case cases[] = {
      {"exit 3", {.ended = true, .code = 3}},
      {"kill -TERM $$", {.ended = true, .signal = SIGTERM}},
  };
  for (const Case& c : cases) {
    PtyTerminal term;
    ASSERT_TRUE(term.Start(Shell(c.script)));
    ASSERT_TRUE(term.WaitForExit(kTimeoutMs));
    EXPECT_EQ(term.exit_status(), c.expected) << c.script;
  }
}

TEST(PtyTerminalTest, SignalAndHangUpEndTheProgram) {
  PtyTerminal signalled;
  ASSERT_TRUE(signalled.Start({"sleep", "30"}));
  // A false result here shows that the program was still running, so the end seen later comes from
  // the signal.
  EXPECT_FALSE(signalled.WaitForExit(100));
  ASSERT_TRUE(signalled.Signal(SIGINT));
  ASSERT_TRUE(signalled.WaitForExit(kTimeoutMs));
  EXPECT_EQ(signalled.exit_status(), (ChildExit{.ended = true, .signal = SIGINT}));

  PtyTerminal hung_up;
  ASSERT_TRUE(hung_up.Start({"sleep", "30"}));
  hung_up.Close();
  ASSERT_TRUE(hung_up.WaitForExit(kTimeoutMs));
  EXPECT_EQ(hung_up.exit_status(), (ChildExit{.ended = true, .signal = SIGHUP}));
}

TEST(PtyTerminalTest, DestructorKillsAndReapsTheProgram) {
  pid_t pid;
  {
    PtyTerminal term;
    ASSERT_TRUE(term.Start({"sleep", "30"}));
    pid = term.pid();
    ASSERT_GT(pid, 0);
  }
  errno = 0;
  // Signal 0 only tests whether the process exists. A killed but unreaped child would still exist,
  // so ESRCH proves the reaping too.
  EXPECT_EQ(kill(pid, 0), -1);
  EXPECT_EQ(errno, ESRCH);
}

// Here the fork succeeds and exec fails, so the message depends on the errno sent back through the
// pipe.
TEST(PtyTerminalTest, StartFailsForAMissingProgram) {
  PtyTerminal term;
  std::string error;
  EXPECT_FALSE(term.Start({"/nonexistent/program"}, {}, &error));
  EXPECT_NE(error.find("/nonexistent/program"), std::string::npos) << error;
}

TEST(PtyTerminalTest, ModesBeforeTheStartAndAfterTheExit) {
  PtyTerminal term;
  ASSERT_TRUE(term.Start(Shell("stty raw -echo -ixon; printf done")));
  ASSERT_TRUE(term.WaitForExit(kTimeoutMs));
  TermModes start = term.modes_at_start();
  EXPECT_EQ(
      start,
      (TermModes{.lflag = ICANON | ECHO | ISIG | IEXTEN, .iflag = IXON | ICRNL, .oflag = OPOST}));
  TermModes after;
  // The master is still open, so the modes can be read after the program has gone.
  ASSERT_TRUE(term.ModesNow(&after));
  EXPECT_EQ(after, (TermModes{.lflag = IEXTEN}));  // what stty raw -echo -ixon leaves
}

TEST(PtyTerminalTest, ResizeReachesTheProgram) {
  PtyTerminal term;
  // The shell runs a trap between commands, so the short sleeps bound the delay before it reports
  // the size. "ready" is printed after the trap is set, so the signal cannot come too early.
  ASSERT_TRUE(term.Start(Shell(
      R"sh(trap 'echo "size $(stty size)"' WINCH; echo ready; while :; do sleep 0.02; done)sh")));
  ASSERT_TRUE(term.WaitForText("ready", kTimeoutMs));
  term.Resize(40, 120);
  EXPECT_TRUE(term.WaitForText("size 40 120", kTimeoutMs)) << term.screen().Text();
  EXPECT_EQ(term.screen().rows(), 40);
  EXPECT_EQ(term.screen().cols(), 120);
}

TEST(PtyTerminalTest, WaitQuietSeesAPauseAndAStream) {
  PtyTerminal paused;
  // Echo is off so that the Enter sent later does not move the cursor, and all three letters land
  // on row 1. The one-second sleep leaves ample room for the 100 ms of quiet.
  ASSERT_TRUE(paused.Start(Shell("stty -echo; printf a; sleep 1; printf b; read x; printf c")));
  ASSERT_TRUE(paused.WaitForText("a", kTimeoutMs));
  EXPECT_TRUE(paused.WaitQuiet(100, kTimeoutMs));
  EXPECT_EQ(paused.screen().RowText(1), "a");
  ASSERT_TRUE(paused.WaitForText("ab", kTimeoutMs));
  // Output that answers a key comes after a quiet stretch: the wait sees it through.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  ASSERT_TRUE(paused.Send("\r"));
  EXPECT_TRUE(paused.WaitQuiet(300, kTimeoutMs));
  EXPECT_EQ(paused.screen().RowText(1), "abc");

  PtyTerminal streaming;
  ASSERT_TRUE(streaming.Start(Shell("while :; do printf x; sleep 0.01; done")));
  // Output comes about every 10 ms, so 300 ms of silence never build up and the 500 ms timeout
  // ends the wait.
  EXPECT_FALSE(streaming.WaitQuiet(300, 500));
}

}  // namespace
