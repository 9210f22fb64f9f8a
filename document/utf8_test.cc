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
    // The lead byte tells how many bytes to wait for before decoding.
    EXPECT_EQ(Utf8SequenceLength(static_cast<unsigned char>(s[0])), s.size() > 1 ? s.size() : 0);
  }
}

TEST(Utf8, MalformedSequencesFailAndStepOneByte) {
  for (std::string bad : {"\x80", "\xC3", "\xE2\x95", "\xC0\x80", "\xED\xA0\x80", "\xF8\x88"}) {
    size_t pos = 0;
    char32_t c;
    EXPECT_FALSE(NextUtf8(bad, &pos, &c)) << bad;
    EXPECT_EQ(pos, 1u);
  }
  // Bytes that no well-formed sequence starts with.
  for (unsigned char b : {0x80, 0xBF, 0xC0, 0xC1, 0xF5, 0xFF}) EXPECT_EQ(Utf8SequenceLength(b), 0);
}

}  // namespace
