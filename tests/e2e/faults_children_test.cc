// Program lines whose children misbehave: killed by a signal, leaving the terminal in raw
// mode, the terminal resized or interrupted while they run. The viewer takes the terminal
// back, draws its page at the terminal's size and goes on.
#include <filesystem>
#include <string>

#include "tests/harness/e2e_files.h"
#include "tests/harness/e2e_session.h"

namespace {

namespace fs = std::filesystem;

struct ChildCase {
  const char* name;
  std::string script;  // after a line that notes the child runs
  // Done while the child runs; the child is released afterwards.
  void (*during)(E2eSession&) = nullptr;
  int rows = 25;  // the terminal's rows after the run
};

void ResizeTo30By100(E2eSession& s) { s.term.Resize(30, 100); }
void TypeCtrlC(E2eSession& s) { ASSERT_TRUE(s.term.Send("\x03")); }

TEST(ChildFaults, TheViewerComesBackWhateverTheChildDid) {
  const TempDir dir("kids");
  const std::string release =
      "while [ ! -e \"" + (dir / "release").string() + "\" ]; do sleep 0.02; done\n";
  const ChildCase cases[] = {
      {"killed by SIGKILL", "kill -KILL $$\n"},
      {"left the terminal raw", "stty raw -echo\n"},
      {"the terminal resized meanwhile", release, ResizeTo30By100, 30},
      // The user's modes are back while the child runs, so Ctrl-C is SIGINT for the whole
      // foreground group: it ends the child and the viewer ignores it.
      {"interrupted from the keyboard", release, TypeCtrlC},
  };
  ImageSpec layout_plan = SpecWithLines(NumberedLines(60, "w"));
  layout_plan.lines[0] = "[X:kid]Run it";
  const std::string image = WriteImage(dir / "kids.img", layout_plan);

  for (const ChildCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(dir / "running");
    fs::remove(dir / "release");
    WriteScript(dir / "kid", "touch \"" + (dir / "running").string() + "\"\n" + c.script);
    E2eSession s;
    ASSERT_NO_FATAL_FAILURE(s.Start({DOCVIEW_PATH, image}, "Run it", {.env = {PathFirst(dir)}}));
    ASSERT_TRUE(s.term.Send("x"));
    ASSERT_NO_FATAL_FAILURE(
        s.WaitUntil([&] { return fs::exists(dir / "running"); }, "running child"));
    if (c.during != nullptr) {
      ASSERT_TRUE(s.term.WaitQuiet(50, kE2eTimeoutMs));
      ASSERT_NO_FATAL_FAILURE(c.during(s));
      ASSERT_TRUE(s.term.WaitQuiet(50, kE2eTimeoutMs));
    }
    WriteBytes(dir / "release", "");
    ASSERT_NO_FATAL_FAILURE(s.WaitForScreen("Press any key to return to text viewer"));
    EXPECT_FALSE(s.screen().alt_screen()) << "the pause is on the terminal's own screen";
    ASSERT_NO_FATAL_FAILURE(s.Answer(" ", "w" + std::to_string(c.rows - 2)));
    // The whole page at the terminal's size: the bars on the first and the last row.
    EXPECT_NE(s.Row(1).find("<H>elp, <I>nfo"), std::string::npos) << s.screen().Text();
    EXPECT_EQ(s.Row(2), "Run it");
    EXPECT_EQ(s.Row(c.rows - 1), "w" + std::to_string(c.rows - 2));
    EXPECT_NE(s.Row(c.rows).find("L:   " + std::to_string(c.rows - 2)), std::string::npos)
        << s.Row(c.rows);
    EXPECT_FALSE(s.screen().cursor_visible());
    ASSERT_NO_FATAL_FAILURE(s.Key("Down"));
    EXPECT_EQ(s.Row(2), "w2") << "keys work";
    ASSERT_NO_FATAL_FAILURE(s.Quit());
  }
}

}  // namespace
