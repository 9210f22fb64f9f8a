#include "output/block_marking.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/pc_keys.h"
#include "tests/fixtures/viewer_fixture.h"

namespace {

// A key for the key loop's dispatch: plain by default, extended when marked so.
struct Key {
  uint8_t code;
  bool extended = true;
};
constexpr Key kB{'B', false};
constexpr Key kSetMark{'S', false};
constexpr Key kToMark{19, false};  // Ctrl-S
constexpr Key kDown{keys::kDown}, kUp{keys::kUp}, kPgDn{keys::kPgDn}, kPgUp{keys::kPgUp},
    kHome{keys::kHome}, kEnd{keys::kEnd};

TEST(BlockMarking, FollowsThePage) {
  struct Case {
    const char* name;
    int rows, lines, first_line;
    std::vector<Key> keys;
    bool marking;
    int block_first, block_last;
  };
  // clang-format off
  const Case cases[] = {
      {"B marks the last line on the page", 25, 100, 1, {kB}, true, 23, 23},
      {"PgDn stretches it down", 25, 100, 1, {kB, kPgDn}, true, 23, 45},
      {"PgUp back to one line", 25, 100, 1, {kB, kPgDn, kPgUp}, true, 23, 23},
      {"Up above the anchor", 25, 100, 18, {kB, kUp, kUp, kUp, kUp, kUp, kUp, kUp, kUp}, true,
       32, 40},
      {"Down three times", 25, 100, 1, {kB, kDown, kDown, kDown}, true, 23, 26},
      {"End and Home", 25, 100, 1, {kB, kEnd, kHome}, true, 23, 23},
      {"to the end", 25, 100, 1, {kB, kEnd}, true, 23, 100},
      {"short page: the last line", 25, 10, 1, {kB}, true, 10, 10},
      {"50 rows", 50, 200, 1, {kB, kPgDn}, true, 48, 95},
      {"B twice removes it", 25, 100, 1, {kB, kPgDn, kB}, false, 23, 45},
      {"a third B starts anew", 25, 100, 1, {kB, kPgDn, kB, kB}, true, 45, 45},
      {"no update while no block", 25, 100, 1, {kPgDn, kPgDn}, false, 0, 0},
      // The return to the bookmark moves the page but leaves the block alone.
      {"bookmark jump", 25, 100, 1, {kSetMark, kPgDn, kB, kToMark}, true, 45, 45},
      {"and later keys update again", 25, 100, 1, {kSetMark, kPgDn, kB, kToMark, kDown}, true,
       24, 45},
  };
  // clang-format on
  for (const Case& c : cases) {
    ViewerFixture f(SpecWithLines(NumberedLines(c.lines)), {.rows = c.rows});
    f.Start();
    f.v.view.FirstLine = static_cast<uint16_t>(c.first_line);
    for (const Key& k : c.keys) HandleKey(f.v, k.code, k.extended);
    EXPECT_EQ(f.v.view.Marking, c.marking) << c.name;
    // The limits are compared even when marking is off, since the second B clears only the Marking
    // flag: 23 and 45 stay behind until another B overwrites them.
    EXPECT_EQ(f.v.view.BlockFirst, c.block_first) << c.name;
    EXPECT_EQ(f.v.view.BlockLast, c.block_last) << c.name;
  }
}

TEST(BlockMarking, BlockLinesAreDrawnInTheBlockColour) {
  ViewerFixture f(SpecWithLines(NumberedLines(100)));
  f.Start();
  const uint8_t block = f.v.screen.roles.BlockAttr;
  const uint8_t normal = f.v.screen.roles.NormalAttr;
  // With equal colours the checks below could not tell the block from plain text.
  ASSERT_NE(block, normal);
  f.Key('b');
  // Row 1 lies above the text, so on an unscrolled page line n is on row n + 1; one Down brings it
  // to row n.
  EXPECT_EQ(f.platform->At(1, 24).attr, block);  // line 23
  EXPECT_EQ(f.platform->At(1, 23).attr, normal);
  f.Extended(keys::kDown);  // lines 2..24 on the page, the block 23..24
  EXPECT_EQ(f.platform->At(1, 23).attr, block);
  EXPECT_EQ(f.platform->At(1, 24).attr, block);
  EXPECT_EQ(f.platform->At(1, 22).attr, normal);
  f.Key('b');
  EXPECT_EQ(f.platform->At(1, 24).attr, normal) << "the second B removes the highlight";
}

}  // namespace
