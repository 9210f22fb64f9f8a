#include "platform/terminal/terminal_keys.h"

#include <curses.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

std::string Show(std::optional<BiosKey> key) {
  if (!key) return "none";
  return std::to_string(key->ascii) + "/" + std::to_string(key->scan);
}

std::string Show(BiosKey key) { return Show(std::optional<BiosKey>(key)); }

struct CodeCase {
  int code;
  BiosKey key;
};

// clang-format off
const CodeCase kCodeCases[] = {
    {KEY_F(1),      {0, 0x3B}},
    {KEY_F(10),     {0, 0x44}},
    {KEY_F(13),     {0, 0x54}},  // Shift-F1
    {KEY_F(22),     {0, 0x5D}},  // Shift-F10
    {KEY_F(25),     {0, 0x5E}},  // Ctrl-F1
    {KEY_F(34),     {0, 0x67}},  // Ctrl-F10
    {KEY_F(49),     {0, 0x68}},  // Alt-F1
    {KEY_F(58),     {0, 0x71}},  // Alt-F10
    {KEY_HOME,      {0, 0x47}},
    {KEY_UP,        {0, 0x48}},
    {KEY_PPAGE,     {0, 0x49}},
    {KEY_LEFT,      {0, 0x4B}},
    {KEY_RIGHT,     {0, 0x4D}},
    {KEY_END,       {0, 0x4F}},
    {KEY_DOWN,      {0, 0x50}},
    {KEY_NPAGE,     {0, 0x51}},
    {KEY_IC,        {0, 0x52}},
    {KEY_DC,        {0, 0x53}},
    {KEY_BTAB,      {0, 0x0F}},
    {KEY_A1,        {0, 0x47}},  // keypad corners: Home, PgUp, End, PgDn
    {KEY_A3,        {0, 0x49}},
    {KEY_C1,        {0, 0x4F}},
    {KEY_C3,        {0, 0x51}},
    {KEY_B2,        {0, 0x4C}},
    {KEY_ENTER,     {13, 0x1C}},
    {KEY_BACKSPACE, {8, 0x0E}},
};

struct NameCase {
  const char* name;
  BiosKey key;
};

const NameCase kNameCases[] = {
    {"kLFT5", {0, 0x73}},
    {"kRIT5", {0, 0x74}},
    {"kEND5", {0, 0x75}},
    {"kNXT5", {0, 0x76}},
    {"kHOM5", {0, 0x77}},
    {"kPRV5", {0, 0x84}},
    {"kDC5",  {0, 0x93}},
    {"kpADD", {'+', 0x0D}},
    {"kpSUB", {'-', 0x0C}},
};
// clang-format on

TEST(TerminalKeysTest, KeyCodesGiveTheirPcCodes) {
  for (const CodeCase& c : kCodeCases) {
    EXPECT_EQ(Show(KeyForCode(c.code)), Show(c.key)) << keyname(c.code);
  }
}

TEST(TerminalKeysTest, ExtendedKeyNamesGiveTheirPcCodes) {
  for (const NameCase& c : kNameCases) {
    EXPECT_EQ(Show(KeyForName(c.name)), Show(c.key)) << c.name;
  }
}

TEST(TerminalKeysTest, KeysThePcHasNoCodeForGiveNothing) {
  EXPECT_EQ(Show(KeyForCode(KEY_MOUSE)), "none");
  EXPECT_EQ(Show(KeyForCode(KEY_F(40))), "none");  // Shift-Ctrl-F4
  EXPECT_EQ(Show(KeyForName("kLFT7")), "none");
  EXPECT_EQ(Show(KeyForName("")), "none");
}

TEST(TerminalKeysTest, BytesArePlainKeysWithDelAsBackspace) {
  struct ByteCase {
    int byte;
    const char* key;
  };
  const ByteCase cases[] = {
      {13, "13/28"}, {9, "9/15"},   {8, "8/14"},    {127, "8/14"},  {27, "27/1"},
      {3, "3/46"},   {19, "19/31"}, {17, "17/16"},  {'a', "97/30"}, {'Z', "90/44"},
      {'7', "55/8"}, {0, "none"},   {0x80, "none"},
  };
  for (const ByteCase& c : cases) EXPECT_EQ(Show(KeyForByte(c.byte)), c.key) << c.byte;
}

TEST(TerminalKeysTest, AltGivesTheScanCodeOfTheKey) {
  EXPECT_EQ(Show(AltKeyFor('c')), "0/46");
  EXPECT_EQ(Show(AltKeyFor('C')), "0/46");
  EXPECT_EQ(Show(AltKeyFor('x')), "0/45");
  EXPECT_EQ(Show(AltKeyFor('1')), "0/120");
  EXPECT_EQ(Show(AltKeyFor('0')), "0/129");
  EXPECT_EQ(Show(AltKeyFor(';')), "none");
}

TEST(TerminalKeysTest, AlternativeFormsOfTheCursorAndEditingKeys) {
  struct SequenceCase {
    const char* bytes;
    const char* key;
  };
  // clang-format off
  const SequenceCase cases[] = {
      {"\033[1~", "0/71"}, {"\033[7~", "0/71"}, {"\033[H", "0/71"}, {"\033OH", "0/71"},
      {"\033[4~", "0/79"}, {"\033[8~", "0/79"}, {"\033[F", "0/79"}, {"\033OF", "0/79"},
      {"\033[2~", "0/82"}, {"\033[3~", "0/83"}, {"\033[5~", "0/73"}, {"\033[6~", "0/81"},
      {"\033[A",  "0/72"}, {"\033OA",  "0/72"}, {"\033[B", "0/80"}, {"\033OB", "0/80"},
      {"\033[C",  "0/77"}, {"\033OC",  "0/77"}, {"\033[D", "0/75"}, {"\033OD", "0/75"},
      {"\033[9~", "none"}, {"\033[1;5H", "none"}, {"\033[", "none"}, {"", "none"},
  };
  // clang-format on
  for (const SequenceCase& c : cases) {
    EXPECT_EQ(Show(KeyForSequence(c.bytes)), c.key) << c.bytes + 1;
  }
  // Every sequence taught to ncurses stands for a PC key.
  for (const KeySequence& k : AlternativeKeySequences()) {
    EXPECT_NE(Show(KeyForCode(k.code)), "none") << k.bytes + 1;
    EXPECT_EQ(Show(KeyForSequence(k.bytes)), Show(KeyForCode(k.code))) << k.bytes + 1;
  }
}

TEST(TerminalKeysTest, SequencesAreBoundWhereTerminfoGivesNoKeyOrAnother) {
  struct BindCase {
    const char* what;
    int bound;
    int code;
    bool bind;
  };
  const BindCase cases[] = {
      {"not bound", 0, KEY_HOME, true},
      {"bound to the same code", KEY_HOME, KEY_HOME, false},
      {"bound to Find, which is Home too (rxvt, vt220)", KEY_FIND, KEY_HOME, false},
      {"bound to Select, which is End too", KEY_SELECT, KEY_END, false},
      {"bound to a key of another PC code", KEY_F(1), KEY_HOME, true},
      {"bound to a key the PC has no code for", KEY_MOUSE, KEY_END, true},
      {"the start of a longer key", -1, KEY_HOME, false},
  };
  for (const BindCase& c : cases) EXPECT_EQ(NeedsBinding(c.bound, c.code), c.bind) << c.what;
}

}  // namespace
