// docview ended or stopped by signals from outside: wherever it is (the key loop, a prompt,
// a long search, a child program), the terminal is handed back as it was at the start.
#include <signal.h>
#include <sys/types.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "tests/harness/e2e_files.h"
#include "tests/harness/e2e_session.h"

namespace {

namespace fs = std::filesystem;

// The state letter of /proc/PID/stat ("R", "S", "T", ...), or '?' when there is no process.
char ProcessState(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t paren = stat.rfind(')');  // the command name may hold spaces
  return paren != std::string::npos && paren + 2 < stat.size() ? stat[paren + 2] : '?';
}

// The one child of a process, or -1.
pid_t OnlyChildOf(pid_t pid) {
  const std::string p = std::to_string(pid);
  std::ifstream in("/proc/" + p + "/task/" + p + "/children");
  pid_t child = -1;
  return (in >> child) ? child : -1;
}

struct Situation {
  const char* name;
  // Brings the viewer into the situation; the signal follows at once.
  std::function<void(E2eSession&, const fs::path& dir)> enter;
  const char* ready = "w23";
  bool long_image = false;
  bool child = false;
  bool every_signal = false;  // the signals nobody sends by hand as well
};

const Situation kSituations[] = {
    {"the key loop", [](E2eSession&, const fs::path&) {}, "w23", false, false, true},
    {"a prompt",
     [](E2eSession& s, const fs::path&) {
       // The find prompt, waiting for its text.
       ASSERT_NO_FATAL_FAILURE(s.Answer("f", "Text to find:"));
     }},
    {"a long search",
     [](E2eSession& s, const fs::path&) {
       ASSERT_NO_FATAL_FAILURE(s.Answer("f", "Text to find:"));
       ASSERT_NO_FATAL_FAILURE(s.Answer("zz\r", "<G>lobal or <L>ocal search?"));
       // The scan of all the lines takes about a millisecond here, then the failure stays
       // up for 1.5 s: once the scan's first output has come the viewer is inside the search,
       // in the scan or its notice.
       const size_t sent_at = s.term.output().size();
       ASSERT_TRUE(s.term.Send("g"));
       ASSERT_NO_FATAL_FAILURE(s.WaitUntil(
           [&] { return s.term.output().find("Searching", sent_at) != std::string::npos; },
           "search notice"));
     },
     "w1", true},
    {"a child program",
     [](E2eSession& s, const fs::path& dir) {
       ASSERT_TRUE(s.term.Send("x"));
       ASSERT_NO_FATAL_FAILURE(
           s.WaitUntil([&] { return fs::exists(dir / "running"); }, "running child"));
     },
     "Sleep a while", false, true, true},
};

// A program line whose script notes that it runs, then waits until the test releases it.
std::string NapImage(const fs::path& dir) {
  WriteScript(dir / "nap", "touch \"" + (dir / "running").string() + "\"\nwhile [ ! -e \"" +
                               (dir / "release").string() + "\" ]; do sleep 0.02; done\n");
  ImageSpec layout_plan = SpecWithLines(NumberedLines(40, "w"));
  layout_plan.lines[0] = "[X:nap]Sleep a while";
  return WriteImage(dir / "short.img", layout_plan);
}

constexpr int kEndingSignals[] = {SIGTERM, SIGHUP, SIGINT};
// Signals nobody sends by hand, whose default action ends a process all the same.
constexpr int kOtherEndingSignals[] = {SIGUSR1, SIGUSR2,   SIGALRM, SIGXCPU,
                                       SIGPROF, SIGVTALRM, SIGSYS,  SIGTRAP};

TEST(SignalFaults, EndingSignalsHandTheTerminalBack) {
  const TempDir dir("sig");
  const std::string short_image = NapImage(dir);
  const std::string long_image = LongImage(dir);

  for (const Situation& situation : kSituations) {
    std::vector<int> signals(std::begin(kEndingSignals), std::end(kEndingSignals));
    if (situation.every_signal)
      signals.insert(signals.end(), std::begin(kOtherEndingSignals), std::end(kOtherEndingSignals));
    for (const int sig : signals) {
      if (situation.child && sig == SIGINT) continue;  // the next test
      SCOPED_TRACE(std::string(situation.name) + ", " + strsignal(sig));
      fs::remove(dir / "running");
      E2eSession s;
      ASSERT_NO_FATAL_FAILURE(
          s.Start({DOCVIEW_PATH, situation.long_image ? long_image : short_image}, situation.ready,
                  {.env = {PathFirst(dir)}}));
      ASSERT_NO_FATAL_FAILURE(situation.enter(s, dir));
      ASSERT_TRUE(s.term.Signal(sig));
      ASSERT_TRUE(s.term.WaitForExit(kE2eTimeoutMs)) << s.screen().Text();
      EXPECT_EQ(s.term.exit_status(), (ChildExit{.ended = true, .signal = sig}));
      ASSERT_NO_FATAL_FAILURE(s.ExpectRestored());
    }
  }
}

// While a child runs the viewer ignores SIGINT (and SIGQUIT), as system() does: Ctrl-C at the
// terminal goes to the whole foreground group and is meant for the child alone. The viewer
// does not tell a SIGINT sent to its pid from outside from that one, so it is ignored too
// and the viewer goes on when the child ends.
TEST(SignalFaults, SigintWhileAChildRunsLeavesTheViewerRunning) {
  const TempDir dir("int");
  E2eSession s;
  ASSERT_NO_FATAL_FAILURE(
      s.Start({DOCVIEW_PATH, NapImage(dir)}, "Sleep a while", {.env = {PathFirst(dir)}}));
  ASSERT_TRUE(s.term.Send("x"));
  ASSERT_NO_FATAL_FAILURE(
      s.WaitUntil([&] { return fs::exists(dir / "running"); }, "running child"));
  ASSERT_TRUE(s.term.Signal(SIGINT));
  EXPECT_FALSE(s.term.WaitForExit(300))
      << "ended by " << testing::PrintToString(s.term.exit_status());
  WriteBytes(dir / "release", "");
  ASSERT_NO_FATAL_FAILURE(s.WaitForScreen("Press any key to return to text viewer"));
  ASSERT_NO_FATAL_FAILURE(s.Answer(" ", "w23"));
  EXPECT_EQ(s.Row(2), "Sleep a while");
  ASSERT_NO_FATAL_FAILURE(s.Quit());
}

// Ctrl-Z stops the viewer with the terminal handed back; SIGCONT brings the page back. The
// viewer runs under job_shell so that its group can be stopped at all (see job_shell.cc).
TEST(SignalFaults, CtrlZStopsAndTheContinueRedraws) {
  const TempDir dir("stop");
  E2eSession s;
  ASSERT_NO_FATAL_FAILURE(
      s.Start({JOB_SHELL_PATH, DOCVIEW_PATH,
               WriteImage(dir / "doc.img", SpecWithLines(NumberedLines(40, "Page line ")))},
              "Page line 23"));
  const pid_t viewer = OnlyChildOf(s.term.pid());
  ASSERT_GT(viewer, 0);
  ASSERT_NO_FATAL_FAILURE(s.Key("Down"));
  ASSERT_EQ(s.Row(2), "Page line 2");

  ASSERT_TRUE(s.term.Send("\x1a"));
  ASSERT_NO_FATAL_FAILURE(
      s.WaitUntil([&] { return ProcessState(viewer) == 'T'; }, "stopped viewer"));
  ASSERT_TRUE(s.term.WaitQuiet(kE2eQuietMs, kE2eTimeoutMs));
  ASSERT_NO_FATAL_FAILURE(s.ExpectRestored());

  ASSERT_EQ(kill(viewer, SIGCONT), 0);
  ASSERT_NO_FATAL_FAILURE(s.WaitForScreen("Page line 24"));
  EXPECT_TRUE(s.screen().alt_screen());
  EXPECT_FALSE(s.screen().cursor_visible());
  EXPECT_EQ(s.Row(2), "Page line 2");
  EXPECT_NE(s.Row(1).find("Fixture"), std::string::npos) << s.Row(1);
  ASSERT_NO_FATAL_FAILURE(s.Key("Down"));
  EXPECT_EQ(s.Row(2), "Page line 3") << "keys work after the continue";
  ASSERT_NO_FATAL_FAILURE(s.Quit());
}

}  // namespace
