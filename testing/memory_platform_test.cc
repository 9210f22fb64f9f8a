/*
 * Pins down how MemoryPlatform behaves, since tests built on it rely on its scripting. Each test
 * makes its own platform, sets up one role (screen, keys, clock, printer, files, environment,
 * child runs or expanded memory), calls it through the Platform-side methods and then reads back
 * what was recorded. Several tests depend on call order, because queued keys, scripted failures
 * and the mapped page change with each call.
 */
#include "testing/memory_platform.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "platform/pc_keys.h"

namespace {

namespace fs = std::filesystem;

TEST(MemoryPlatformTest, RowsAndCellsAreOneBased) {
  MemoryPlatform p({.rows = 30});
  EXPECT_EQ(p.TextRows(), 30);
  // Video memory runs row by row from 0, 80 cells to a row: column 3 of row 2 is (2 - 1) * 80 + (3
  // - 1) = 82.
  p.VideoMemory()[80 + 2] = Cell{'x', 0x1E};  // column 3, row 2
  EXPECT_EQ(p.At(3, 2), (Cell{'x', 0x1E}));
  EXPECT_EQ(p.RowText(2), "  x" + std::string(77, ' '));
  EXPECT_EQ(p.RowText(31), "");
  EXPECT_EQ(p.video().display(), DisplayClass::kVgaColour);
}

TEST(MemoryPlatformTest, DisplayClassChoosesTheAdapter) {
  MemoryPlatform mono({.display = DisplayClass::kMonochrome});
  // Function 0Fh in the high byte asks the video BIOS for the current mode; 7 is monochrome text.
  // Bits 4 and 5 of the equipment word, both set, say monochrome too.
  VideoRegs regs{.ax = 0x0F00};
  mono.VideoBios(regs);
  EXPECT_EQ(regs.al(), 7);
  EXPECT_EQ((mono.EquipmentWord() >> 4) & 3, 3);
}

TEST(MemoryPlatformTest, KeysComeInOrderWithTheirScanCodes) {
  MemoryPlatform p;
  p.Press("a\r");
  p.PressExtended(keys::kPgDn);
  p.Press(keys::Plain(keys::kEsc));
  EXPECT_TRUE(p.KeyWaiting());
  const BiosKey a = p.ReadKey();
  EXPECT_EQ(a.ascii, 'a');
  EXPECT_EQ(a.scan, 0x1E);
  const BiosKey enter = p.ReadKey();
  EXPECT_EQ(enter.ascii, 13);
  EXPECT_EQ(enter.scan, 0x1C);
  const BiosKey pgdn = p.ReadKey();
  EXPECT_EQ(pgdn.ascii, 0);
  EXPECT_EQ(pgdn.scan, 0x51);
  EXPECT_EQ(p.ReadKey().ascii, 27);
  EXPECT_FALSE(p.KeyWaiting());
}

TEST(MemoryPlatformTest, AnEmptyQueueAnswersEscThenQAndFinallyAborts) {
  MemoryPlatform p;
  EXPECT_EQ(p.ReadKey().ascii, 27);
  EXPECT_EQ(p.ReadKey().ascii, 'Q');
  EXPECT_EQ(p.ReadKey().ascii, 27);
  // Only reads that found the queue empty are counted, and all three did.
  EXPECT_EQ(p.idle_reads(), 3);
  // Where a test cannot fork (a web build under Node.js), the abort is not watched.
  EXPECT_DEATH_IF_SUPPORTED(
      {
        for (int i = 0; i < 2000; ++i) p.ReadKey();
      },
      "never ends its dialogue");
}

TEST(MemoryPlatformTest, AKeyThatArrivesLaterIsSeenAfterThatManyPolls) {
  MemoryPlatform p;
  p.PressLater(keys::Plain(keys::kEsc), 3);
  EXPECT_FALSE(p.KeyWaiting());
  EXPECT_FALSE(p.KeyWaiting());
  // The third empty poll uses up the delay; the key shows from the fourth on.
  EXPECT_FALSE(p.KeyWaiting());
  EXPECT_TRUE(p.KeyWaiting());
  EXPECT_EQ(p.ReadKey().ascii, 27);
}

TEST(MemoryPlatformTest, AResizeIsReportedOnceAndTakenAtAdoption) {
  MemoryPlatform p;
  p.Press("x");
  p.Resize(40);
  EXPECT_EQ(p.ReadKey(false).ascii, 'x');  // a reader that did not ask is not woken
  p.Press("y");
  // The resize comes ahead of the queued y and does not consume it, so y is still there for the
  // later read.
  EXPECT_TRUE(p.ReadKey(true).resized);
  // Reporting alone leaves the row count as it was, so a reader can finish with the old screen
  // before it adopts the new size.
  EXPECT_EQ(p.TextRows(), 25);
  p.AdoptTerminalSize();
  EXPECT_EQ(p.TextRows(), 40);
  const BiosKey y = p.ReadKey(true);
  EXPECT_FALSE(y.resized);
  EXPECT_EQ(y.ascii, 'y');
}

TEST(MemoryPlatformTest, SleepAdvancesTheClockAtOnce) {
  MemoryPlatform p({.today = {1995, 6, 30}, .now_ms = 1000});
  p.Sleep(250);
  p.Sleep(50);
  // 1000 + 250 + 50: the clock moves by the time asked for, with no real waiting.
  EXPECT_EQ(p.NowMs(), 1300u);
  EXPECT_EQ(p.sleeps(), (std::vector<int>{250, 50}));
  EXPECT_EQ(p.Today().year, 1995);
  p.set_today({2001, 2, 3});
  EXPECT_EQ(p.Today().day, 3);
  p.set_now_ms(5);
  EXPECT_EQ(p.NowMs(), 5u);
}

TEST(MemoryPlatformTest, PrinterRecordsBytesAndFailsWhenTold) {
  MemoryPlatform p;
  p.set_printer_ready(false);
  EXPECT_FALSE(p.PrinterReady());
  EXPECT_FALSE(p.PrinterOpen());
  EXPECT_FALSE(p.PrinterWrite("lost"));
  p.set_printer_ready(true);
  ASSERT_TRUE(p.PrinterOpen());
  // One more write succeeds, the next fails, and failing goes on until the count is set back to
  // -1.
  p.FailPrinterWritesAfter(1);
  EXPECT_TRUE(p.PrinterWrite("line 1\r\n"));
  EXPECT_FALSE(p.PrinterWrite("line 2\r\n"));
  // A failed write does not close the port; the caller still has to.
  EXPECT_TRUE(p.printer_open());
  p.FailPrinterWritesAfter(-1);
  EXPECT_TRUE(p.PrinterWrite("\f"));
  p.PrinterClose();
  EXPECT_EQ(p.printer_bytes(), "line 1\r\n\f");
  // The refused open counts as well, so this is the number of attempts, while only one close was
  // made.
  EXPECT_EQ(p.printer_opens(), 2);
  EXPECT_EQ(p.printer_closes(), 1);
}

TEST(MemoryPlatformTest, FilesLiveInAPrivateDirectoryRemovedAfterwards) {
  // Declared outside the block so that the path outlives the platform, whose destructor removes
  // the directory.
  std::string root;
  {
    MemoryPlatform p;
    root = p.root();
    EXPECT_TRUE(fs::is_directory(root));
    EXPECT_EQ(p.CurrentDirectory(), root);
    const int h = p.FileOpen("out.txt", FileMode::kCreate);
    ASSERT_GE(h, 0);
    EXPECT_EQ(p.FileWrite(h, "abc", 3), 3);
    p.FileClose(h);
    EXPECT_TRUE(fs::exists(root + "/out.txt"));
    // Two platforms alive at once must not share a directory, or tests could see each other's
    // files.
    MemoryPlatform other;
    EXPECT_NE(other.root(), root);
  }
  EXPECT_FALSE(fs::exists(root));
}

TEST(MemoryPlatformTest, EnvironmentHoldsOnlyWhatTheTestSets) {
  MemoryPlatform p;
  // Starts true so that the check below proves GetEnv clears it. The flag is what tells a variable
  // set to nothing from one that is not set, as LPT1 shows.
  bool found = true;
  EXPECT_EQ(p.GetEnv("PATH", &found), "");
  EXPECT_FALSE(found);
  p.SetEnv("LPT1", "");
  EXPECT_EQ(p.GetEnv("LPT1", &found), "");
  EXPECT_TRUE(found);
  p.SetEnv("COMSPEC", "/bin/sh");
  EXPECT_EQ(p.GetEnv("COMSPEC"), "/bin/sh");
  p.UnsetEnv("COMSPEC");
  EXPECT_EQ(p.GetEnv("COMSPEC", &found), "");
  EXPECT_FALSE(found);
}

TEST(MemoryPlatformTest, ChildRunsAreRecordedAndScripted) {
  MemoryPlatform p;
  int seen_leaves = -1;
  p.set_child_callback([&](const ChildRun& run) {
    EXPECT_EQ(run.path, "/usr/bin/edit");
    // Records the count while the child runs; 1 at the end shows that the callback ran after
    // LeaveScreen.
    seen_leaves = p.leave_count();
  });
  p.LeaveScreen();
  EXPECT_EQ(p.RunChild("/usr/bin/edit", {"/usr/bin/edit", "a.txt"}), 0);
  p.EnterScreen();
  p.set_child_result(2);
  EXPECT_EQ(p.RunChild("/usr/bin/edit", {}), 2);
  ASSERT_EQ(p.child_runs().size(), 2u);
  EXPECT_EQ(p.child_runs()[0].args, (std::vector<std::string>{"/usr/bin/edit", "a.txt"}));
  EXPECT_EQ(seen_leaves, 1);
  EXPECT_EQ(p.enter_count(), 1);
  p.WriteOutsideScreen("bye");
  EXPECT_EQ(p.outside_lines(), (std::vector<std::string>{"bye"}));
}

TEST(MemoryPlatformTest, NoExpandedMemoryByDefault) {
  MemoryPlatform p;
  uint16_t handle = 0;
  EXPECT_FALSE(p.EmsPresent());
  EXPECT_FALSE(p.EmsAllocate(1, &handle));
  // The frame segment reads 0 when there are no pages, though a segment is preset.
  EXPECT_EQ(p.EmsPageFrameSegment(), 0);
}

TEST(MemoryPlatformTest, ExpandedMemoryPagesKeepWhatWasWrittenThroughTheFrame) {
  MemoryPlatform p({.ems_pages = 4});
  uint16_t handle = 0;
  // Asking for 5 of 4 pages is refused whole and takes none, so the next request for 3 leaves 1.
  EXPECT_FALSE(p.EmsAllocate(5, &handle));
  ASSERT_TRUE(p.EmsAllocate(3, &handle));
  EXPECT_EQ(p.ems_free_pages(), 1);
  EXPECT_NE(p.EmsPageFrameSegment(), 0);
  // The frame address stays the same across mappings; EmsMapPage changes which page's bytes stand
  // there, keeping what was written to the page before.
  uint8_t* frame = p.EmsFrame();
  for (int page = 0; page < 3; ++page) {
    ASSERT_TRUE(p.EmsMapPage(handle, page));
    std::memset(frame, 'A' + page, MemoryPlatform::kEmsPageSize);
  }
  // Logical pages count from 0, so a handle with 3 pages ends at page 2.
  EXPECT_FALSE(p.EmsMapPage(handle, 3));
  EXPECT_FALSE(p.EmsMapPage(handle + 1, 0));
  ASSERT_TRUE(p.EmsMapPage(handle, 1));
  EXPECT_EQ(frame[0], 'B');
  EXPECT_EQ(frame[MemoryPlatform::kEmsPageSize - 1], 'B');
  // Page 2 is read here while page 1 is mapped, so its bytes must have been kept outside the
  // frame.
  EXPECT_EQ(p.EmsPageBytes(handle, 2).front(), 'C');

  p.EmsSaveMap(handle);
  ASSERT_TRUE(p.EmsMapPage(handle, 0));
  EXPECT_EQ(frame[0], 'A');
  // Page 1 was mapped at the save, so its B comes back in place of page 0's A.
  p.EmsRestoreMap(handle);
  EXPECT_EQ(frame[0], 'B');

  p.EmsFree(handle);
  EXPECT_EQ(p.ems_free_pages(), 4);
  EXPECT_EQ(p.ems_handles_open(), 0);
  EXPECT_FALSE(p.EmsMapPage(handle, 0));
}

TEST(MemoryPlatformTest, ExpandedMemoryFailuresCanBeScripted) {
  MemoryPlatform p({.ems_pages = 2});
  // Allocation still succeeds without a page frame, so a caller has to check the segment
  // separately.
  p.set_ems_frame_segment(0);
  uint16_t handle = 0;
  ASSERT_TRUE(p.EmsAllocate(2, &handle));
  EXPECT_EQ(p.EmsPageFrameSegment(), 0);
  // Counts from now, so the second call fails. The failure happens once: the same mapping works
  // when tried again, and the failed call is included in the total of 3.
  p.FailEmsMapCall(2);
  EXPECT_TRUE(p.EmsMapPage(handle, 0));
  EXPECT_FALSE(p.EmsMapPage(handle, 1));
  EXPECT_TRUE(p.EmsMapPage(handle, 1));
  EXPECT_EQ(p.ems_map_calls(), 3);
}

}  // namespace
