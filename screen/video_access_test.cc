#include "screen/video_access.h"

#include <gtest/gtest.h>

#include <vector>

#include "testing/memory_platform.h"
#include "testing/test_screen.h"

namespace {

// A run of cells lands as the same cells written one by one would: the cells on the screen
// written, those before its first cell or past its last dropped; with or without the wait
// for the retrace.
TEST(VideoAccessTest, ARunIsWrittenAsItsCellsOneByOne) {
  struct Case {
    int index, count;
  };
  const Case cases[] = {{0, 80}, {80 * 3 + 70, 20}, {80 * 24 + 60, 40}, {-5, 10}, {0, 0}};
  for (bool snow_check : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message()
                   << c.index << "+" << c.count << (snow_check ? " snow" : ""));
      std::vector<Cell> run;
      for (int i = 0; i < c.count; ++i) {
        run.push_back(Cell{static_cast<uint8_t>('a' + i % 26), 0x1E});
      }
      MemoryPlatform by_run, by_cell;
      Screen run_screen = StartScreen(by_run);
      Screen cell_screen = StartScreen(by_cell);
      run_screen.display.SnowCheck = cell_screen.display.SnowCheck = snow_check;
      VideoAccess(run_screen).WriteRun(c.index, run.data(), c.count);
      VideoAccess cells(cell_screen);
      for (int i = 0; i < c.count; ++i) cells.Write(c.index + i, run[static_cast<size_t>(i)]);
      for (int row = 1; row <= 25; ++row) {
        EXPECT_EQ(by_run.RowText(row), by_cell.RowText(row)) << row;
      }
      for (int col = 1; col <= 80; col += 7) {
        EXPECT_EQ(by_run.At(col, 4), by_cell.At(col, 4));
        EXPECT_EQ(by_run.At(col, 25), by_cell.At(col, 25));
      }
    }
  }
}

}  // namespace
