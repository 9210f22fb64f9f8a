/*
 * Tests the swapper's whole cycle on a test platform: reserve room, write the state out, run a
 * child, read the state back, release. Each test builds a SwapFixture, a started viewer with the
 * swapper installed, and sets how much expanded memory and disk space it finds. The child is a
 * callback, run after the image has been saved and before it is read back, so it can alter the
 * viewer, the swap file or the page mapping at just that moment. Results are judged by the
 * viewer's fields, the files on disk and the platform's counts of pages, handles and child runs.
 */
#include "launch/swapper.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "launch/swap_image.h"
#include "launch/swap_names.h"
#include "testing/launch_test_platform.h"
#include "tests/fixtures/viewer_fixture.h"

namespace {

namespace fs = std::filesystem;

// Holds a started viewer with the swapper installed, plus shortcuts to its platform and swap file
// name. The cast in the constructor relies on the platform being the LaunchTestPlatform handed to
// the viewer fixture one line earlier.
struct SwapFixture {
  explicit SwapFixture(MemoryPlatformOptions options = {})
      : f(SpecWithLines(NumberedLines(40)), std::make_unique<LaunchTestPlatform>(options)),
        p(static_cast<LaunchTestPlatform&>(*f.platform)),
        name(p.Path("btswap1.$$$")) {
    f.Start();
    InstallSwapper(f.v);
  }
  Viewer& v() { return f.v; }
  // Measures the image the same way as PrepareSwap, by saving it, so the result follows the
  // viewer's present state.
  int32_t ImageSize() { return static_cast<int32_t>(SaveSwapImage(f.v).size()); }

  // Members are initialised in this order, and it matters: p refers into f, and name is built
  // through p.
  ViewerFixture f;
  LaunchTestPlatform& p;
  std::string name;
};

TEST(Swapper, ExpandedMemoryPagesForAnImage) {
  struct Case {
    int32_t size;
    int pages;
  };
  // The division rounds up: 16385 + 16383 = 32768 gives 2 pages, while 16384 + 16383 = 32767 still
  // gives 1. Seven full pages are 114688 bytes, so one byte more needs an eighth.
  const Case cases[] = {{1, 1}, {16384, 1}, {16385, 2}, {100000, 7}, {114688, 7}, {114689, 8}};
  for (const Case& c : cases) EXPECT_EQ(EmsPagesFor(c.size), c.pages) << c.size;
}

TEST(Swapper, InstallFillsTheHooks) {
  SwapFixture s;
  // The fixture has already installed the swapper; without this reset the test would pass even if
  // the call below did nothing.
  s.v().swap_hooks = {};
  s.v().swap.UseExpandedMemory = false;
  InstallSwapper(s.v());
  EXPECT_EQ(s.v().swap_hooks.RunSwapped, &RunSwapped);
  EXPECT_EQ(s.v().swap_hooks.PrepareSwap, &PrepareSwap);
  EXPECT_EQ(s.v().swap_hooks.ReleaseSwap, &ReleaseSwap);
  EXPECT_TRUE(s.v().swap.UseExpandedMemory);
}

TEST(PrepareSwap, ExpandedMemoryFirstThenTheFile) {
  enum Store { kNone, kEms, kFile };
  struct Case {
    const char* what;
    int ems_pages;
    bool use_ems = true;
    bool no_frame = false;
    int64_t free_over_image = 1;  // free space minus the image size
    Store store;
  };
  // Disk space counts only once expanded memory is out of the question, so the row with 1000 bytes
  // too few still succeeds. The file needs strictly more free space than the image: one byte over
  // is enough, an equal amount is refused.
  const Case cases[] = {
      {"expanded memory", 16, true, false, 1, kEms},
      {"expanded memory without free disk space", 16, true, false, -1000, kEms},
      {"too few pages", 1, true, false, 1, kFile},
      {"expanded memory not to be used", 16, false, false, 1, kFile},
      {"pages but no page frame", 16, true, true, 1, kFile},
      {"no expanded memory", 0, true, false, 1, kFile},
      {"free space equal to the image", 0, true, false, 0, kNone},
      {"pages without a frame, no disk space", 16, true, true, 0, kNone},
  };
  for (const Case& c : cases) {
    SwapFixture s({.ems_pages = c.ems_pages});
    s.v().swap.UseExpandedMemory = c.use_ems;
    if (c.no_frame) s.p.set_ems_frame_segment(0);
    s.v().swap.SwapFileName = s.name;  // part of the image PrepareSwap measures
    // Set only after the options and the name are in place, because the limit is relative to the
    // image as PrepareSwap will measure it.
    s.p.set_free_space(s.ImageSize() + c.free_over_image);

    EXPECT_EQ(PrepareSwap(s.v(), s.name), c.store != kNone) << c.what;
    const SwapState& w = s.v().swap;
    // Holds in the failing rows as well: the size is stored before either store is tried.
    EXPECT_EQ(w.ImageSize, s.ImageSize()) << c.what;
    EXPECT_EQ(w.InExpandedMemory, c.store == kEms) << c.what;
    EXPECT_EQ(w.InSwapFile, c.store == kFile) << c.what;
    EXPECT_EQ(Exists(s.name), c.store == kFile) << c.what;
    const int pages_taken = c.store == kEms ? EmsPagesFor(w.ImageSize) : 0;
    // In the rows without a page frame the pages are first allocated and then given back, so the
    // full number must be free again.
    EXPECT_EQ(s.p.ems_free_pages(), c.ems_pages - pages_taken) << c.what;
    if (c.store == kEms) {
      EXPECT_EQ(w.PageFrameSegment, 0xE000) << c.what;
    }
  }
}

TEST(PrepareSwap, TheFileIsNewAndOnlyTheOwnersToRead) {
  SwapFixture s;
  ASSERT_TRUE(PrepareSwap(s.v(), s.name));
  EXPECT_EQ(fs::status(s.name).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  // The second call returns before it stores the new name or opens a file, so the first
  // reservation stays as it was.
  EXPECT_FALSE(PrepareSwap(s.v(), s.p.Path("btswap2.$$$"))) << "already prepared";
  EXPECT_FALSE(Exists(s.p.Path("btswap2.$$$")));
}

TEST(PrepareSwap, WhatStandsAtTheNameIsLeftAlone) {
  // An exclusive create fails on whatever already has the name, a link included, so the link's
  // target is not written through it.
  for (const Entry kind : {Entry::kFile, Entry::kSymlink, Entry::kDirectory}) {
    SwapFixture s;
    MakeEntry(s.name, kind);
    EXPECT_FALSE(PrepareSwap(s.v(), s.name));
    EXPECT_FALSE(s.v().swap.InSwapFile);
    const std::string held = kind == Entry::kSymlink ? s.name + ".target" : s.name;
    if (kind != Entry::kDirectory) {
      std::ifstream in(held);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "x") << "not written";
    }
    // The failed PrepareSwap left InSwapFile false, so this release has nothing to act on and must
    // not delete the entry by its name.
    ReleaseSwap(s.v());
    EXPECT_TRUE(Exists(s.name)) << "not deleted";
  }
}

TEST(PrepareSwap, NoFileWithoutAName) {
  SwapFixture s;
  // The name is needed only when the file is: expanded memory is tried first, and a reservation
  // there would succeed without one.
  EXPECT_FALSE(PrepareSwap(s.v(), ""));
}

TEST(ReleaseSwap, GivesBackWhatWasReserved) {
  SwapFixture none;
  const std::vector<uint8_t> before = SaveSwapImage(none.v());
  ReleaseSwap(none.v());
  EXPECT_EQ(SaveSwapImage(none.v()), before) << "nothing reserved, nothing changed";

  SwapFixture file;
  ASSERT_TRUE(PrepareSwap(file.v(), file.name));
  ReleaseSwap(file.v());
  EXPECT_FALSE(file.v().swap.InSwapFile);
  EXPECT_FALSE(Exists(file.name));
  EXPECT_EQ(file.p.files().open_count(), 0);
  // The release cleared the flag and deleted the file; if either were left, this second exclusive
  // create would be refused.
  EXPECT_TRUE(PrepareSwap(file.v(), file.name)) << "prepared anew after the release";
  ReleaseSwapAtExit(file.v());
  EXPECT_FALSE(Exists(file.name));

  SwapFixture ems({.ems_pages = 16});
  ASSERT_TRUE(PrepareSwap(ems.v(), ems.name));
  ReleaseSwapAtExit(ems.v());
  EXPECT_FALSE(ems.v().swap.InExpandedMemory);
  EXPECT_EQ(ems.p.ems_free_pages(), 16);
  EXPECT_EQ(ems.p.ems_handles_open(), 0);
}

TEST(RunSwapped, NothingRunsWhenNotPrepared) {
  SwapFixture s;
  EXPECT_EQ(RunSwapped(s.v(), "/bin/tool", "a"), 1);
  EXPECT_TRUE(s.p.child_runs().empty());
}

// The child scribbles over the viewer; the viewer goes on from the state it kept.
TEST(RunSwapped, TheViewerContinuesFromTheKeptState) {
  for (const int ems_pages : {0, 16}) {
    SwapFixture s({.ems_pages = ems_pages});
    s.v().view.FirstLine = 17;
    s.v().search.SearchText = "needle";
    ASSERT_TRUE(PrepareSwap(s.v(), s.name));
    // Taken after PrepareSwap, which changes swap fields such as the name that are part of the
    // image. An earlier copy could differ from what RunSwapped saves.
    const std::vector<uint8_t> kept = SaveSwapImage(s.v());
    // Stays -1 with expanded memory, where no file exists for the callback to measure.
    int64_t file_size_seen = -1;
    int owner_seen = 0;
    s.p.set_child_callback([&](const ChildRun&) {
      if (Exists(s.name)) {
        file_size_seen = static_cast<int64_t>(fs::file_size(s.name));
        owner_seen = SwapFileOwner(s.p, s.name, file_size_seen);
      }
      s.v().view.FirstLine = 3;
      s.v().search.SearchText = "trash";
      s.v().header().MenuStyle = 99;
    });
    // A result other than 0 does not cut the cycle short: the state is still read back, and the
    // number is handed on unchanged.
    s.p.set_child_result(8);

    EXPECT_EQ(RunSwapped(s.v(), "/bin/tool", "  -x   file "), 8) << ems_pages;
    ASSERT_EQ(s.p.child_runs().size(), 1u);
    EXPECT_EQ(s.p.child_runs()[0].path, "/bin/tool");
    // Runs of spaces separate parameters and yield no empty ones, at the ends or in between.
    EXPECT_EQ(s.p.child_runs()[0].args, (std::vector<std::string>{"-x", "file"}));
    // The file holds the image, then the record of the process that made it.
    EXPECT_EQ(file_size_seen,
              ems_pages == 0 ? s.v().swap.ImageSize + int64_t{kSwapOwnerRecordSize} : -1)
        << ems_pages;
    EXPECT_EQ(owner_seen, ems_pages == 0 ? MemoryPlatform::kProcessId : 0) << ems_pages;
    EXPECT_EQ(SaveSwapImage(s.v()), kept) << ems_pages;
    EXPECT_EQ(s.v().view.FirstLine, 17);
    EXPECT_FALSE(s.v().ending());
  }
}

// What a child that rewrites the swap file leaves in it: a whole image, checksum and all.
void OverwriteSwapFile(SwapFixture& s, const std::vector<uint8_t>& image) {
  // Opening for both reading and writing keeps the old content, so the owner record after the
  // image survives; opening for writing alone would empty the file.
  std::fstream file(s.name, std::ios::in | std::ios::out | std::ios::binary);
  file.write(reinterpret_cast<const char*>(image.data()),
             static_cast<std::streamsize>(image.size()));
}

TEST(RunSwapped, ALostImageEndsTheProgram) {
  struct Case {
    const char* what;
    int ems_pages;
    // A plain function pointer, so the lambdas in the table capture nothing and get the fixture as
    // their argument.
    void (*during_child)(SwapFixture&);
    int exit_code;
  };
  // The truncated files fail as short reads. The altered one has its full length and is refused by
  // its content. The two whole images carry a matching checksum, so only a look at the values
  // inside can refuse them. The page failures are set while the child runs, after the save, so
  // they count the mappings of the way back: the first, then the last.
  const Case cases[] = {
      {"swap file truncated", 0,
       [](SwapFixture& s) { fs::resize_file(s.name, s.v().swap.ImageSize / 2); }, 254},
      {"swap file emptied", 0, [](SwapFixture& s) { fs::resize_file(s.name, 0); }, 254},
      {"swap file altered", 0,
       [](SwapFixture& s) {
         std::fstream file(s.name, std::ios::in | std::ios::out | std::ios::binary);
         file.seekp(s.v().swap.ImageSize / 2);
         file.put('\x5A').put('\xA5');
       },
       254},
      {"a whole image with 200 pop-ups open", 0,
       [](SwapFixture& s) {
         Viewer rewritten = s.v();
         rewritten.screen.popups.count = 200;
         OverwriteSwapFile(s, SaveSwapImage(rewritten));
       },
       254},
      {"a whole image of another process", 0,
       [](SwapFixture& s) {
         // The process number is changed only while the image is made and put back before the
         // viewer reads it, so the two disagree.
         s.p.set_process_id(4321);
         const std::vector<uint8_t> image = SaveSwapImage(s.v());
         s.p.set_process_id(MemoryPlatform::kProcessId);
         OverwriteSwapFile(s, image);
       },
       254},
      {"swap file removed", 0, [](SwapFixture& s) { fs::remove(s.name); }, -1},  // still open
      {"page map fails on the way back", 16, [](SwapFixture& s) { s.p.FailEmsMapCall(1); }, 253},
      {"last page fails on the way back", 16,
       [](SwapFixture& s) { s.p.FailEmsMapCall(EmsPagesFor(s.v().swap.ImageSize)); }, 253},
  };
  for (const Case& c : cases) {
    SwapFixture s({.ems_pages = c.ems_pages});
    ASSERT_TRUE(PrepareSwap(s.v(), s.name));
    s.p.set_child_callback([&](const ChildRun&) { c.during_child(s); });
    // The child did start, so the result is 0 even when the state is lost; the loss shows only in
    // exit_code, where -1 means none was set.
    EXPECT_EQ(RunSwapped(s.v(), "/bin/tool", ""), 0) << c.what;
    EXPECT_EQ(s.v().exit_code, c.exit_code) << c.what;
  }
}

TEST(RunSwapped, AFailedSaveLeavesTheViewerIntact) {
  SwapFixture ems({.ems_pages = 16});
  ASSERT_TRUE(PrepareSwap(ems.v(), ems.name));
  // The second page fails while the image is being written out, so the save has already begun when
  // it is given up.
  ems.p.FailEmsMapCall(2);
  EXPECT_EQ(RunSwapped(ems.v(), "/bin/tool", ""), 1);

  SwapFixture file;
  ASSERT_TRUE(PrepareSwap(file.v(), file.name));
  file.p.FileClose(file.v().swap.SwapFileHandle);  // every write now fails
  EXPECT_EQ(RunSwapped(file.v(), "/bin/tool", ""), 1);

  SwapFixture changed;
  ASSERT_TRUE(PrepareSwap(changed.v(), changed.name));
  // PrepareSwap reserved room for the earlier size; RunSwapped compares the sizes and gives up
  // before it writes anything.
  changed.v().page.MarginText = "   ";  // the image no longer has the size measured
  EXPECT_EQ(RunSwapped(changed.v(), "/bin/tool", ""), 1);

  // A failed save must happen before the child: the viewer's state is still whole in memory, so it
  // can go on with no exit code set.
  for (SwapFixture* s : {&ems, &file, &changed}) {
    EXPECT_TRUE(s->p.child_runs().empty());
    EXPECT_FALSE(s->v().ending());
  }
}

}  // namespace
