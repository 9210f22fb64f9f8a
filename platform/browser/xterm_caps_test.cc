/*
 * Checks the built-in terminal description: that its parameterised strings parse and expand
 * without terminfo, and that typical key sequences lead to the right PC scan codes.
 */
#include "platform/browser/xterm_caps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/pc_keys.h"

namespace {

TEST(XtermJsCaps, EveryParameterisedStringHasThePlainForm) {
  const TerminalCaps c = XtermJsCaps();
  // The list is kept by hand: a new parameterised capability is checked only once it is added
  // here.
  for (const std::string* cap : {&c.cup, &c.hpa, &c.vpa, &c.cuu, &c.cud, &c.cub, &c.cuf, &c.il,
                                 &c.dl, &c.csr, &c.setaf, &c.setab, &c.indn, &c.rin, &c.ech}) {
    PlainCap plain;
    EXPECT_TRUE(plain.Parse(*cap)) << *cap;
  }
  // What needs terminfo's conditionals is left out: the presenter does without.
  EXPECT_TRUE(c.sgr.empty());
  EXPECT_TRUE(c.rep.empty());
}

TEST(XtermJsCaps, ExpandCapFormatsWithoutTerminfo) {
  const TerminalCaps c = XtermJsCaps();
  struct Case {
    // A reference into c, which therefore has to outlive the cases.
    const std::string& cap;
    int a, b;
    const char* want;
  };
  const Case cases[] = {
      {c.cup, 0, 0, "\033[1;1H"},   {c.cup, 24, 79, "\033[25;80H"},
      {c.csr, 1, 23, "\033[2;24r"}, {c.setab, 12, 0, "\033[48;5;12m"},
      {c.cuf, 7, 0, "\033[7C"},     {c.bold, 0, 0, "\033[1m"},
  };
  // want + 1 skips the escape character, so that a failure message prints as plain text.
  for (const Case& k : cases) EXPECT_EQ(ExpandCap(k.cap, k.a, k.b), k.want) << k.want + 1;
  EXPECT_EQ(ExpandCap("", 1), "");
}

TEST(XtermJsKeySequences, TheKeysXtermJsSends) {
  const std::vector<KeyBinding> keys = XtermJsKeySequences();
  // Gives nullopt for unknown bytes and also for a binding that has no key; the first binding with
  // these bytes decides.
  auto key_of = [&](const std::string& bytes) -> std::optional<BiosKey> {
    auto it = std::find_if(keys.begin(), keys.end(),
                           [&](const KeyBinding& k) { return k.bytes == bytes; });
    return it == keys.end() ? std::nullopt : it->key;
  };
  struct Case {
    const char* bytes;
    uint8_t scan;
  };
  // Normal and application cursor modes, the editing keys, a function key and Ctrl with one.
  const Case cases[] = {
      {"\033[A", keys::kUp},    {"\033OA", keys::kUp},          {"\033[6~", keys::kPgDn},
      {"\033[5~", keys::kPgUp}, {"\033[H", keys::kHome},        {"\033[F", keys::kEnd},
      {"\033OP", keys::kF1},    {"\033[1;5D", keys::kCtrlLeft},
  };
  for (const Case& c : cases) {
    const std::optional<BiosKey> key = key_of(c.bytes);
    // ASSERT ends the test here, before the next line would dereference an empty optional.
    ASSERT_TRUE(key.has_value()) << c.bytes + 1;
    EXPECT_EQ(key->scan, c.scan) << c.bytes + 1;
  }
}

}  // namespace
