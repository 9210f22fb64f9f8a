#include "viewer/panning.h"

#include <gtest/gtest.h>

#include "screen/direct_write.h"
#include "tests/fixtures/viewer_fixture.h"

namespace {

// Whether a pan redraws is seen from a scribble on the page: a redraw removes it.
TEST(Panning, RedrawsOnlyWhenItTakesEffect) {
  struct Case {
    void (*pan)(Viewer&);
    int start;
    int offset;
    bool redrawn;
  };
  // clang-format off
  const Case cases[] = {
      {PanLeft, 0, 0, true},  // already at the left edge, still redrawn
      {PanLeft, 7, 0, true},
      {PanLeft, 8, 0, true},
      {PanLeft, 20, 12, true},
      {PanRight, 0, 8, true},
      {PanRight, 185, 193, true},
      {PanRight, 186, 186, false},
      {PanRight, 193, 193, false},
  };
  // clang-format on
  for (const Case& c : cases) {
    ViewerFixture f(SpecWithLines({std::string(240, 'a') + "END"}));
    f.Start();
    f.v.view.ColOffset = static_cast<uint8_t>(c.start);
    PokeText(f.v.screen, 1, 5, 0x07, "scribble");
    c.pan(f.v);
    EXPECT_EQ(f.v.view.ColOffset, c.offset) << c.start;
    EXPECT_EQ(f.Row(5).substr(0, 8) == "scribble", !c.redrawn) << c.start;
  }
}

TEST(Panning, TheLineMovesByEightColumns) {
  ViewerFixture f(SpecWithLines({"0123456789abcdefghij"}));
  f.Start();
  PanRight(f.v);
  EXPECT_EQ(f.Row(2).substr(1, 11), "9abcdefghij");  // column 1 marks the hidden start
  PanLeft(f.v);
  EXPECT_EQ(f.Row(2).substr(0, 4), "0123");
}

}  // namespace
