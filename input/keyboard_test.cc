/*
 * Queues keys and terminal resizes on the test platform and checks the code and flags that the
 * keyboard functions give back. The code alone is ambiguous, 72 being both "H" and Up, so
 * ExtendedKey is checked along with it.
 */
#include "input/keyboard.h"

#include <gtest/gtest.h>

#include "testing/test_viewer.h"

namespace {

TEST(GetKey, PlainKeysGiveTheirByteAndExtendedKeysTheirScanCode) {
  struct Case {
    BiosKey key;
    uint8_t code;
    bool extended;
  };
  const Case cases[] = {
      {keys::Plain('H'), 72, false},  // shares its code with Up
      {keys::Extended(keys::kUp), 72, true},
      {keys::Plain(keys::kEnter), 13, false},
      {keys::Plain(keys::kEsc), 27, false},
      {keys::Plain(keys::kBackspace), 8, false},
      {keys::Plain(12), 12, false},  // Ctrl-L
      {keys::Extended(keys::kShiftTab), 15, true},
      {keys::Extended(keys::kCtrlPgUp), 132, true},
      {keys::Plain(0xE9), 0xE9, false},
  };
  TestViewer t;
  for (const Case& c : cases) {
    t.platform.Press(c.key);
    // Starts from the opposite value, so the check fails if GetKey leaves the flag alone.
    t.v.input.ExtendedKey = !c.extended;
    EXPECT_EQ(GetKey(t.v), c.code) << int{c.code};
    EXPECT_EQ(t.v.input.ExtendedKey, c.extended) << int{c.code};
  }
}

TEST(GetKeyOrResize, ReportsAResizeBeforeTheWaitingKey) {
  TestViewer t;
  t.platform.PressExtended(keys::kPgDn);
  // Comes after the key press, yet is reported first; the key must stay queued for the next call.
  t.platform.Resize(30);
  bool resized = false;
  EXPECT_EQ(GetKeyOrResize(t.v, &resized), 0);
  EXPECT_TRUE(resized);
  EXPECT_EQ(t.platform.keys_queued(), 1u);

  EXPECT_EQ(GetKeyOrResize(t.v, &resized), keys::kPgDn);
  EXPECT_FALSE(resized);
  EXPECT_TRUE(t.v.input.ExtendedKey);
}

TEST(GetKey, DoesNotWakeOnAResize) {
  TestViewer t;
  t.platform.Press("a");
  // GetKey reads again after a resize, so the caller sees nothing but the "a".
  t.platform.Resize(30);
  EXPECT_EQ(GetKey(t.v), 'a');
  EXPECT_FALSE(t.v.input.ExtendedKey);
}

TEST(InitKeyboard, MonochromeOnlyInVideoMode7) {
  struct Case {
    DisplayClass display;
    bool monochrome;
  };
  const Case cases[] = {
      {DisplayClass::kVgaColour, false},
      {DisplayClass::kCga, false},
      {DisplayClass::kMonochrome, true},
  };
  for (const Case& c : cases) {
    TestViewer t(c.display);
    // Preset to the wrong value, so InitKeyboard must both set and clear it.
    t.v.input.Monochrome = !c.monochrome;
    InitKeyboard(t.v);
    EXPECT_EQ(t.v.input.Monochrome, c.monochrome) << static_cast<int>(c.display);
  }
}

}  // namespace
