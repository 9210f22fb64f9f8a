#include "launch/swap_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "launch/test_platform.h"

namespace {

TEST(IsStaleSwapFile, DayAndMonthRules) {
  struct Case {
    const char* what;
    Date modified, today;
    bool stale;
  };
  const Case cases[] = {
      {"today", {2024, 5, 10}, {2024, 5, 10}, false},
      {"yesterday", {2024, 5, 9}, {2024, 5, 10}, false},
      {"two days ago", {2024, 5, 8}, {2024, 5, 10}, true},
      {"day two below in a later month", {2024, 9, 8}, {2024, 5, 10}, true},
      {"10th: the 25th of the month before", {2024, 4, 25}, {2024, 5, 10}, false},
      {"10th: two months before", {2024, 3, 25}, {2024, 5, 10}, true},
      {"1st: the day test never holds", {2024, 4, 1}, {2024, 5, 1}, false},
      {"1st: two months before", {2024, 3, 30}, {2024, 5, 1}, true},
      {"January: the month test never holds", {2023, 11, 25}, {2024, 1, 10}, false},
      {"January: the day test still holds", {2023, 11, 5}, {2024, 1, 10}, true},
      {"the year is not compared", {2019, 5, 10}, {2024, 5, 10}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsStaleSwapFile(c.modified, c.today), c.stale) << c.what;
}

TEST(SwapDirectory, RuntimeDirectoryThenTmpdirThenTmp) {
  LaunchTestPlatform p;
  const std::string run = p.Path("run"), tmp = p.Path("tmp");
  std::filesystem::create_directory(run);
  EXPECT_EQ(SwapDirectory(p), "/tmp");
  p.SetEnv("TMPDIR", tmp);
  EXPECT_EQ(SwapDirectory(p), tmp) << "TMPDIR is taken as it stands";
  p.SetEnv("XDG_RUNTIME_DIR", p.Path("missing"));
  EXPECT_EQ(SwapDirectory(p), tmp) << "a runtime directory that cannot be written";
  p.SetEnv("XDG_RUNTIME_DIR", run);
  EXPECT_EQ(SwapDirectory(p), run);
  p.SetEnv("TMPDIR", "");
  p.UnsetEnv("XDG_RUNTIME_DIR");
  EXPECT_EQ(SwapDirectory(p), "/tmp");
}

struct Held {
  char number;
  Date modified;
  Entry kind = Entry::kFile;
};

TEST(ChooseSwapName, TakesTheFirstFreeOrStaleNumber) {
  constexpr Date kToday{2024, 5, 10};
  constexpr Date kCurrent = kToday, kStale{2024, 5, 1};
  struct Case {
    const char* what;
    char start;
    std::vector<Held> held;
    char number;
    bool free;
    std::vector<char> deleted;
  };
  const Case cases[] = {
      {"none held", '1', {}, '1', true, {}},
      {"1 current", '1', {{'1', kCurrent}}, '2', true, {}},
      {"1 stale", '1', {{'1', kStale}}, '1', true, {'1'}},
      {"kept number is the start", '3', {}, '3', true, {}},
      {"numbers below the start are not looked at", '3', {{'3', kCurrent}}, '4', true, {}},
      {"1 to 8 current",
       '1',
       {{'1', kCurrent}, {'2', kCurrent}, {'3', kCurrent}, {'4', kCurrent}, {'5', kCurrent},
        {'6', kCurrent}, {'7', kCurrent}, {'8', kCurrent}},
       '9',
       true,
       {}},
      {"all nine current",
       '1',
       {{'1', kCurrent}, {'2', kCurrent}, {'3', kCurrent}, {'4', kCurrent}, {'5', kCurrent},
        {'6', kCurrent}, {'7', kCurrent}, {'8', kCurrent}, {'9', kCurrent}},
       '9',
       false,
       {}},
      {"start at 9, 9 current", '9', {{'9', kCurrent}}, '9', false, {}},
      {"start at 9, 9 stale", '9', {{'9', kStale}}, '9', true, {'9'}},
      {"stale link", '1', {{'1', kStale, Entry::kSymlink}}, '2', true, {}},
      {"stale directory", '1', {{'1', kStale, Entry::kDirectory}}, '2', true, {}},
      {"not a number", '?', {}, '1', true, {}},
  };
  for (const Case& c : cases) {
    LaunchTestPlatform p({.today = kToday});
    std::string base = "btswap1.$$$";
    base[6] = c.start;
    for (const Held& h : c.held) {
      std::string name = "btswap1.$$$";
      name[6] = h.number;
      MakeEntry(p.Path(name), h.kind);
      p.Stamp(name, h.modified);
    }
    EXPECT_EQ(ChooseSwapName(p, p.root(), base), c.free) << c.what;
    EXPECT_EQ(base[6], c.number) << c.what;
    for (const Held& h : c.held) {
      std::string name = "btswap1.$$$";
      name[6] = h.number;
      const bool deleted = std::count(c.deleted.begin(), c.deleted.end(), h.number) > 0;
      EXPECT_EQ(Exists(p.Path(name)), !deleted) << c.what << ": " << name;
    }
  }
}

}  // namespace
