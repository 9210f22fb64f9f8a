/*
 * Checks FindInFoldedLines by folding random lines into one buffer, searching it, and comparing
 * line and position with a search of the same lines one at a time through FindUpperCased. Fixed
 * seeds make a failing round repeatable.
 */
#include "search/line_match.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

FoldedText Folded(const std::vector<std::string>& lines) {
  FoldedText text;
  for (size_t n = 0; n <= lines.size(); ++n) {
    // The loop runs one step past the last line, so the line after the end also gets a start when
    // its index is a multiple of kLinesPerStart; FindInFoldedLines asks for start(last + 1).
    if (n % FoldedText::kLinesPerStart == 0) text.starts.push_back(static_cast<uint32_t>(text.chars.size()));
    if (n == lines.size()) break;
    for (char c : lines[n]) text.chars.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c);
    text.lengths.push_back(static_cast<uint8_t>(lines[n].size()));
  }
  return text;
}

// Line by line with FindUpperCased: what the run of lines must give.
LineHit Reference(const std::vector<std::string>& lines, int first, int last,
                  const std::string& needle, bool backward) {
  LineHit hit;
  for (int n = std::max(first, 1); n <= std::min<int>(last, lines.size()); ++n) {
    const int position = FindUpperCased(lines[n - 1], needle);
    if (position == 0) continue;
    // Backward keeps overwriting, so the last matching line wins, still with its first occurrence.
    hit = {n, position};
    if (!backward) break;
  }
  return hit;
}

TEST(FindInFoldedLines, AsFindUpperCasedLineByLineOverAnyRun) {
  struct Case {
    uint32_t seed;
    const char* alphabet;
    const char* needle;  // upper-cased
  };
  // Short lines of few letters: needles often stand across two lines there, which is no hit.
  const Case cases[] = {{1, "abAB", "AB"}, {2, "qQuU x", "QUQ"}, {3, "aA[{@`", "[A"},
                        {4, "xyz", "X"},   {5, "eE", "EEEEEE"},  {6, "ab\x82", "\x82" "B"}};
  for (const Case& c : cases) {
    std::mt19937 random(c.seed);
    const std::string alphabet = c.alphabet;
    for (int k = 0; k < 300; ++k) {
      std::vector<std::string> lines(random() % 150);
      for (std::string& line : lines) {
        line.resize(random() % 9);
        for (char& ch : line) ch = alphabet[random() % alphabet.size()];
      }
      const FoldedText text = Folded(lines);
      const int first = static_cast<int>(random() % 154) - 2, last = static_cast<int>(random() % 154) - 2;
      for (bool backward : {false, true}) {
        const LineHit got = FindInFoldedLines(text, first, last, c.needle, backward);
        const LineHit want = Reference(lines, first, last, c.needle, backward);
        ASSERT_EQ(got.line, want.line) << "seed " << c.seed << " run " << first << ".." << last;
        ASSERT_EQ(got.position, want.position) << "seed " << c.seed << " line " << got.line;
      }
    }
  }
}

TEST(FindInFoldedLines, EmptyNeedleOrEmptyTextHoldsNothing) {
  EXPECT_EQ(FindInFoldedLines(Folded({"abc"}), 1, 1, "", false).line, 0);
  EXPECT_EQ(FindInFoldedLines(FoldedText{}, 1, 5, "A", true).line, 0);
  EXPECT_EQ(FindInFoldedLines(Folded({"", "", "xa"}), 1, 3, "A", false).position, 2);
}

}  // namespace
