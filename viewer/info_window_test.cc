/*
 * Runs ShowInfoWindow on an in-memory platform and compares the screen as it stood at the key read
 * with the screen afterwards. InfoFixture builds and starts a 60-line document with the given info
 * lines; a test then queues keys, calls the window and reads the recorded shots. Keys have to be
 * queued before the call, because the window waits inside it. The tests cover the centring, the
 * colours, the single key read and the return of page and cursor.
 */
#include "viewer/info_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/block_marking.h"
#include "screen/cursor.h"
#include "testing/test_viewer.h"
#include "tests/fixtures/viewer_fixture.h"

namespace {

// A started viewer whose platform keeps the screen as it was at each key read.
struct InfoFixture {
  explicit InfoFixture(std::vector<std::string> info,
                       DisplayClass display = DisplayClass::kVgaColour)
      : platform(MemoryPlatformOptions{.display = display}) {
    ImageSpec doc = SpecWithLines(NumberedLines(60));
    doc.InfoLines = std::move(info);
    image = MakeImage(doc);
    v = MakeViewer(&platform, image, {});
    InitModules(v);
    StartViewer(v);
  }

  // Declared before v, which is given its address, so it is destroyed after v.
  RecordingPlatform platform;
  std::vector<uint8_t> image;
  Viewer v;
};

// A copy of the text cells, so that later drawing can't change the snapshot it is compared with.
std::vector<Cell> Cells(MemoryPlatform& p) {
  return {p.VideoMemory(), p.VideoMemory() + kScreenColumns * p.TextRows()};
}

// The text area is columns 10..70, 61 wide, and an odd spare blank goes to the right: 24
// characters leave 37 blanks, 18 of them in front, so the text starts in column 28.
TEST(InfoWindow, LinesCentredInsideTheFrame) {
  struct Row {
    std::string text;
    int column;  // where its first character stands
  };
  // clang-format off
  const Row rows[] = {
      {std::string(58, 'L'), 11},
      {std::string(24, 'M'), 28},
      {"x", 40},
      {"ab", 39},
      {"", 0},
      {"six", 39},
      {"seven", 38},
      {"eight", 38},
      {"nine", 38},
      {"The last of ten", 33},
  };
  // clang-format on
  std::vector<std::string> info;
  for (const Row& r : rows) info.push_back(r.text);
  InfoFixture f(info);
  f.platform.Press("x");
  ShowInfoWindow(f.v);

  // A shot is taken at each key read, so a single shot means a single wait.
  ASSERT_EQ(f.platform.shots.size(), 1u);
  const KeyReadShot& shot = f.platform.shots[0];
  for (int i = 0; i < 10; ++i) {
    const Row& r = rows[i];
    const int row = 8 + i;
    // Column 0 marks the empty line, whose row must be blank across the text area.
    if (r.column == 0) {
      EXPECT_EQ(shot.Text(10, row, 61), std::string(61, ' ')) << "row " << row;
      continue;
    }
    EXPECT_EQ(shot.Text(r.column, row, static_cast<int>(r.text.size())), r.text);
    // Blanks on both sides show that nothing longer was written.
    EXPECT_EQ(shot.At(r.column - 1, row).ch, ' ') << r.text;
    EXPECT_EQ(shot.At(r.column + static_cast<int>(r.text.size()), row).ch, ' ') << r.text;
    EXPECT_EQ(shot.At(r.column, row).attr, 0x1F);
  }
  // The frame in columns 9 and 71, rows 6 and 20; columns 8 and 72 blank in the window colours.
  EXPECT_EQ(shot.Text(9, 6, 3), "\xDA\xC4\xC4");
  EXPECT_EQ(shot.At(71, 6).ch, 0xBF);
  EXPECT_EQ(shot.At(9, 20).ch, 0xC0);
  EXPECT_EQ(shot.At(71, 20).ch, 0xD9);
  EXPECT_EQ(shot.At(9, 17).ch, 0xB3);
  EXPECT_EQ(shot.At(71, 19).ch, 0xB3);
  EXPECT_EQ(shot.At(8, 6), (Cell{' ', 0x1F}));
  EXPECT_EQ(shot.At(72, 20), (Cell{' ', 0x1F}));
  EXPECT_EQ(shot.Text(10, 7, 61), std::string(61, ' '));
  EXPECT_EQ(shot.Text(10, 19, 61), std::string(61, ' '));
  EXPECT_EQ(shot.At(1, 10), (Cell{'L', f.v.screen.roles.NormalAttr})) << "the page beside stays";
  // Column 7 is the last one left of the window.
  EXPECT_EQ(shot.At(7, 10).attr, f.v.screen.roles.NormalAttr);
}

TEST(InfoWindow, ColoursFollowTheDisplay) {
  struct Case {
    DisplayClass display;
    uint8_t attr;
  };
  // clang-format off
  const Case cases[] = {
      {DisplayClass::kVgaColour, 0x1F},
      {DisplayClass::kCga, 0x1F},
      {DisplayClass::kMonochrome, 0x07},
  };
  // clang-format on
  for (const Case& c : cases) {
    InfoFixture f({"Published here"}, c.display);
    f.platform.Press("x");
    ShowInfoWindow(f.v);
    const KeyReadShot& shot = f.platform.shots.at(0);
    EXPECT_EQ(shot.At(33, 8).ch, 'P');
    EXPECT_EQ(shot.At(33, 8).attr, c.attr) << int(c.display);
    EXPECT_EQ(shot.At(9, 6).attr, c.attr);
    EXPECT_EQ(f.v.screen.display.CurrentAttr, f.v.screen.roles.NormalAttr);
  }
}

TEST(InfoWindow, AnyKeyClosesItAndThePageComesBackUnchanged) {
  struct Case {
    bool extended;
    uint8_t code;
  };
  // F1 and Down have actions in the main loop; here they must do no more than close the window.
  const Case cases[] = {{false, 'x'}, {false, keys::kEsc}, {true, keys::kF1}, {true, keys::kDown}};
  for (const Case& c : cases) {
    InfoFixture f({"One", "Two"});
    f.v.view.FirstLine = 5;
    ToggleBlock(f.v);  // block highlight on line 27, screen row 24
    const std::vector<Cell> before = Cells(f.platform);
    if (c.extended) {
      f.platform.PressExtended(c.code);
    } else {
      f.platform.Press(keys::Plain(c.code));
    }
    // This second key stays queued if the window reads just one.
    f.platform.Press("q");
    ShowInfoWindow(f.v);
    EXPECT_EQ(f.platform.keys_queued(), 1u) << "one key read, code " << int(c.code);
    EXPECT_TRUE(Cells(f.platform) == before) << f.platform.ScreenDump();
    EXPECT_EQ(f.v.view.FirstLine, 5);
  }
}

TEST(InfoWindow, CursorComesBackAsItWas) {
  InfoFixture f({"One"});
  const CursorState hidden = GetCursorState(f.v.screen);
  f.platform.Press("x");
  ShowInfoWindow(f.v);
  const CursorState after = GetCursorState(f.v.screen);
  EXPECT_EQ(after.start, hidden.start);
  EXPECT_EQ(after.end, hidden.end);

  // With a visible cursor the position counts too, and column 12, row 14 lies inside the window,
  // where drawing could move it.
  SetCursorPos(f.v.screen, 12, 14);
  ShowTextCursor(f.v.screen);
  const CursorState shown = GetCursorState(f.v.screen);
  f.platform.Press("x");
  ShowInfoWindow(f.v);
  const CursorState again = GetCursorState(f.v.screen);
  EXPECT_EQ(again.col, 12);
  EXPECT_EQ(again.row, 14);
  EXPECT_EQ(again.start, shown.start);
  EXPECT_EQ(again.end, shown.end);
}

TEST(InfoWindow, NoInfoLinesStillWaitsForAKey) {
  InfoFixture f({});
  f.platform.Press("xy");
  ShowInfoWindow(f.v);
  ASSERT_EQ(f.platform.shots.size(), 1u);
  // Rows 7..19 are the whole interior of the frame.
  for (int row = 7; row <= 19; ++row) {
    EXPECT_EQ(f.platform.shots[0].Text(10, row, 61), std::string(61, ' ')) << row;
  }
  EXPECT_EQ(f.platform.keys_queued(), 1u);
}

}  // namespace
