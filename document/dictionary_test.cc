/*
 * Guards the hand-written dictionary table and the functions that index it. Some tests walk all
 * codes and check the stored form of each entry: its length, characters, padding and uniqueness.
 * Others pin the mapping from code to entry and the limits of the code range. The loops use
 * non-fatal expectations, so a single run reports every bad entry with its code.
 */
#include "document/dictionary.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <string_view>

namespace {

TEST(DictionaryTest, HasTheExpectedNumberOfEntriesOfEachLength) {
  std::map<int, int> by_length;
  for (const DictionaryEntry& entry : Dictionary) ++by_length[entry.length];
  // The counts add up to 128, the size of the table. An entry left out of the initializer would be
  // zero-filled and show up here under length 0.
  const std::map<int, int> expected = {{2, 42}, {3, 38}, {4, 24}, {5, 19}, {6, 5}};
  EXPECT_EQ(by_length, expected);
}

TEST(DictionaryTest, EntriesArePrintableAsciiWithoutTilde) {
  for (int code = kFirstDictionaryCode; code <= kLastDictionaryCode; ++code) {
    const DictionaryEntry& entry = Dictionary[code - kFirstDictionaryCode];
    SCOPED_TRACE("code " + std::to_string(code));
    EXPECT_GE(entry.length, 2);
    EXPECT_LE(entry.length, 6);
    // The second condition keeps the loop inside text even when the length under test is wrong.
    for (int i = 0; i < entry.length && i < 6; ++i) {
      // Held as unsigned so that a byte of 128 or more fails the upper limit instead of turning up
      // as a negative number.
      const unsigned char c = entry.text[i];
      EXPECT_GE(c, 32) << "control character at position " << i;
      EXPECT_LT(c, 126) << "'~' or non-ASCII byte at position " << i;
    }
  }
}

// Catches a wrong length in either direction: one too large takes in a padding NUL, one too small
// leaves a character in the unused part. {3, "to "} needs positions 0..2 non-zero and 3..5 zero.
TEST(DictionaryTest, StoredLengthMatchesTextAndUnusedPositionsAreZero) {
  for (int code = kFirstDictionaryCode; code <= kLastDictionaryCode; ++code) {
    const DictionaryEntry& entry = Dictionary[code - kFirstDictionaryCode];
    SCOPED_TRACE("code " + std::to_string(code));
    for (int i = 0; i < 6; ++i) {
      if (i < entry.length) {
        EXPECT_NE(entry.text[i], '\0') << "NUL inside the text at position " << i;
      } else {
        EXPECT_EQ(entry.text[i], '\0') << "unused position " << i << " is not zero";
      }
    }
  }
}

TEST(DictionaryTest, EntriesAreDistinct) {
  // The views point into Dictionary, which has static storage, so they stay valid for the life of
  // the set.
  std::set<std::string_view> seen;
  for (int code = kFirstDictionaryCode; code <= kLastDictionaryCode; ++code) {
    const std::string_view text = Expansion(code);
    // insert reports false in second when an equal string is already there; the message then names
    // the later of the two codes.
    EXPECT_TRUE(seen.insert(text).second) << "code " << code << " repeats \"" << text << "\"";
  }
}

// Pins the offset in Expansion: code 127 must reach index 0 and code 254 index 127.
TEST(DictionaryTest, ExpansionOfFirstAndLastCodes) {
  EXPECT_EQ(Expansion(127), Dictionary.front().view());
  EXPECT_EQ(Expansion(254), Dictionary.back().view());
  EXPECT_EQ(Expansion(127).size(), Dictionary.front().length);
  EXPECT_EQ(Expansion(254).size(), Dictionary.back().length);
}

// The samples include the values on both sides of each limit: 126 and 127, 254 and 255.
TEST(DictionaryTest, IsDictionaryCodeCoversExactly127To254) {
  const struct {
    int byte;
    bool expected;
  } cases[] = {
      {0, false}, {32, false}, {125, false}, {126, false}, {127, true},
      {128, true}, {200, true}, {253, true}, {254, true},  {255, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsDictionaryCode(static_cast<uint8_t>(c.byte)), c.expected) << "byte " << c.byte;
  }
}

}  // namespace
