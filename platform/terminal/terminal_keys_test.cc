/*
 * Checks the key tables by comparing keys as text, so a missing key and a wrong code both show
 * plainly in a failure. The first tests look up single names, bytes and Alt characters against
 * literal codes. The later ones build whole tables with KeySequences from a made-up terminfo
 * entry, passed as a callback, and search them in listing order. That order matters, because the
 * first listing of a byte string is the one that stands.
 */
#include "platform/terminal/terminal_keys.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace {

// Gives ascii/scan in decimal, so an extended key such as Home (scan 0x47) reads "0/71"; "none"
// stands for a key without a PC code.
std::string Show(std::optional<BiosKey> key) {
  if (!key) return "none";
  return std::to_string(key->ascii) + "/" + std::to_string(key->scan);
}

// The explicit optional selects the overload above; passing key as it is would call this one again
// without end.
std::string Show(BiosKey key) { return Show(std::optional<BiosKey>(key)); }

// The expected codes are written as numbers, independent of the tables' constants. For kf24, (24 -
// 1) / 12 gives row 1 and key 12, so the code is 0x87 + 12 - 11 = 0x88.
struct NameCase {
  const char* name;
  BiosKey key;
};

// clang-format off
const NameCase kNameCases[] = {
    {"kf1",   {0, 0x3B}},
    {"kf10",  {0, 0x44}},
    {"kf11",  {0, 0x85}},
    {"kf13",  {0, 0x54}},  // Shift-F1
    {"kf22",  {0, 0x5D}},  // Shift-F10
    {"kf24",  {0, 0x88}},  // Shift-F12
    {"kf25",  {0, 0x5E}},  // Ctrl-F1
    {"kf34",  {0, 0x67}},  // Ctrl-F10
    {"kf49",  {0, 0x68}},  // Alt-F1
    {"kf58",  {0, 0x71}},  // Alt-F10
    {"kf60",  {0, 0x8C}},  // Alt-F12
    {"khome", {0, 0x47}},
    {"kcuu1", {0, 0x48}},
    {"kpp",   {0, 0x49}},
    {"kcub1", {0, 0x4B}},
    {"kcuf1", {0, 0x4D}},
    {"kend",  {0, 0x4F}},
    {"kcud1", {0, 0x50}},
    {"knp",   {0, 0x51}},
    {"kich1", {0, 0x52}},
    {"kdch1", {0, 0x53}},
    {"kcbt",  {0, 0x0F}},
    {"ka1",   {0, 0x47}},  // keypad corners: Home, PgUp, End, PgDn
    {"ka3",   {0, 0x49}},
    {"kc1",   {0, 0x4F}},
    {"kc3",   {0, 0x51}},
    {"kb2",   {0, 0x4C}},
    {"kfnd",  {0, 0x47}},
    {"kent",  {13, 0x1C}},
    {"kbs",   {8, 0x0E}},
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

TEST(TerminalKeysTest, KeyNamesGiveTheirPcCodes) {
  for (const NameCase& c : kNameCases) {
    EXPECT_EQ(Show(KeyForName(c.name)), Show(c.key)) << c.name;
  }
}

TEST(TerminalKeysTest, KeysThePcHasNoCodeForGiveNothing) {
  // The names fail in different ways: kf40 falls in row 3, Shift-Ctrl, which has no codes; kf61 is
  // past the five rows of twelve; kf0 and kf yield number 0 and then match no named key.
  for (const char* name : {"kmous", "kf40", "kf61", "kf0", "kf", "kLFT7", ""}) {
    EXPECT_EQ(Show(KeyForName(name)), "none") << name;
  }
}

// 0 and 0x80 lie just outside the accepted range, while 127 is inside it but gives the same key as
// 8.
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

// Letters give one code in either case. Digits count up from 0x78 for 1, with 0 after 9: 0x78 + 9
// = 129.
TEST(TerminalKeysTest, AltGivesTheScanCodeOfTheKey) {
  EXPECT_EQ(Show(AltKeyFor('c')), "0/46");
  EXPECT_EQ(Show(AltKeyFor('C')), "0/46");
  EXPECT_EQ(Show(AltKeyFor('x')), "0/45");
  EXPECT_EQ(Show(AltKeyFor('1')), "0/120");
  EXPECT_EQ(Show(AltKeyFor('0')), "0/129");
  EXPECT_EQ(Show(AltKeyFor(';')), "none");
}

// The key of a sequence in a table: the first listing of its bytes, "absent" when it has none.
std::string KeyOf(const std::vector<KeyBinding>& table, std::string_view bytes) {
  // Whole strings are compared, so a mere beginning such as ESC [ is absent even though many
  // sequences start with it.
  for (const KeyBinding& k : table) {
    if (k.bytes == bytes) return Show(k.key);
  }
  return "absent";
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
      {"\033[9~", "absent"}, {"\033[1;5H", "absent"}, {"\033[", "absent"}, {"", "absent"},
  };
  // clang-format on
  // A terminal whose entry names no keys has these alone, each a PC key.
  std::vector<KeyBinding> table = KeySequences([](const char*) { return nullptr; });
  for (const SequenceCase& c : cases) EXPECT_EQ(KeyOf(table, c.bytes), c.key) << c.bytes + 1;
  // Every binding is checked, so an alternative form added without a PC key fails here even if no
  // case above lists it.
  for (const KeyBinding& k : table) EXPECT_NE(Show(k.key), "none") << k.bytes.substr(1);
}

// What the entry gives for the same bytes yields to the alternative form, which is the same
// PC key or the one terminals mean by those bytes.
TEST(TerminalKeysTest, TheAlternativeFormsStandWhereTheEntryGivesNoKeyOrAnother) {
  // One made-up entry, capability name to bytes, and the key expected for one byte string in the
  // resulting table.
  struct EntryCase {
    const char* what;
    std::map<std::string, std::string> entry;
    const char* bytes;
    const char* key;
  };
  const EntryCase cases[] = {
      {"not in the entry", {}, "\033[1~", "0/71"},
      {"the entry's Home", {{"khome", "\033[1~"}}, "\033[1~", "0/71"},
      {"Find, which is Home too (rxvt, vt220)", {{"kfnd", "\033[1~"}}, "\033[1~", "0/71"},
      {"Select, which is End too", {{"kslt", "\033[4~"}}, "\033[4~", "0/79"},
      {"a key of another PC code", {{"kf1", "\033[1~"}}, "\033[1~", "0/71"},
      {"a key the PC has no code for", {{"kf40", "\033[4~"}}, "\033[4~", "0/79"},
      {"the start of a longer key", {{"kf1", "\033[1~x"}}, "\033[1~", "0/71"},
      {"a longer key the form starts", {{"kf1", "\033[1~x"}}, "\033[1~x", "0/59"},
      {"the entry's own keys follow", {{"kf1", "\033OP"}, {"kf40", "\033[1;6R"}}, "\033OP", "0/59"},
      {"a key the PC lacks is listed, to be swallowed",
       {{"kf40", "\033[1;6R"}},
       "\033[1;6R",
       "none"},
      {"an empty capability is none", {{"kf1", ""}}, "", "absent"},
  };
  for (const EntryCase& c : cases) {
    // The return type is spelled out because the two branches mix a string pointer and nullptr.
    // The pointers stay valid during the call, since the map outlives it, and the table keeps its
    // own copies of the bytes.
    std::vector<KeyBinding> table = KeySequences([&](const char* name) -> const char* {
      auto it = c.entry.find(name);
      return it != c.entry.end() ? it->second.c_str() : nullptr;
    });
    EXPECT_EQ(KeyOf(table, c.bytes), c.key) << c.what;
  }
}

}  // namespace
