/*
 * Pins down the folded text: what the decoder drops or keeps, and which bytes the fold may change.
 * Fixture images are built from given lines with dictionary compression off, decoded by
 * FoldDocumentText and compared line by line.
 */
#include "document/folded_text.h"

#include <gtest/gtest.h>

#include "tests/fixtures/fixture_image.h"

namespace {

TEST(FoldDocumentText, EveryLineWithoutCodesAToZUpperCased) {
  const std::vector<std::string> lines = {"caf\x82 \006Bold\005 az{", "", "-C-screen only",
                                          "AZ@[`{ \x81"};
  ImageSpec spec = SpecWithLines(lines);
  spec.Compressed = 0;  // bytes from 127 up are characters, not dictionary codes
  FixtureDocument f = BindFixture(MakeImage(spec));
  const FoldedText text = FoldDocumentText(f.doc, static_cast<uint16_t>(lines.size()));
  ASSERT_EQ(text.line_count(), 4);
  EXPECT_EQ(text.line(1), "CAF\x82 BOLD AZ{");
  EXPECT_EQ(text.line(2), "");
  EXPECT_EQ(text.line(3), "-C-SCREEN ONLY");
  EXPECT_EQ(text.line(4), "AZ@[`{ \x81");
  // Zero and line_count + 1 lie just outside the range that line() accepts, so it returns an empty
  // view before start() would index anything.
  EXPECT_EQ(text.line(0), "");
  EXPECT_EQ(text.line(5), "");
}

TEST(FoldDocumentText, EveryByteAtEveryPlaceOfAWord) {
  std::vector<std::string> lines;
  for (int shift = 0; shift < 8; ++shift) {
    std::string line(static_cast<size_t>(shift), '.');
    for (int b = 0x20; b <= 0xFE; ++b) line.push_back(static_cast<char>(b));
    lines.push_back(line);
  }
  ImageSpec spec = SpecWithLines(lines);
  spec.Compressed = 0;
  FixtureDocument f = BindFixture(MakeImage(spec));
  const FoldedText text = FoldDocumentText(f.doc, static_cast<uint16_t>(lines.size()));
  for (size_t n = 1; n <= lines.size(); ++n) {
    // Folding one character at a time gives an expected value that owes nothing to the eight-byte
    // arithmetic under test.
    std::string folded = lines[n - 1];
    for (char& c : folded)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    EXPECT_EQ(text.line(static_cast<int>(n)), folded) << n;
  }
}

}  // namespace
