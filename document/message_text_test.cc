/*
 * Runs Printable over a table of inputs and compares each whole result with the expected text.
 */
#include "document/message_text.h"

#include <gtest/gtest.h>

#include <string>

TEST(Printable, EscapesControlsAndBrokenUtf8AndKeepsText) {
  struct Case {
    std::string in, out;
  };
  // The NUL case passes its length, 3, because a string built from the bare literal would end
  // after the x.
  const Case cases[] = {
      {"plain text: 12", "plain text: 12"},
      {"caf\xC3\xA9 \xE2\x95\x90", "caf\xC3\xA9 \xE2\x95\x90"},  // é and ═ stay
      {"a\rb", "a\\rb"},
      {"a\nb\tc", "a\\nb\\tc"},
      {std::string("x\0y", 3), "x\\0y"},
      {"\x1B[2J", "\\x1B[2J"},
      {"del\x7F", "del\\x7F"},
      {"c1 \xC2\x9B", "c1 \\xC2\\x9B"},  // U+009B, the one-byte CSI
      {"cut \xE2\x95", "cut \\xE2\\x95"},
      {"lone \xFF", "lone \\xFF"},
  };
  for (const Case& c : cases) EXPECT_EQ(Printable(c.in), c.out) << c.out;
}
