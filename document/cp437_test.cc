/*
 * Checks the code page 437 mapping in both directions: bytes to characters against a table of
 * samples, characters back to bytes by round trip and by special cases, and a whole string to
 * UTF-8.
 */
#include "document/cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Cp437, TableSpotChecks) {
  struct Case {
    int byte;
    char32_t shows;
  };
  const Case cases[] = {
      {0, U' '},   {1, U'☺'},   {3, U'♥'},   {9, U'○'},   {13, U'♪'},  {16, U'►'},  {21, U'§'},
      {27, U'←'},  {31, U'▼'},  {32, U' '},  {65, U'A'},  {126, U'~'}, {127, U'⌂'}, {128, U'Ç'},
      {154, U'Ü'}, {158, U'₧'}, {169, U'⌐'}, {176, U'░'}, {179, U'│'}, {196, U'─'}, {201, U'╔'},
      {206, U'╬'}, {219, U'█'}, {223, U'▀'}, {224, U'α'}, {225, U'ß'}, {227, U'π'}, {230, U'µ'},
      {236, U'∞'}, {248, U'°'}, {249, U'∙'}, {250, U'·'}, {253, U'²'}, {254, U'■'}, {255, U' '},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Cp437ToUnicode(static_cast<uint8_t>(c.byte)), c.shows) << "byte " << c.byte;
}

// Bytes 0 and 255 stay out: both show a blank, and a plain blank maps back to 32.
TEST(Cp437, ReverseLookupRoundTripsEveryByteFrom1To254) {
  for (int b = 1; b <= 254; ++b)
    EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(static_cast<uint8_t>(b))), b) << "byte " << b;
}

TEST(Cp437, ReverseLookupOfBlanksControlsAndMissingCharacters) {
  EXPECT_EQ(UnicodeToCp437(U' '), 32);
  EXPECT_EQ(UnicodeToCp437(U'\u00A0'), 255);
  EXPECT_EQ(UnicodeToCp437(U'\0'), -1);
  EXPECT_EQ(UnicodeToCp437(U'\t'), -1);
  EXPECT_EQ(UnicodeToCp437(U'\x7F'), -1);
  EXPECT_EQ(UnicodeToCp437(U'€'), -1);
  EXPECT_EQ(UnicodeToCp437(U'—'), -1);
  EXPECT_EQ(UnicodeToCp437(U'\U0001F600'), -1);
}

// The bytes are 201, 205 and 187; each becomes a three-byte UTF-8 sequence.
TEST(Cp437, ToUtf8ByteByByte) {
  EXPECT_EQ(Cp437ToUtf8("\xC9\xCD\xBB"), "╔═╗");
}

}  // namespace
