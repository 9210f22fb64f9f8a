/*
 * Checks both conversions with characters of one to four UTF-8 bytes, then with broken input in
 * each direction.
 */
#include "platform/console/console_text.h"

#include <gtest/gtest.h>

namespace {

TEST(ConsoleText, Utf8AndUtf16RoundTrip) {
  const std::string text = "A\xC3\xA9\xE2\x95\x94\xF0\x9F\x98\x80";  // A, é, ╔, an emoji
  const std::wstring wide = WideFromUtf8(text);
  ASSERT_EQ(wide.size(), 5u);  // the emoji takes a surrogate pair
  EXPECT_EQ(static_cast<char16_t>(wide[1]), u'\u00E9');
  EXPECT_EQ(static_cast<char16_t>(wide[2]), u'\u2554');
  EXPECT_EQ(Utf8FromWide(wide), text);
}

TEST(ConsoleText, MalformedInputBecomesTheReplacementCharacter) {
  EXPECT_EQ(static_cast<char16_t>(WideFromUtf8("\xFF")[0]), u'\uFFFD');
  // The x after the lone surrogate must survive, which shows that only one unit was replaced.
  const wchar_t lone[] = {static_cast<wchar_t>(0xD800), L'x', 0};
  EXPECT_EQ(Utf8FromWide(lone), "\xEF\xBF\xBDx");
}

}  // namespace
