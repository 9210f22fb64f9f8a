/*
 * Feeds hand-built console events to BiosKeyForConsole and compares the ASCII and scan codes that
 * come back. Key builds an event, a table of KeyCase rows pairs events with the codes they must
 * give, and a second test holds events that must give no key.
 */
#include "platform/console/console_keys.h"

#include <gtest/gtest.h>

#include "platform/pc_keys.h"

namespace {

// Spelled out because the Windows header with the VK_ names is not included. Letters and digits
// need no constant: their virtual key is the ASCII code of the capital or digit.
constexpr uint16_t kVkBack = 0x08, kVkTab = 0x09, kVkReturn = 0x0D, kVkEscape = 0x1B;
constexpr uint16_t kVkHome = 0x24, kVkLeft = 0x25, kVkUp = 0x26, kVkRight = 0x27;
constexpr uint16_t kVkEnd = 0x23, kVkPrior = 0x21, kVkNext = 0x22, kVkDelete = 0x2E;
constexpr uint16_t kVkF1 = 0x70, kVkShift = 0x10, kVkControl = 0x11;
constexpr uint32_t kCtrl = kConsoleLeftCtrl, kAlt = kConsoleLeftAlt, kShift = kConsoleShift;

// The scan field stays 0, so an expected scan such as 0x1E for 'A' has to come from the other
// fields.
ConsoleKeyEvent Key(uint16_t vk, char16_t ch, uint32_t control = 0) {
  return ConsoleKeyEvent{true, vk, 0, ch, control};
}

// An extended key is expected as ascii 0 with its code in scan.
struct KeyCase {
  const char* what;
  ConsoleKeyEvent event;
  uint8_t ascii, scan;
};

TEST(ConsoleKeys, EventsGiveTheBiosCodesOfTheTerminalsTable) {
  // F keys count up from kVkF1, so F3 is kVkF1 + 2 = 0x72, while FKey takes the number 3. The
  // AltGr row sets Ctrl and Alt together (0x0009) and expects '@' with 0x03, the scan code of the
  // US 2 key and not of Q: the scan follows the character.
  const KeyCase cases[] = {
      {"letter", Key('A', u'a'), 'a', 0x1E},
      {"capital", Key('A', u'A', kShift), 'A', 0x1E},
      {"digit", Key('1', u'1'), '1', 0x02},
      {"Enter", Key(kVkReturn, u'\r'), keys::kEnter, 0x1C},
      {"Backspace", Key(kVkBack, u'\b'), keys::kBackspace, 0x0E},
      {"Esc", Key(kVkEscape, 0x1B), keys::kEsc, 0x01},
      {"Tab", Key(kVkTab, u'\t'), keys::kTab, 0x0F},
      // Wine reports these four with character 0: the virtual key decides. (Home and End
      // come from Wine's console only as ESC[H and ESC[F, which the terminal table reads.)
      {"Esc with character 0", Key(kVkEscape, 0), keys::kEsc, 0x01},
      {"Enter with character 0", Key(kVkReturn, 0), keys::kEnter, 0x1C},
      {"Tab with character 0", Key(kVkTab, 0), keys::kTab, 0x0F},
      {"Backspace with character 0", Key(kVkBack, 0), keys::kBackspace, 0x0E},
      {"Ctrl-C arrives as 3", Key('C', 3, kCtrl), 3, 0x2E},
      {"Ctrl-S arrives as 19", Key('S', 19, kConsoleRightCtrl), 19, 0x1F},
      {"accented letter through code page 437", Key(0xDE, u'\u00E9'), 0x82, 0},
      {"AltGr types its character", Key('Q', u'@', kCtrl | kConsoleRightAlt), '@', 0x03},
      {"F1", Key(kVkF1, 0), 0, keys::kF1},
      {"F10", Key(kVkF1 + 9, 0), 0, keys::kF10},
      {"Shift-F3", Key(kVkF1 + 2, 0, kShift), 0, keys::FKey(keys::kShiftF1, 3)},
      {"Ctrl-F5", Key(kVkF1 + 4, 0, kCtrl), 0, keys::FKey(keys::kCtrlF1, 5)},
      {"Alt-F10", Key(kVkF1 + 9, 0, kAlt), 0, keys::FKey(keys::kAltF1, 10)},
      {"F12", Key(kVkF1 + 11, 0), 0, 0x86},
      {"Up", Key(kVkUp, 0), 0, keys::kUp},
      {"Home", Key(kVkHome, 0), 0, keys::kHome},
      {"End", Key(kVkEnd, 0), 0, keys::kEnd},
      {"PgUp", Key(kVkPrior, 0), 0, keys::kPgUp},
      {"PgDn", Key(kVkNext, 0), 0, keys::kPgDn},
      {"Del", Key(kVkDelete, 0), 0, keys::kDel},
      {"Shift-Right stays Right", Key(kVkRight, 0, kShift), 0, keys::kRight},
      {"Ctrl-Left", Key(kVkLeft, 0, kCtrl), 0, keys::kCtrlLeft},
      {"Ctrl-Home", Key(kVkHome, 0, kCtrl), 0, keys::kCtrlHome},
      {"Ctrl-PgUp", Key(kVkPrior, 0, kCtrl), 0, keys::kCtrlPgUp},
      {"Ctrl-PgDn", Key(kVkNext, 0, kCtrl), 0, keys::kCtrlPgDn},
      {"Shift-Tab", Key(kVkTab, u'\t', kShift), 0, keys::kShiftTab},
      {"Alt-C is C's scan code", Key('C', u'c', kAlt), 0, keys::kAltC},
      {"Alt with the right Alt key", Key('X', 0, kConsoleRightAlt), 0, 0x2D},
      {"Alt-1", Key('1', u'1', kAlt), 0, 0x78},
      {"Alt-0", Key('0', u'0', kAlt), 0, 0x81},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<BiosKey> key = BiosKeyForConsole(c.event);
    // Ends the test at the first row without a key, because reading through an empty optional
    // below would be undefined.
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(key->ascii, c.ascii);
    EXPECT_EQ(key->scan, c.scan);
  }
}

TEST(ConsoleKeys, ReleasesModifiersAloneAndUnknownKeysGiveNothing) {
  // The same event as the letter row above but for down, so the release alone accounts for the
  // empty result.
  ConsoleKeyEvent released = Key('A', u'a');
  released.down = false;
  EXPECT_FALSE(BiosKeyForConsole(released));
  EXPECT_FALSE(BiosKeyForConsole(Key(kVkShift, 0, kShift)));
  EXPECT_FALSE(BiosKeyForConsole(Key(kVkControl, 0, kCtrl)));
  EXPECT_FALSE(BiosKeyForConsole(Key(0xE9, u'\u20AC')));  // no code page 437 glyph
  EXPECT_FALSE(BiosKeyForConsole(Key(0x2C, 0)));          // Print Screen: no code at all
}

}  // namespace
