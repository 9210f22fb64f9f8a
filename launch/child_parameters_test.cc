/*
 * Checks that ChildParameters turns stored code page 437 bytes into UTF-8 when the text
 * conventions ask for it and passes them through unchanged otherwise.
 */
#include "launch/child_parameters.h"

#include <gtest/gtest.h>

namespace {

TEST(ChildParameters, CodePage437BytesBecomeUtf8WhereTextIsUtf8) {
  const struct {
    const char* what;
    std::string_view stored;
    bool utf8;
    // The length may grow: 0x81 becomes two bytes, C3 BC, and 0xC9 three, E2 95 94.
    std::string_view child;
  } cases[] = {
      {"ASCII alike", "-l /tmp", true, "-l /tmp"},
      {"u umlaut, n, i diaeresis", "\x81n\x8B", true, "\xC3\xBCn\xC3\xAF"},
      {"box drawing and a space", "\xC9\xCD \xBB", true, "\xE2\x95\x94\xE2\x95\x90 \xE2\x95\x97"},
      {"not a UTF-8 locale: as stored", "\x81n\x8B", false, "\x81n\x8B"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ChildParameters(c.stored, TextConventions{.line_end = "\n", .utf8 = c.utf8}), c.child)
        << c.what;
  }
}

}  // namespace
