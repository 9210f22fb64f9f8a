#include "output/sent_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TextLineForPeople, StoredBytesOrUtf8ThenTheLineEnd) {
  struct Case {
    std::string cp437;
    std::string utf8;  // through the screen's table
  };
  const Case cases[] = {
      {"plain ASCII ~{}", "plain ASCII ~{}"},
      {"caf\x82", "caf\u00e9"},
      {"\xC4\xB3\xDB", "\u2500\u2502\u2588"},  // line drawing and a block
      {"\x01\x1A\x7F", "\u263a\u2192\u2302"},  // the graphic glyphs of control bytes
      {std::string("\0\xFF", 2), "  "},        // shown as blanks
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextLineForPeople(c.cp437, {"\n", false}), c.cp437 + "\n") << c.utf8;
    EXPECT_EQ(TextLineForPeople(c.cp437, {"\n", true}), c.utf8 + "\n") << c.utf8;
    EXPECT_EQ(TextLineForPeople(c.cp437, {"\r\n", true}), c.utf8 + "\r\n") << c.utf8;
  }
  EXPECT_EQ(SentPreamble({"\r\n", true}), "\r\n\r\n");
}

}  // namespace
