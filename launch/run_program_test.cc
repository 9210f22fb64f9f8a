/*
 * Drives RunProgram against a test platform that records each child run and returns a result the
 * test sets, with real files and directories under its root. RunFixture starts a viewer, lays out
 * the PATH and swap directories and notes, while a child runs, whether the viewer is swapped out.
 * The tests cover how a name is looked up, which arguments and result codes come through, when a
 * plain run replaces a swapped one, and which swap number is chosen. What holds only during the
 * child is captured in a child callback, since the swap file is gone once RunProgram returns.
 */
#include "launch/run_program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "launch/swapper.h"
#include "platform/path_rules.h"
#include "testing/launch_test_platform.h"
#include "tests/fixtures/viewer_fixture.h"

namespace {

namespace fs = std::filesystem;

constexpr Date kToday{2024, 5, 10};
// Stale for IsStaleSwapFile, as day 1 is less than 10 - 1 = 9. A file dated kToday is not, as 10
// is not less than 9.
constexpr Date kStale{2024, 5, 1};

// A started viewer with the swapper installed, PATH = {root}/bin:{root}/usr and the swap
// directory {root}/run.
struct RunFixture {
  explicit RunFixture(MemoryPlatformOptions options = {.today = kToday})
      : f(SpecWithLines(NumberedLines(30)), std::make_unique<LaunchTestPlatform>(options)),
        p(static_cast<LaunchTestPlatform&>(*f.platform)),
        run_dir(p.Path("run")) {
    f.Start();
    InstallSwapper(f.v);
    for (const char* dir : {"bin", "usr", "run"}) fs::create_directory(p.Path(dir));
    MakeEntry(p.Path("usr/PROG"), Entry::kFile);
    p.SetEnv("PATH", p.Path("bin") + ":" + p.Path("usr"));
    p.SetEnv("XDG_RUNTIME_DIR", run_dir);
    // The callback keeps this, so a RunFixture must stay where it was built and not be copied or
    // moved.
    p.set_child_callback([this](const ChildRun&) {
      // Read while the child runs, because InSwapFile is false again after the run.
      swapped.push_back(f.v.swap.InSwapFile || f.v.swap.InExpandedMemory);
    });
  }
  std::string SwapName(char number) {
    std::string name = "btswap1.$$$";
    // Index 6 is the digit: SwapName('3') gives "btswap3.$$$".
    name[6] = number;
    return name;
  }
  // A file made here is one byte long, too short for an owner record, so SwapFileOwner gives 0 and
  // the date alone decides whether the number counts as held.
  void Hold(char number, Date modified, Entry kind = Entry::kFile) {
    MakeEntry(run_dir + "/" + SwapName(number), kind);
    p.Stamp(SwapName(number), modified);
  }
  void Run(const std::string& name, bool no_swap = false) {
    // Two blanks between the words: the child must still get exactly two arguments.
    RunProgram(f.v, name, "one  two", no_swap);
  }

  // p refers into f and run_dir is made through p, so these three must stay declared in this
  // order, which is the order they are initialised in.
  ViewerFixture f;
  LaunchTestPlatform& p;
  std::string run_dir;
  std::vector<bool> swapped;  // per child run: whether the viewer was swapped out
};

TEST(RunProgram, FindsTheProgram) {
  struct Case {
    const char* what;
    std::vector<std::string> files;  // under {root}, beside usr/PROG
    std::string name;
    std::string run;  // the path run, "" for none; "{root}" stands for the root
    std::string path_env = "{root}/bin:{root}/usr";
    std::string own_dir = "";  // the viewer's executable's directory
  };
  const Case cases[] = {
      {"along PATH, full path", {}, "PROG", "{root}/usr/PROG"},
      {"the viewer's own directory first",
       {"own/PROG", "bin/PROG"},
       "PROG",
       "{root}/own/PROG",
       "{root}/bin:{root}/usr",
       "{root}/own"},
      {"any case", {"bin/edit"}, "EDIT", "{root}/bin/edit"},
      {"not from the current directory", {"DATE", "date"}, "DATE", ""},
      {"the current directory as an empty PATH element",
       {"prog"},
       "PROG",
       "{root}/prog",
       "{root}/bin::{root}/usr"},
      {"the current directory as . on PATH", {"TOOL"}, "TOOL", "{root}/TOOL", "."},
      {"a relative PATH element, full path", {"bin/TOOL"}, "TOOL", "{root}/bin/TOOL", "bin"},
      // The .com and .exe tries are the Windows console's; a POSIX system runs no such file.
      {".com along PATH before .exe",
       {"bin/tool.exe", "usr/tool.com"},
       "TOOL",
       kTriesProgramSuffixes ? "{root}/usr/tool.com" : ""},
      {".exe when there is no .com",
       {"usr/TOOL.EXE"},
       "TOOL",
       kTriesProgramSuffixes ? "{root}/usr/TOOL.EXE" : ""},
      {"a path as it stands", {"sub/TOOL"}, "sub/TOOL", "sub/TOOL"},
      {"a path in any case, full path", {"sub/tool"}, "sub/TOOL", "{root}/sub/tool"},
      {"a path found nowhere is tried as it stands", {}, "/none/TOOL", "/none/TOOL"},
      {"no retries for a name with a dot", {"bin/tool.sh.com"}, "TOOL.SH", ""},
      {"nowhere: nothing run", {}, "TOOL", ""},
  };
  for (const Case& c : cases) {
    RunFixture r;
    const auto with_root = [&r](std::string text) {
      // Searches from the start again after each replacement until no "{root}", 6 characters long,
      // is left; a path list can hold it more than once.
      for (size_t at; (at = text.find("{root}")) != std::string::npos;) {
        text.replace(at, 6, r.p.root());
      }
      return text;
    };
    for (const std::string& file : c.files) {
      fs::create_directories(fs::path(r.p.Path(file)).parent_path());
      MakeEntry(r.p.Path(file), Entry::kFile);
    }
    r.p.SetEnv("PATH", with_root(c.path_env));
    r.p.set_executable_directory(with_root(c.own_dir));
    r.Run(c.name, true);
    if (c.run.empty()) {
      EXPECT_TRUE(r.p.child_runs().empty()) << c.what;
      // The 2 is the lookup's own code, as no child ran to give one.
      EXPECT_EQ(r.f.v.launch.RunResult, 2) << c.what;
      continue;
    }
    // Ends the test when nothing ran, since the next lines index the first run.
    ASSERT_EQ(r.p.child_runs().size(), 1u) << c.what;
    EXPECT_EQ(r.p.child_runs()[0].path, with_root(c.run)) << c.what;
    EXPECT_EQ(r.p.child_runs()[0].args, (std::vector<std::string>{"one", "two"})) << c.what;
  }
}

// The child gets characters above 127 as the screen shows them where text is UTF-8, swapped
// out or not; as stored otherwise.
TEST(RunProgram, ParametersReachTheChildInTheHostsEncoding) {
  for (const bool utf8 : {true, false}) {
    for (const bool no_swap : {true, false}) {
      RunFixture r;
      r.p.set_text_conventions(TextConventions{.line_end = "\n", .utf8 = utf8});
      RunProgram(r.f.v, r.p.Path("usr/PROG"), "\x81n\x8B  -x", no_swap);
      ASSERT_EQ(r.p.child_runs().size(), 1u);
      // With utf8 each of the two bytes above 127 becomes two bytes and the n stays one, so 3
      // bytes turn into 5; without it they pass unchanged.
      const std::string first = utf8 ? "\xC3\xBCn\xC3\xAF" : "\x81n\x8B";
      EXPECT_EQ(r.p.child_runs()[0].args, (std::vector<std::string>{first, "-x"}))
          << "utf8 " << utf8 << ", no_swap " << no_swap;
    }
  }
}

TEST(RunProgram, WithoutPathTheSystemsDirectoriesAreSearched) {
  RunFixture r;
  // Lies in the current directory, so this would be the path run if that directory were searched
  // when PATH is unset.
  MakeEntry(r.p.Path("SH"), Entry::kFile);
  r.p.UnsetEnv("PATH");
  r.Run("SH", true);
  ASSERT_EQ(r.p.child_runs().size(), 1u);
  const std::string& run = r.p.child_runs()[0].path;
  // Which of the two directories is found to hold sh differs between systems.
  EXPECT_TRUE(run == "/usr/bin/sh" || run == "/bin/sh") << run << ", not the current directory's";
}

TEST(RunProgram, ResultCodes) {
  RunFixture r;
  r.Run("MISSING");
  EXPECT_EQ(r.f.v.launch.RunResult, 2);
  EXPECT_TRUE(r.p.child_runs().empty());

  r.p.set_child_result(5);
  // A name with a "/" is tried even when no such file exists, so a child run is recorded here and
  // its 5 becomes the result.
  r.Run("/none/MISSING");
  EXPECT_EQ(r.f.v.launch.RunResult, 5) << "the run attempt's own code replaces the 2";

  // With the child's result set to 0 and the last RunResult at 5, a 2 can only come from the
  // lookup.
  r.p.set_child_result(0);
  r.Run("");
  EXPECT_EQ(r.f.v.launch.RunResult, 2) << "an empty name";
  EXPECT_EQ(r.p.child_runs().size(), 1u) << "nothing run for an empty name";
}

TEST(RunProgram, SwappedWhenTheSwapFileCanBeMade) {
  RunFixture r;
  bool file_during_child = false;
  std::string deleted_on_signal;
  // Gathers what holds only while the child runs: the swap file exists and is registered for
  // deletion on an abnormal end.
  r.p.set_child_callback([&](const ChildRun&) {
    file_during_child = Exists(r.run_dir + "/btswap1.$$$");
    deleted_on_signal = r.p.abnormal_end_file();
    r.f.v.view.FirstLine = 2;  // the child's doing; the kept state comes back
  });
  r.f.v.view.FirstLine = 5;
  r.Run("PROG");
  EXPECT_TRUE(file_during_child);
  EXPECT_EQ(r.f.v.launch.SwapFilePath, r.run_dir + "/btswap1.$$$");
  EXPECT_FALSE(Exists(r.run_dir + "/btswap1.$$$")) << "released after the run";
  EXPECT_EQ(deleted_on_signal, r.run_dir + "/btswap1.$$$") << "while the child runs";
  EXPECT_EQ(r.p.abnormal_end_file(), "") << "after the release";
  EXPECT_FALSE(r.f.v.swap.InSwapFile);
  // The 5 was saved before the child ran and is put back over the callback's 2.
  EXPECT_EQ(r.f.v.view.FirstLine, 5);
  EXPECT_EQ(r.f.v.launch.RunResult, 0);
}

TEST(RunProgram, PlainRuns) {
  struct Case {
    const char* what;
    bool no_swap;
    std::vector<char> held;  // current swap files
    bool hooks = true;
    const char* tmpdir = nullptr;  // also clears XDG_RUNTIME_DIR
  };
  const Case cases[] = {
      {"-S given", true, {}},
      {"all nine numbers held", false, {'1', '2', '3', '4', '5', '6', '7', '8', '9'}},
      {"swap directory cannot be written", false, {}, true, "missing"},
      {"no swapper installed", false, {}, false},
  };
  for (const Case& c : cases) {
    RunFixture r;
    for (char n : c.held) r.Hold(n, kToday);
    if (!c.hooks) r.f.v.swap_hooks = {};
    if (c.tmpdir != nullptr) {
      // SwapDirectory prefers a usable runtime directory, so that variable must go before TMPDIR
      // counts. TMPDIR is taken without a check that it can be written, so the failure comes only
      // when the swap file is to be made.
      r.p.UnsetEnv("XDG_RUNTIME_DIR");
      r.p.SetEnv("TMPDIR", r.p.Path(c.tmpdir));
    }
    r.Run("PROG", c.no_swap);
    // One entry, false: the program ran exactly once, with the viewer in memory. A swap that
    // cannot be made must not lead to a second run.
    EXPECT_EQ(r.swapped, std::vector<bool>{false}) << c.what;
    EXPECT_EQ(fs::exists(r.p.Path("missing")), false) << c.what;
    for (char n : c.held) {
      // Still one byte, so a held file was neither deleted nor written over.
      EXPECT_EQ(fs::file_size(r.run_dir + "/" + r.SwapName(n)), 1u) << c.what << " " << n;
    }
  }
}

TEST(RunProgram, TheSwapNumberIsChosenEvenWithoutSwapping) {
  RunFixture r;
  // Number 1 is in use by its date and number 2 is stale, so the search deletes 2 and settles on
  // it, though no_swap is given.
  r.Hold('1', kToday);
  r.Hold('2', kStale);
  r.Run("PROG", true);
  EXPECT_FALSE(Exists(r.run_dir + "/btswap2.$$$")) << "the stale file is deleted";
  EXPECT_EQ(r.f.v.launch.SwapFilePath, r.run_dir + "/btswap2.$$$");

  // Number 1 is free now and 2 is held: a search from 1 would pick 1, while one from the kept 2
  // goes on to 3.
  fs::remove(r.run_dir + "/btswap1.$$$");
  r.Hold('2', kToday);
  r.Run("PROG");
  EXPECT_EQ(r.f.v.launch.SwapFilePath, r.run_dir + "/btswap3.$$$")
      << "the search starts from the number kept";
  EXPECT_EQ(r.swapped, (std::vector<bool>{false, true}));
}

TEST(RunProgram, ForeignEntriesAtSwapNamesAreSteppedOver) {
  RunFixture r;
  // Both entries carry a stale date, so it is their kind that keeps them: ChooseSwapName deletes
  // regular files only.
  r.Hold('1', kStale, Entry::kSymlink);
  r.Hold('2', kStale, Entry::kDirectory);
  r.Run("PROG");
  EXPECT_TRUE(fs::is_symlink(r.run_dir + "/btswap1.$$$"));
  EXPECT_EQ(fs::file_size(r.run_dir + "/btswap1.$$$.target"), 1u) << "the link is not followed";
  EXPECT_TRUE(fs::is_directory(r.run_dir + "/btswap2.$$$"));
  EXPECT_EQ(r.f.v.launch.SwapFilePath, r.run_dir + "/btswap3.$$$");
  EXPECT_EQ(r.swapped, std::vector<bool>{true});
}

TEST(RunProgram, ALostSwapFileEndsTheProgramWithTheFileReleased) {
  RunFixture r;
  // 10 bytes are fewer than the 12 of an image's frame, so no state can be read back.
  r.p.set_child_callback([&](const ChildRun&) { fs::resize_file(r.run_dir + "/btswap1.$$$", 10); });
  r.Run("PROG");
  // Without its state the viewer cannot go on: the loss shows as exit code 254 with the reason in
  // LostState, and the swap file is removed all the same.
  EXPECT_EQ(r.f.v.exit_code, 254);
  EXPECT_EQ(r.f.v.swap.LostState,
            "the swap file " + r.run_dir + "/btswap1.$$$ was cut short while the program ran");
  EXPECT_FALSE(Exists(r.run_dir + "/btswap1.$$$"));
}

}  // namespace
