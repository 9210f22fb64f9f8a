#include "document/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Utf8, EncodesAndDecodesEveryLength) {
  for (char32_t c : {U'A', U'é', U'╔', U'\U0001F600'}) {
    std::string s;
    AppendUtf8(c, &s);
    size_t pos = 0;
    char32_t back = 0;
    EXPECT_TRUE(NextUtf8(s, &pos, &back));
    EXPECT_EQ(back, c);
    EXPECT_EQ(pos, s.size());
  }
}

TEST(Utf8, MalformedSequencesFailAndStepOneByte) {
  for (std::string bad : {"\x80", "\xC3", "\xE2\x95", "\xC0\x80", "\xED\xA0\x80", "\xF8\x88"}) {
    size_t pos = 0;
    char32_t c;
    EXPECT_FALSE(NextUtf8(bad, &pos, &c)) << bad;
    EXPECT_EQ(pos, 1u);
  }
}

}  // namespace
