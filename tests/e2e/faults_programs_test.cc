// Program lines on the terminal: the child's output stays on the terminal's own screen with
// the pause under it, a program planted in the current directory is never run, and a swapped
// run that ends badly (a signal, a swap file altered meanwhile) leaves no swap file and the
// terminal as it was.
#include <signal.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/harness/e2e_files.h"
#include "tests/harness/e2e_session.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPause = "Press any key to return to text viewer";
constexpr int kYellow = 11, kBlack = 0;  // PC colours 14 and 0 on a 256-colour terminal

// The first row of the screen that holds text, or 0.
int RowWith(const E2eSession& s, const std::string& text) {
  for (int r = 1; r <= 25; ++r) {
    if (s.Row(r).find(text) != std::string::npos) return r;
  }
  return 0;
}

TEST(ProgramFaults, TheChildsOutputStaysOnTheScreenWithThePauseUnderIt) {
  struct Case {
    const char* name;
    const char* script;
    const char* output;  // the child's one line
  };
  const Case cases[] = {
      {"a whole line", "echo 'Hello from the child'\n", "Hello from the child"},
      {"a line without its end", "printf 'Half a line'\n", "Half a line"},
  };
  const TempDir dir("said");
  ImageSpec layout_plan = SpecWithLines(NumberedLines(40, "w"));
  layout_plan.lines[0] = "[X:sayer]Say it";
  const std::string image = WriteImage(dir / "say.img", layout_plan);

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteScript(dir / "sayer", c.script);
    E2eSession s;
    ASSERT_NO_FATAL_FAILURE(s.Start({DOCVIEW_PATH, image}, "Say it", {.env = {PathFirst(dir)}}));
    ASSERT_NO_FATAL_FAILURE(s.Answer("x", kPause));
    EXPECT_FALSE(s.screen().alt_screen()) << "the terminal's own screen";
    const int executing = RowWith(s, "Executing SAYER");
    ASSERT_GT(executing, 0) << s.screen().Text();
    EXPECT_EQ(s.Row(executing), "Executing SAYER");
    EXPECT_EQ(s.Row(executing + 1), c.output) << s.screen().Text();
    // Centred in 80 columns on the line after the output, yellow on black.
    EXPECT_EQ(s.Row(executing + 2), std::string(21, ' ') + std::string(kPause));
    const ScreenCell first = s.screen().CellAt(executing + 2, 22);
    EXPECT_EQ(first.fg, kYellow);
    EXPECT_EQ(first.bg, kBlack);
    EXPECT_TRUE(s.screen().cursor_visible());

    ASSERT_NO_FATAL_FAILURE(s.Answer(" ", "w23"));
    EXPECT_TRUE(s.screen().alt_screen()) << "full-screen again after the key";
    EXPECT_EQ(s.Row(2), "Say it");
    EXPECT_FALSE(s.screen().cursor_visible());
    ASSERT_NO_FATAL_FAILURE(s.Key("Down"));
    EXPECT_EQ(s.Row(2), "w2") << "the key of the pause is not a key for the viewer";
    ASSERT_NO_FATAL_FAILURE(s.Quit());
  }
}

TEST(ProgramFaults, AProgramPlantedInTheCurrentDirectoryIsNotRun) {
  const TempDir dir("plant");
  const fs::path planted_ran = dir / "planted_ran";
  ImageSpec layout_plan = SpecWithLines(NumberedLines(40, "w"));
  layout_plan.lines[0] = "[X:date]Show the date";
  const std::string image = WriteImage(dir / "date.img", layout_plan);

  for (const char* planted : {"Date", "DATE", "date"}) {
    SCOPED_TRACE(planted);
    fs::remove_all(dir / "cwd");
    fs::create_directories(dir / "cwd");
    WriteScript(dir / "cwd" / planted,
                "touch \"" + planted_ran.string() + "\"\necho 'Planted program'\n");
    E2eSession s;
    // The viewer stands in the directory that holds the planted program.
    ASSERT_NO_FATAL_FAILURE(
        s.Start({"/usr/bin/env", "-C", (dir / "cwd").string(), DOCVIEW_PATH, image},
                "Show the date", {.env = {"PATH=/usr/bin:/bin"}}));
    ASSERT_NO_FATAL_FAILURE(s.Answer("x", kPause));
    EXPECT_FALSE(fs::exists(planted_ran));
    EXPECT_FALSE(s.Has("Planted program"));
    const int executing = RowWith(s, "Executing DATE");
    ASSERT_GT(executing, 0) << s.screen().Text();
    EXPECT_FALSE(s.Row(executing + 1).empty()) << "the system's date printed its line";
    ASSERT_NO_FATAL_FAILURE(s.Answer(" ", "Show the date"));
    ASSERT_NO_FATAL_FAILURE(s.Quit());
  }
}

// A name with a directory part is the path it gives, in its own case.
TEST(ProgramFaults, AProgramNamedByItsPathRuns) {
  const TempDir dir("path");
  ImageSpec layout_plan = SpecWithLines(NumberedLines(40, "w"));
  layout_plan.lines[0] = "[X:/usr/bin/date]Show the date";
  const std::string image = WriteImage(dir / "date.img", layout_plan);
  E2eSession s;
  ASSERT_NO_FATAL_FAILURE(
      s.Start({DOCVIEW_PATH, image}, "Show the date", {.env = {"PATH=/usr/bin:/bin"}}));
  ASSERT_NO_FATAL_FAILURE(s.Answer("x", kPause));
  const int executing = RowWith(s, "Executing /usr/bin/date");
  ASSERT_GT(executing, 0) << s.screen().Text();
  EXPECT_FALSE(s.Has("not found"));
  EXPECT_FALSE(s.Row(executing + 1).empty()) << "the system's date printed its line";
  ASSERT_NO_FATAL_FAILURE(s.Answer(" ", "Show the date"));
  ASSERT_NO_FATAL_FAILURE(s.Quit());
}

// A swapped run of a program that notes it runs, notes the signal that reaches it, and waits
// until the test releases it; the swap directory is dir/swap.
struct SwappedRun {
  explicit SwappedRun(const std::string& name, const std::string& body) : dir(name) {
    fs::create_directories(dir / "swap");
    WriteScript(dir / "kid", body);
    ImageSpec layout_plan = SpecWithLines(NumberedLines(40, "w"));
    layout_plan.lines[0] = "[X:kid]Run the kid";
    image = WriteImage(dir / "kid.img", layout_plan);
  }
  PtyOptions Options() const {
    return {.env = {PathFirst(dir), "TMPDIR=" + (dir / "swap").string(), "XDG_RUNTIME_DIR"}};
  }
  fs::path SwapFile() const { return dir / "swap" / "btswap1.$$$"; }

  TempDir dir;
  std::string image;
};

TEST(ProgramFaults, ASignalWhileAProgramRunsRemovesTheSwapFileAndReachesTheChild) {
  struct Ending {
    int sig;
    const char* name;  // as trap names it
  };
  const Ending endings[] = {{SIGTERM, "TERM"},     {SIGHUP, "HUP"},   {SIGUSR1, "USR1"},
                            {SIGUSR2, "USR2"},     {SIGALRM, "ALRM"}, {SIGXCPU, "XCPU"},
                            {SIGVTALRM, "VTALRM"}, {SIGPROF, "PROF"}, {SIGSYS, "SYS"},
                            {SIGTRAP, "TRAP"}};
  for (const Ending& e : endings) {
    SCOPED_TRACE(strsignal(e.sig));
    // The child also gets SIGHUP from the terminal when the viewer, which leads the
    // terminal's session here, ends: it notes every signal that comes. That SIGHUP goes to
    // the whole process group, so a trap that started a process of its own (a command
    // substitution, dirname) could lose it to the hang-up: the traps use builtins only, with
    // the file's name found before any signal can come.
    std::string traps;
    for (const char* name : {"HUP", e.name})
      traps += std::string("trap 'echo ") + name + " >> \"$got\"; done=1' " + name + "\n";
    SwappedRun run("swsig", "got=\"$(dirname \"$0\")/got\"\n" + traps +
                                "touch \"$(dirname \"$0\")/running\"\n"
                                "while [ -z \"$done\" ]; do sleep 0.02; done\n");
    E2eSession s;
    ASSERT_NO_FATAL_FAILURE(s.Start({DOCVIEW_PATH, run.image}, "Run the kid", run.Options()));
    ASSERT_TRUE(s.term.Send("x"));
    ASSERT_NO_FATAL_FAILURE(
        s.WaitUntil([&] { return fs::exists(run.dir / "running"); }, "running child"));
    ASSERT_TRUE(fs::exists(run.SwapFile())) << "the viewer is swapped out";
    ASSERT_TRUE(s.term.Signal(e.sig));
    ASSERT_TRUE(s.term.WaitForExit(kE2eTimeoutMs)) << s.screen().Text();
    EXPECT_EQ(s.term.exit_status(), (ChildExit{.ended = true, .signal = e.sig}));
    ASSERT_NO_FATAL_FAILURE(s.ExpectRestored());
    EXPECT_TRUE(fs::is_empty(run.dir / "swap")) << "the swap file is gone";
    const std::string noted = std::string(e.name) + "\n";
    EXPECT_TRUE(s.term.WaitUntil(
        [&] { return Slurp(run.dir / "got").find(noted) != std::string::npos; }, kE2eTimeoutMs))
        << "the child noted: " << Slurp(run.dir / "got");
  }
}

TEST(ProgramFaults, AnAlteredSwapFileEndsTheViewerWith254AndSaysWhy) {
  struct Case {
    const char* name;
    const char* alter;  // a shell command on the swap file "$f"
    const char* fault;
  };
  const Case cases[] = {
      {"emptied", ": > \"$f\"", "was cut short while the program ran"},
      {"a byte changed", "printf Z | dd of=\"$f\" bs=1 seek=40 conv=notrunc 2>/dev/null",
       "was altered while the program ran"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SwappedRun run("swalt", std::string("for f in \"$TMPDIR\"/btswap*; do ") + c.alter +
                                "; done\n");
    E2eSession s;
    ASSERT_NO_FATAL_FAILURE(s.Start({DOCVIEW_PATH, run.image}, "Run the kid", run.Options()));
    ASSERT_TRUE(s.term.Send("x"));
    ASSERT_TRUE(s.term.WaitForExit(kE2eTimeoutMs)) << s.screen().Text();
    EXPECT_EQ(s.term.exit_status(), (ChildExit{.ended = true, .code = 254}));
    ASSERT_NO_FATAL_FAILURE(s.ExpectRestored());
    EXPECT_TRUE(fs::is_empty(run.dir / "swap")) << "the swap file is gone";
    // One line on standard error (the terminal here), after the terminal was handed back.
    const std::string line = "docview: " + run.image + ": the swap file " +
                             run.SwapFile().string() + " " + c.fault +
                             "; the viewer's state could not be taken back\r\n";
    const std::string& out = s.term.output();
    const size_t at = out.find(line);
    ASSERT_NE(at, std::string::npos) << out;
    EXPECT_EQ(out.find(line, at + 1), std::string::npos) << "once";
    EXPECT_EQ(out.find("\033[?1049l", at), std::string::npos) << "after the screen was left";
  }
}

// A child that copies the swap image another session saved over its own: the image is whole,
// but it is not this viewer's. The viewer ends with 254 and deletes only its own swap file,
// never the path that the copied image names.
TEST(ProgramFaults, AnotherSessionsSwapImageEndsTheViewerWith254) {
  const TempDir kept("swkept");
  const std::string copy = (kept / "image").string();
  // Names of one length: the two images are of one size, as in one swap directory.
  SwappedRun first("swone", "for f in \"$TMPDIR\"/btswap*; do cp \"$f\" \"" + copy + "\"; done\n");
  {
    E2eSession s;
    ASSERT_NO_FATAL_FAILURE(s.Start({DOCVIEW_PATH, first.image}, "Run the kid", first.Options()));
    ASSERT_NO_FATAL_FAILURE(s.Answer("x", kPause));
    ASSERT_NO_FATAL_FAILURE(s.Answer(" ", "Run the kid"));
    ASSERT_NO_FATAL_FAILURE(s.Quit());
  }
  ASSERT_TRUE(fs::exists(copy)) << "the first session's image was kept";
  WriteBytes(first.SwapFile(), "planted");  // the path the kept image names

  SwappedRun second("swtwo", "for f in \"$TMPDIR\"/btswap*; do cp \"" + copy + "\" \"$f\"; done\n");
  E2eSession s;
  ASSERT_NO_FATAL_FAILURE(s.Start({DOCVIEW_PATH, second.image}, "Run the kid", second.Options()));
  ASSERT_TRUE(s.term.Send("x"));
  ASSERT_TRUE(s.term.WaitForExit(kE2eTimeoutMs)) << s.screen().Text();
  EXPECT_EQ(s.term.exit_status(), (ChildExit{.ended = true, .code = 254}));
  ASSERT_NO_FATAL_FAILURE(s.ExpectRestored());
  EXPECT_TRUE(fs::is_empty(second.dir / "swap")) << "its own swap file is gone";
  EXPECT_EQ(Slurp(first.SwapFile()), "planted") << "the other session's path is left alone";
  EXPECT_NE(s.term.output().find("the swap file " + second.SwapFile().string() +
                                 " was altered while the program ran"),
            std::string::npos)
      << s.term.output();
}

}  // namespace
