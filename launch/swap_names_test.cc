/*
 * Checks how a run picks the directory and number of its swap file, and when it may delete a file
 * that already holds a number. Both number search tables make entries under the test platform's
 * root, stamp their dates, run the search once, then compare the name reached and the entries
 * left. The two grounds for deletion are kept apart: the first table varies the dates, the second
 * keeps every file current and varies only its content.
 */
#include "launch/swap_names.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "testing/launch_test_platform.h"

namespace {

TEST(IsStaleSwapFile, DayAndMonthRules) {
  struct Case {
    const char* what;
    Date modified, today;
    bool stale;
  };
  // On 10 May a file is stale when its day is below 9 or its month below 4; either is enough. So
  // 25 April meets neither and is kept, while 25 March is stale by its month. On the 1st the day
  // limit falls to 0, and in January the month limit does, and no date lies below that.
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
  // The test never creates this directory: unlike the runtime directory, TMPDIR need not be
  // writable to be chosen.
  p.SetEnv("TMPDIR", tmp);
  EXPECT_EQ(SwapDirectory(p), tmp) << "TMPDIR is taken as it stands";
  p.SetEnv("XDG_RUNTIME_DIR", p.Path("missing"));
  EXPECT_EQ(SwapDirectory(p), tmp) << "a runtime directory that cannot be written";
  p.SetEnv("XDG_RUNTIME_DIR", run);
  EXPECT_EQ(SwapDirectory(p), run);
  // An empty TMPDIR counts as not set, so the choice falls through to /tmp.
  p.SetEnv("TMPDIR", "");
  p.UnsetEnv("XDG_RUNTIME_DIR");
  EXPECT_EQ(SwapDirectory(p), "/tmp");
}

TEST(ChooseSwapName, TakesTheFirstFreeOrStaleNumber) {
  constexpr Date kToday{2024, 5, 10};
  constexpr Date kCurrent = kToday, kStale{2024, 5, 1};
  struct Case {
    const char* what;
    char start;
    std::string current, stale;  // the numbers held by current and by stale entries
    char number;
    bool free;
    std::string deleted;
    Entry stale_kind = Entry::kFile;
  };
  // With start 3, number 3 current and 1 stale, the search steps over 3 and takes 4; the stale 1
  // stays on disk because the search never goes back. When it fails, the name is left at 9. A
  // stale link or directory is stepped over, since only a file may be deleted.
  const Case cases[] = {
      {"none held", '1', "", "", '1', true, ""},
      {"1 current", '1', "1", "", '2', true, ""},
      {"1 stale", '1', "", "1", '1', true, "1"},
      {"the kept number is the start", '3', "", "", '3', true, ""},
      {"numbers below the start are not looked at", '3', "3", "1", '4', true, ""},
      {"1 to 8 current", '1', "12345678", "", '9', true, ""},
      {"all nine current", '1', "123456789", "", '9', false, ""},
      {"start at 9, 9 current", '9', "9", "", '9', false, ""},
      {"start at 9, 9 stale", '9', "", "9", '9', true, "9"},
      {"stale link", '1', "", "1", '2', true, "", Entry::kSymlink},
      {"stale directory", '1', "", "1", '2', true, "", Entry::kDirectory},
      {"not a number", '?', "", "", '1', true, ""},
  };
  for (const Case& c : cases) {
    LaunchTestPlatform p({.today = kToday});
    const auto name = [](char number) {
      std::string base = "btswap1.$$$";
      // Index 6 is the seventh character, the only part of the name that the search changes.
      base[6] = number;
      return base;
    };
    for (char n : c.current) {
      MakeEntry(p.Path(name(n)), Entry::kFile);
      p.Stamp(name(n), kCurrent);
    }
    for (char n : c.stale) {
      MakeEntry(p.Path(name(n)), c.stale_kind);
      p.Stamp(name(n), kStale);
    }
    std::string base = name(c.start);
    EXPECT_EQ(ChooseSwapName(p, p.root(), base), c.free) << c.what;
    EXPECT_EQ(base, name(c.number)) << c.what;
    // Looks at every entry made, so that a deletion beyond the expected one is noticed too.
    for (char n : c.current + c.stale) {
      const bool deleted = c.deleted.find(n) != std::string::npos;
      EXPECT_EQ(Exists(p.Path(name(n))), !deleted) << c.what << ": " << name(n);
    }
  }
}

// A current file whose owner record names a process that is gone was left by a viewer ended
// without cleaning up: it is deleted and its number taken. A live process's file, and a file
// without a record, are stepped over.
TEST(ChooseSwapName, AFileOfAProcessThatIsGoneIsTaken) {
  constexpr Date kToday{2024, 5, 10};
  constexpr int kGone = 77, kLive = 78;
  const std::string image(100, 'i');
  struct Case {
    const char* what;
    std::string content;
    char number;
    bool deleted;
  };
  const Case cases[] = {
      {"the maker is gone", image + SwapOwnerRecord(kGone), '1', true},
      {"the maker runs: another live viewer's", image + SwapOwnerRecord(kLive), '2', false},
      {"this very viewer's", image + SwapOwnerRecord(MemoryPlatform::kProcessId), '2', false},
      {"no record: being made, or an older viewer's", image, '2', false},
      {"a record cut short", image + SwapOwnerRecord(kGone).substr(1), '2', false},
      {"only a record", SwapOwnerRecord(kGone), '1', true},
      {"empty", "", '2', false},
  };
  for (const Case& c : cases) {
    LaunchTestPlatform p({.today = kToday});
    p.set_process_running(kLive, true);
    // The unnamed stream closes at the end of this statement, so the content is on disk before
    // Stamp sets the date; a later write would move the date again.
    std::ofstream(p.Path("btswap1.$$$"), std::ios::binary) << c.content;
    // Dated today, the file cannot be deleted for its age, which leaves the owner record as the
    // only ground.
    p.Stamp("btswap1.$$$", kToday);
    std::string base = "btswap1.$$$";
    EXPECT_TRUE(ChooseSwapName(p, p.root(), base)) << c.what;
    EXPECT_EQ(base[6], c.number) << c.what;
    EXPECT_EQ(Exists(p.Path("btswap1.$$$")), !c.deleted) << c.what;
  }
}

TEST(SwapOwnerRecord, NamesTheProcessInTenDigits) {
  // One newline, 15 characters of text, ten digits and a newline make 27. The zero padding keeps
  // that length the same for every process number, so the record can be found by counting back
  // from the file's end.
  EXPECT_EQ(SwapOwnerRecord(4242), "\nbtswap made by 0000004242\n");
  EXPECT_EQ(SwapOwnerRecord(4242).size(), kSwapOwnerRecordSize);
}

}  // namespace
