#include "launch/run_program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "launch/swapper.h"
#include "testing/launch_test_platform.h"
#include "tests/fixtures/viewer_fixture.h"

namespace {

namespace fs = std::filesystem;

constexpr Date kToday{2024, 5, 10};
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
    p.SetEnv("PATH", p.Path("bin") + ":" + p.Path("usr"));
    p.SetEnv("XDG_RUNTIME_DIR", run_dir);
    p.set_child_callback([this](const ChildRun&) {
      swapped.push_back(f.v.swap.InSwapFile || f.v.swap.InExpandedMemory);
    });
  }
  std::string SwapName(char number) {
    std::string name = "btswap1.$$$";
    name[6] = number;
    return name;
  }
  void Hold(char number, Date modified, Entry kind = Entry::kFile) {
    MakeEntry(run_dir + "/" + SwapName(number), kind);
    p.Stamp(SwapName(number), modified);
  }
  void Run(const std::string& name, bool no_swap = false) {
    RunProgram(f.v, name, "one  two", no_swap);
  }

  ViewerFixture f;
  LaunchTestPlatform& p;
  std::string run_dir;
  std::vector<bool> swapped;  // per child run: whether the viewer was swapped out
};

TEST(RunProgram, FindsTheProgram) {
  struct Case {
    const char* what;
    std::vector<std::string> files;  // under {root}
    std::string name;
    std::string path;  // the path run; "{root}/" stands for the root
  };
  const Case cases[] = {
      {"exact name, relative, unchanged", {"PROG", "bin/PROG"}, "PROG", "PROG"},
      {"along PATH, full path", {"usr/PROG"}, "PROG", "{root}/usr/PROG"},
      {"any case", {"bin/edit"}, "EDIT", "{root}/bin/edit"},
      {"current directory in any case, full path", {"prog", "bin/PROG"}, "PROG", "{root}/prog"},
      {".com along PATH before .exe here",
       {"prog.exe", "usr/prog.com"},
       "PROG",
       "{root}/usr/prog.com"},
      {".exe when there is no .com", {"usr/PROG.EXE"}, "PROG", "{root}/usr/PROG.EXE"},
      {"no retries for a name with a dot", {"bin/tool.sh.com"}, "TOOL.SH", "TOOL.SH"},
      {"nowhere: the name unchanged", {}, "PROG", "PROG"},
  };
  for (const Case& c : cases) {
    RunFixture r;
    for (const std::string& file : c.files) MakeEntry(r.p.Path(file), Entry::kFile);
    r.Run(c.name, true);
    ASSERT_EQ(r.p.child_runs().size(), 1u) << c.what;
    std::string path = c.path;
    if (path.starts_with("{root}")) path.replace(0, 6, r.p.root());
    EXPECT_EQ(r.p.child_runs()[0].path, path) << c.what;
    EXPECT_EQ(r.p.child_runs()[0].args, (std::vector<std::string>{"one", "two"})) << c.what;
  }
}

TEST(RunProgram, ResultCodes) {
  RunFixture r;
  r.p.set_child_result(2);  // nothing of that name when the run is tried
  r.Run("MISSING");
  EXPECT_EQ(r.f.v.launch.RunResult, 2);

  r.p.set_child_result(5);
  r.Run("MISSING");
  EXPECT_EQ(r.f.v.launch.RunResult, 5) << "the run attempt's own code replaces the 2";

  r.p.set_child_result(0);
  r.Run("");
  EXPECT_EQ(r.f.v.launch.RunResult, 2) << "an empty name";
  EXPECT_EQ(r.p.child_runs().size(), 2u) << "nothing run for an empty name";
}

TEST(RunProgram, SwappedWhenTheSwapFileCanBeMade) {
  RunFixture r;
  bool file_during_child = false;
  r.p.set_child_callback([&](const ChildRun&) {
    file_during_child = Exists(r.run_dir + "/btswap1.$$$");
    r.f.v.view.FirstLine = 2;  // the child's doing; the kept state comes back
  });
  r.f.v.view.FirstLine = 5;
  r.Run("PROG");
  EXPECT_TRUE(file_during_child);
  EXPECT_EQ(r.f.v.launch.SwapFilePath, r.run_dir + "/btswap1.$$$");
  EXPECT_FALSE(Exists(r.run_dir + "/btswap1.$$$")) << "released after the run";
  EXPECT_FALSE(r.f.v.swap.InSwapFile);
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
      r.p.UnsetEnv("XDG_RUNTIME_DIR");
      r.p.SetEnv("TMPDIR", r.p.Path(c.tmpdir));
    }
    r.Run("PROG", c.no_swap);
    EXPECT_EQ(r.swapped, std::vector<bool>{false}) << c.what;
    EXPECT_EQ(fs::exists(r.p.Path("missing")), false) << c.what;
    for (char n : c.held) {
      EXPECT_EQ(fs::file_size(r.run_dir + "/" + r.SwapName(n)), 1u) << c.what << " " << n;
    }
  }
}

TEST(RunProgram, TheSwapNumberIsChosenEvenWithoutSwapping) {
  RunFixture r;
  r.Hold('1', kToday);
  r.Hold('2', kStale);
  r.Run("PROG", true);
  EXPECT_FALSE(Exists(r.run_dir + "/btswap2.$$$")) << "the stale file is deleted";
  EXPECT_EQ(r.f.v.launch.SwapFilePath, r.run_dir + "/btswap2.$$$");

  fs::remove(r.run_dir + "/btswap1.$$$");
  r.Hold('2', kToday);
  r.Run("PROG");
  EXPECT_EQ(r.f.v.launch.SwapFilePath, r.run_dir + "/btswap3.$$$")
      << "the search starts from the number kept";
  EXPECT_EQ(r.swapped, (std::vector<bool>{false, true}));
}

TEST(RunProgram, ForeignEntriesAtSwapNamesAreSteppedOver) {
  RunFixture r;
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
  r.p.set_child_callback([&](const ChildRun&) { fs::resize_file(r.run_dir + "/btswap1.$$$", 10); });
  r.Run("PROG");
  EXPECT_EQ(r.f.v.exit_code, 254);
  EXPECT_FALSE(Exists(r.run_dir + "/btswap1.$$$"));
}

}  // namespace
