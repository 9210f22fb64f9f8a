/*
 * Runs the page's program menu and single program lines against a test platform that records child
 * runs, key reads and text shown outside the viewer's screen. Each test builds a fresh
 * MenuFixture, queues keys or installs callbacks, makes one call, then compares what was recorded
 * with the screen and launch state left behind. Callbacks matter because the bar, the prompt and
 * the failure messages are visible only while a key is awaited. Lines marked -P leave out the
 * pause after a successful run.
 */
#include "launch/program_menu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "launch/swapper.h"
#include "platform/pc_keys.h"
#include "screen/direct_write.h"
#include "testing/launch_test_platform.h"
#include "tests/fixtures/viewer_fixture.h"
#include "view/page.h"

namespace {

// Exactly 80 characters, so it can be compared with a whole screen row.
constexpr std::string_view kPrompt =
    " Select program to execute with arrow keys, Press Enter or X to execute, or Esc ";

// Messages are centred and rows are padded to the full width, so both ends are stripped before
// comparing.
std::string Trim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  while (!s.empty() && s.front() == ' ') s.erase(s.begin());
  return s;
}

// Lines 1..60 numbered, the given program lines put in place; a viewer on the first page.
struct MenuFixture {
  // The platform is owned by f, and p is only a typed reference to it. That is why f must be
  // declared, and so constructed, before p.
  explicit MenuFixture(std::vector<std::pair<int, std::string>> programs,
                       MemoryPlatformOptions options = {})
      : f(SpecWithLines(Lines(programs)), std::make_unique<LaunchTestPlatform>(options)),
        p(static_cast<LaunchTestPlatform&>(*f.platform)) {
    f.Start();
    InstallSwapper(f.v);
    p.SetEnv("XDG_RUNTIME_DIR", p.root());
    // The programs the lines name lie along PATH.
    std::filesystem::create_directory(p.Path("bin"));
    // Upper case, because a bare name in a program line is upper-cased before the search and so
    // matches these files exactly.
    for (const char* name : {"ONLY", "LATER", "FIRST", "SECOND", "PROG"}) {
      MakeEntry(p.Path("bin/") + name, Entry::kFile);
    }
    // Replaces PATH so that a bare name is not looked up among the programs installed on the
    // machine running the test.
    p.SetEnv("PATH", p.Path("bin"));
  }
  static std::vector<std::string> Lines(const std::vector<std::pair<int, std::string>>& programs) {
    std::vector<std::string> lines = NumberedLines(60);
    // Document lines count from 1, so n must lie in 1 to 60.
    for (const auto& [n, text] : programs) lines[n - 1] = text;
    return lines;
  }
  // The rows as they stand at each key read.
  void RecordScreens() {
    // The callback holds this, so the fixture must stay in place while keys are read. An empty
    // screens afterwards means that no key was asked for.
    p.set_key_callback([this] { screens.push_back(p.ScreenDump()); });
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const ChildRun& run : p.child_runs()) {
      names.push_back(std::filesystem::path(run.path).filename().string());
    }
    return names;
  }
  std::string Row(const std::string& screen, int row) {
    // A row takes 81 characters in the dump, 80 of them cells: row 1 starts at 0 and row 25 at 24
    // * 81 = 1944.
    return screen.substr(static_cast<size_t>(row - 1) * 81, 80);
  }

  ViewerFixture f;
  LaunchTestPlatform& p;
  std::vector<std::string> screens;
};

TEST(ProgramMenu, NoProgramLineOnThePageOnlyRedraws) {
  MenuFixture m({{25, "[X:later]beyond the page"}});
  // One scribble lies on the page and one on the top bar, to show that both are redrawn even when
  // nothing runs.
  PokeText(m.f.v.screen, 1, 5, 0x4F, "scribble");
  PokeText(m.f.v.screen, 1, 1, 0x4F, "scribble");
  ProgramMenu(m.f.v);
  EXPECT_TRUE(m.p.child_runs().empty());
  EXPECT_EQ(Trim(m.f.Row(5)), "Line 4");
  EXPECT_EQ(m.f.Row(1).find("scribble"), std::string::npos);
  EXPECT_EQ(m.p.idle_reads(), 0) << "no key read";
}

TEST(ProgramMenu, TheOnlyProgramLineRunsAtOnce) {
  MenuFixture m({{4, "[X -P:only]Only"}, {24, "[X -P:later]beyond the page"}});
  m.RecordScreens();
  ProgramMenu(m.f.v);
  EXPECT_EQ(m.Names(), std::vector<std::string>{"ONLY"});
  EXPECT_TRUE(m.screens.empty()) << "no key read, no bar";
  EXPECT_EQ(Trim(m.f.Row(5)), "Only");
}

TEST(ProgramMenu, TheBarChoosesAmongSeveral) {
  struct Case {
    const char* what;
    std::vector<BiosKey> keys;
    std::vector<std::string> run;
  };
  const BiosKey kUp = keys::Extended(keys::kUp), kDown = keys::Extended(keys::kDown);
  const BiosKey kLeft = keys::Extended(keys::kLeft), kRight = keys::Extended(keys::kRight);
  const BiosKey kEnter = keys::Plain(keys::kEnter), kEsc = keys::Plain(keys::kEsc);
  const Case cases[] = {
      {"the bar starts on the upper line", {kEnter}, {"FIRST"}},
      {"down", {kDown, kEnter}, {"SECOND"}},
      {"down from the lower wraps", {kDown, kDown, keys::Plain('X')}, {"FIRST"}},
      {"up from the upper wraps", {kUp, kEnter}, {"SECOND"}},
      {"right and left", {kRight, kRight, kLeft, keys::Plain('x')}, {"SECOND"}},
      {"other keys do nothing", {keys::Plain('a'), keys::Extended(keys::kPgDn), kEnter}, {"FIRST"}},
      {"Esc", {kDown, kEsc}, {}},
  };
  for (const Case& c : cases) {
    MenuFixture m({{2, "[X -P:first]First"}, {5, "[X -P:second]Second"}});
    for (const BiosKey& key : c.keys) m.p.Press(key);
    ProgramMenu(m.f.v);
    EXPECT_EQ(m.Names(), c.run) << c.what;
    // A key left in the queue would mean that the menu closed before it should.
    EXPECT_EQ(m.p.keys_queued(), 0u) << c.what;
  }
}

TEST(ProgramMenu, PromptAndBarColours) {
  struct Case {
    DisplayClass display;
    uint8_t prompt_attr, bar_attr;
  };
  // The high digit is the background and the low one the text: 0x4E is 14 on 4, 0x30 is 0 on 3 and
  // 0x70 is 0 on 7.
  const Case cases[] = {
      {DisplayClass::kVgaColour, 0x4E, 0x30},
      {DisplayClass::kMonochrome, 0x70, 0x70},
  };
  for (const Case& c : cases) {
    MenuFixture m({{2, "[X:first]First"}, {5, "[X:second]Second"}}, {.display = c.display});
    m.p.PressExtended(keys::kDown);
    m.p.Press("\x1b");
    std::vector<std::vector<Cell>> bar_rows;  // rows 25, 3 and 6 at each key read
    m.p.set_key_callback([&] {
      std::vector<Cell> cells;
      for (int row : {25, 3, 6}) {
        for (int col : {1, 20, 80}) cells.push_back(m.p.At(col, row));
      }
      bar_rows.push_back(cells);
      m.screens.push_back(m.p.ScreenDump());
    });
    ProgramMenu(m.f.v);
    ASSERT_EQ(m.screens.size(), 2u);
    EXPECT_EQ(m.Row(m.screens[0], 25), kPrompt);
    const uint8_t normal = m.f.v.screen.roles.NormalAttr;
    const uint8_t p = c.prompt_attr, b = c.bar_attr;
    EXPECT_EQ(bar_rows[0][0].attr, p);
    const uint8_t first_read[] = {p, p, p, b, b, b, normal, normal, normal};
    const uint8_t second_read[] = {p, p, p, normal, normal, normal, b, b, b};
    for (int i = 0; i < 9; ++i) {
      EXPECT_EQ(bar_rows[0][i].attr, first_read[i]) << i;
      EXPECT_EQ(bar_rows[1][i].attr, second_read[i]) << i;
    }
    EXPECT_EQ(bar_rows[0][3].ch, 'F') << "the characters stay";
    EXPECT_EQ(m.p.At(1, 6).attr, normal) << "redrawn without the bar";
    EXPECT_NE(m.f.Row(25), kPrompt);
  }
}

TEST(RunProgramLine, ExecutesWithTheParametersAndWaitsForAKey) {
  MenuFixture m({});
  // The file is lower case while the line's name becomes EDIT, so only the search that ignores
  // case finds it. The child gets the path as spelled on disk; the message shows the upper-cased
  // name.
  MakeEntry(m.p.Path("bin/edit"), Entry::kFile);
  std::string first_row;
  m.p.set_child_callback([&](const ChildRun&) { first_row = m.p.RowText(1); });
  std::vector<int> enters_at_key;
  // Notes how often the viewer's screen had been entered at each key read. A pause after the
  // return would record 1 instead of 0.
  m.p.set_key_callback([&] { enters_at_key.push_back(m.p.enter_count()); });
  RunProgramLine(m.f.v, "[X:edit notes.txt]Edit the notes");
  ASSERT_EQ(m.p.child_runs().size(), 1u);
  EXPECT_EQ(m.p.child_runs()[0].path, m.p.Path("bin/edit"));
  EXPECT_EQ(m.p.child_runs()[0].args, std::vector<std::string>{"notes.txt"});
  EXPECT_EQ(m.p.outside_lines(), std::vector<std::string>{"Executing EDIT"});
  EXPECT_EQ(Trim(first_row), "Executing EDIT");
  EXPECT_EQ(m.p.leave_count(), 1);
  EXPECT_EQ(m.p.enter_count(), 1);
  // The pause stands on the terminal's own screen, yellow on black, before the viewer's
  // screen is taken again.
  const std::vector<std::pair<std::string, uint8_t>> pause = {
      {"Press any key to return to text viewer", 0x0E}};
  EXPECT_EQ(m.p.pauses(), pause);
  EXPECT_EQ(enters_at_key, std::vector<int>{0}) << "one key, read outside the screen";
  EXPECT_EQ(m.f.v.launch.RunResult, 0);
  EXPECT_EQ(m.f.v.launch.NoPause, false);
}

TEST(RunProgramLine, NoPauseReturnsAtOnce) {
  MenuFixture m({});
  m.RecordScreens();
  RunProgramLine(m.f.v, "[X -p:prog]caption");
  EXPECT_EQ(m.p.child_runs().size(), 1u);
  EXPECT_TRUE(m.screens.empty());
  EXPECT_TRUE(m.p.pauses().empty());
  EXPECT_TRUE(m.f.v.launch.NoPause);
}

TEST(RunProgramLine, FailureScreens) {
  struct Case {
    const char* line;
    int result;
    std::vector<std::string> rows;  // rows 10 on, trimmed
  };
  const Case cases[] = {
      {"[X:prog]", 2, {"PROG not found.  Press any key."}},
      {"[X: prog]", 2, {"not found.  Press any key."}},
      {"[X:prog]",
       8,
       {"Not enough memory to run program.", "Consider increasing the availability of",
        "either EMS memory or disk space on current drive.", "Press any key."}},
      {"[X:prog]", 5, {"Cannot execute PROG   Press any key."}},
      {"[X -P:prog]", 11, {"Cannot execute PROG   Press any key."}},  // shown despite -P
  };
  for (const Case& c : cases) {
    MenuFixture m({});
    m.p.set_child_result(c.result);
    std::vector<Cell> message_cells;
    m.p.set_key_callback([&] {
      m.screens.push_back(m.p.ScreenDump());
      message_cells.push_back(m.p.At(40, 10));
      message_cells.push_back(m.p.At(1, 1));
    });
    RunProgramLine(m.f.v, c.line);
    ASSERT_EQ(m.screens.size(), 1u) << c.line;
    for (int row = 1; row <= 25; ++row) {
      // Wraps to a huge value for rows above 10, which is harmless because row >= 10 is tested
      // before i is used.
      const size_t i = static_cast<size_t>(row - 10);
      const std::string want = row >= 10 && i < c.rows.size() ? c.rows[i] : "";
      EXPECT_EQ(Trim(m.Row(m.screens[0], row)), want) << c.line << " row " << row;
    }
    EXPECT_EQ(message_cells[0].attr, 0x0E) << c.line;
    EXPECT_EQ(message_cells[1], (Cell{' ', 0x07})) << c.line;
    EXPECT_EQ(m.f.v.launch.RunResult, c.result) << c.line;
    EXPECT_TRUE(m.p.pauses().empty()) << "no pause after a failed run: " << c.line;
  }
}

TEST(RunProgramLine, AMachineWithoutProgramsSaysSoInFullScreen) {
  MenuFixture m({});
  // This is checked before the screen is handed back, so the message appears without a switch to
  // the terminal's own screen.
  m.p.set_runs_programs(false);
  m.RecordScreens();
  RunProgramLine(m.f.v, "[X:prog]");
  ASSERT_EQ(m.screens.size(), 1u);
  EXPECT_EQ(Trim(m.Row(m.screens[0], 10)), "PROG cannot run in a web page.  Press any key.");
  EXPECT_TRUE(m.p.child_runs().empty());
  EXPECT_TRUE(m.p.outside_lines().empty()) << "the screen is never left";
}

TEST(RunProgramLine, TheViewerTakesTheTerminalsRowsAgain) {
  struct Case {
    int rows, rows_after_child;  // 0: unchanged
    int expected;
  };
  const Case cases[] = {{50, 0, 50}, {25, 0, 25}, {50, 30, 30}};
  for (const Case& c : cases) {
    MenuFixture m({{3, "[X -P:prog]Run"}}, {.rows = c.rows});
    m.p.set_child_callback([&](const ChildRun&) {
      if (c.rows_after_child != 0) m.p.Resize(c.rows_after_child);
    });
    ProgramMenu(m.f.v);
    EXPECT_EQ(m.f.v.rows(), c.expected) << c.rows;
    EXPECT_EQ(m.f.v.screen.display.ScreenRows, m.p.TextRows()) << c.rows;
    EXPECT_EQ(Trim(m.f.Row(4)), "Run") << c.rows;
    EXPECT_EQ(Trim(m.f.Row(c.expected - 1)), "Line " + std::to_string(c.expected - 2)) << c.rows;
  }
}

TEST(RunProgramLine, ALostStateEndsTheProgramWithoutTakingTheScreen) {
  // Has neither -S, which would bypass the swap file, nor -P, which would hide a pause shown by
  // mistake.
  MenuFixture m({{3, "[X:prog]Run"}});
  // Cutting the file to nothing while the child runs makes the state impossible to take back. The
  // run then returns before the pause and before entering the screen, and the menu skips its
  // redraw.
  m.p.set_child_callback(
      [&](const ChildRun&) { std::filesystem::resize_file(m.p.Path("btswap1.$$$"), 0); });
  m.RecordScreens();
  ProgramMenu(m.f.v);
  EXPECT_EQ(m.f.v.exit_code, 254);
  EXPECT_EQ(m.f.v.swap.LostState,
            "the swap file " + m.p.Path("btswap1.$$$") + " was cut short while the program ran");
  EXPECT_EQ(m.p.enter_count(), 0);
  EXPECT_TRUE(m.screens.empty());
}

}  // namespace
