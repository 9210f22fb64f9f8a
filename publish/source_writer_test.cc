/*
 * Checks DecodeImage by round trip: an image is decoded to source, the source is built, and the
 * bytes must equal the image. Images come from the fixture source through BuildImage, or from
 * MakeImage and are then altered in the header or blocks to reach layouts that docbuild does not
 * produce itself. An altered image must still pass CheckImage before it is decoded, because
 * DecodeImage refuses one with faults. Several cases also look for a piece of the decoded source,
 * which shows that the intended form was used and not merely that the bytes came back.
 */
#include "publish/source_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "document/dictionary.h"
#include "document/image_check.h"
#include "document/line_decoder.h"
#include "tests/fixtures/fixture_image.h"
#include "publish/image_builder.h"
#include "publish/run_coder.h"

namespace {

using namespace std::string_literals;

// Binary mode keeps the line ends as stored. A file that cannot be opened gives an empty string,
// which the tests catch by asserting on the source or on the image built from it.
std::string ReadFixture() {
  std::ifstream in(EVERY_FORM_SOURCE, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A failed build is recorded with its first error, but the test goes on with whatever image the
// result holds; callers that index into the image assert that it is not empty first.
std::vector<uint8_t> Build(const std::string& source) {
  BuildResult result;
  std::vector<SourceError> errors;
  EXPECT_TRUE(BuildImage(source, &result, &errors))
      << (errors.empty() ? "" : std::to_string(errors[0].line) + ": " + errors[0].message);
  return result.image;
}

std::string Decode(const std::vector<uint8_t>& image) {
  std::string source, error;
  EXPECT_TRUE(DecodeImage(image, &source, &error)) << error;
  return source;
}

// Decoding and building again gives the very same bytes.
void ExpectRoundTrip(const std::vector<uint8_t>& image, const std::string& what) {
  // A fatal assertion ends this helper only, not the test that called it, so a loop over cases
  // carries on with the next one.
  ASSERT_TRUE(CheckImage(image).ok()) << what;
  const std::string source = Decode(image);
  EXPECT_EQ(Build(source), image) << what << "\n" << source.substr(0, 3000);
}

TEST(DecodeImage, EveryFormFixtureRoundTrips) {
  const std::string source = ReadFixture();
  ASSERT_FALSE(source.empty()) << EVERY_FORM_SOURCE;
  const std::vector<uint8_t> image = Build(source);
  ASSERT_TRUE(CheckImage(image).ok());
  const std::string decoded = Decode(image);
  EXPECT_EQ(Build(decoded), image);
  // docbuild's own images need no patches, and the one raw line of the fixture stays raw.
  EXPECT_NE(decoded.find("\n@raw 00 2a 09\n"), std::string::npos) << decoded;
  // The first and last occurrence being the same means there is at most one; with the expectation
  // above, exactly one.
  EXPECT_EQ(decoded.find("@raw"), decoded.rfind("@raw")) << decoded;
  EXPECT_EQ(decoded.find("@patch"), std::string::npos) << decoded;
  EXPECT_EQ(decoded.find("@fill"), std::string::npos) << decoded;
}

// Reads the built fixture through GetLineText instead of DecodeImage. A round trip alone would
// miss a mistake that the encoder and the source writer share; comparing with literal text does
// not.
TEST(DecodeImage, EveryFormFixtureDecodesToItsText) {
  std::vector<uint8_t> image = Build(ReadFixture());
  ASSERT_FALSE(image.empty());
  DocHeader& h = HeaderOf(image);
  // The texts are code page 437 bytes as the line decoder returns them. Literals are split where a
  // hex digit follows an escape: \x06 directly before "first" would take in the f as a third
  // digit.
  const std::vector<std::string> expected = {
      "This document shows every form a manuscript line can take.",
      "Highlights: \x06"
      "first\x05, \x10second\x11 and \x03third\x04.",
      "A brace is written twice: {like this}.",
      "        A tab starts this line.",
      "A form feed\x0C"
      "and a page break~inside text.",
      "@ starts with an at sign.",
      "",
      "-C-This line is shown on the screen only.",
      "[X -P -S:run demo.exe]Press Enter to run the demonstration",
      "\xC9" + std::string(10, '\xCD') + "\xBB",
      "\xBA Caf\x82 d\x82j\x85 \xBA",
      "\xC8" + std::string(10, '\xCD') + "\xBC",
      std::string(10, '*') + std::string(5, ' ') + std::string(20, '='),
      std::string(30, '\xC4') + std::string(4, ' ') + std::string(8, '\xB0'),
      "+--------+",
      "|  ##    |",
      "+--------+",
      std::string(4, '\xB2') + std::string(4, '\xB1') + std::string(4, '\xB0'),
      "A byte written by number: \xFF is a no-break space.",
      "*********",
      "~This line starts a new printed page.",
      "The last manuscript line.",
      // The backdrop, read here by counting it in with the manuscript lines.
      std::string(40, '\xB0'),
      "Backdrop text behind the document.",
  };
  // 22 manuscript lines and 2 backdrop lines make the 24 entries. The check is fatal because the
  // loop below reads one line for each entry.
  ASSERT_EQ(h.LineCount.get() + h.BackdropLines, static_cast<int>(expected.size()));
  EXPECT_EQ(h.BackdropLines, 2);
  EXPECT_EQ(h.BackdropOn, 1);
  EXPECT_EQ(h.LeftMargin, 2);
  EXPECT_EQ(h.ColourScheme, 1);
  EXPECT_EQ(h.InfoLine(2).view(),
            "Caf\x82 soci\x82t\x82: \xAB price, 25\xF8 and \xF1"
            "3 in code page 437.");
  ASSERT_EQ(h.SectionCount, 3);
  EXPECT_EQ(h.SectionTitle(2).view(), "Pictures and literal lines");
  EXPECT_EQ(h.SectionStartOf(1), 1);
  EXPECT_EQ(h.SectionStartOf(2), 10);
  EXPECT_EQ(h.SectionStartOf(3), 21);
  h.LineCount.set(static_cast<uint16_t>(expected.size()));
  FixtureDocument f = BindFixture(image);
  for (size_t n = 1; n <= expected.size(); ++n)
    EXPECT_EQ(GetLineText(f.doc, static_cast<uint16_t>(n), true).view(), expected[n - 1])
        << "line " << n;
  // Stored forms that the text alone does not show.
  const auto stored_starts = [&](int n) { return f.bytes[kHeaderSize + h.LineIndexOf(n)]; };
  // The first stored byte tells the form of a line. The lambda adds the line's offset directly to
  // the header size, which is right only for lines in the first block.
  EXPECT_EQ(stored_starts(10), kLiteralMark);
  EXPECT_EQ(stored_starts(13), kRunPlainMark);
  EXPECT_EQ(stored_starts(14), kRunWithAttrsMark);
  EXPECT_EQ(stored_starts(23), kRunWithAttrsMark);
}

// A one-block image made without docbuild's encoder, to be changed by each case.
ImageSpec OddImagePlan() {
  std::string code;  // a dictionary code placed where the shortest parse would not put it
  for (int c = kFirstDictionaryCode; c <= kLastDictionaryCode && code.empty(); ++c)
    if (Expansion(c).size() >= 2) code = std::string(1, static_cast<char>(c));
  // Nine lines and one backdrop line, so ten index entries. The s suffix is needed where a line
  // holds a byte 0: as a plain C string it would end there.
  ImageSpec plan = SpecWithLines({
      "plain text that the dictionary could shorten, the other way",
      code + code + " twice",
      "\x01"
      "literal without a reason",
      "\x00"
      "a\x09"s,  // a run count stored plainly where docbuild escapes it
      "\x00"
      "a\x05\x00"s,  // a last run without its count
      std::string(300, 'w'),
      "[X:" + code + "]caption",
      "@home",
      "",
  });
  plan.sections = {{"One", 1}, {"Two", 4}};
  plan.backdrop = {"\x1B\x70 \x50"};
  plan.BackdropOn = 1;
  return plan;
}

TEST(DecodeImage, OddImagesRebuildExactly) {
  // The change is applied to a fresh image for each case, so cases do not build on one another.
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> change;
    std::string shows;  // in the decoded source
  };
  const auto header = [](std::vector<uint8_t>& i) -> DocHeader& { return HeaderOf(i); };
  const Case cases[] = {
      {"as written", [](std::vector<uint8_t>&) {}, "@raw"},
      {"zero filler and padding",
       [](std::vector<uint8_t>& i) {
         DocHeader& h = HeaderOf(i);
         // Entries 0 to 9 are in use, so clearing from entry 11 touches none of them; the size
         // subtracts the same 11 entries to stop at the end of the table.
         std::memset(&h.LineIndex[11], 0, sizeof h.LineIndex - 11 * sizeof(Word));
         std::memset(&h.Reserved, 0, sizeof h.Reserved);
         std::fill(i.begin() + kHeaderSize + 200, i.end(), 0);
       },
       "@fill"},
      {"odd header values",
       [&](std::vector<uint8_t>& i) {
         DocHeader& h = header(i);
         h.Compressed = 5;
         h.BackdropOn = 7;
         h.PageBreakChar = 0x0C;
         h.MenuStyle = 200;
         // Two bytes that HeaderValue treats specially: 0 is written as a blank and restored by a
         // patch, 255 is written as a no-break space.
         h.Title.text[1] = 0;
         h.Title.text[2] = '\xFF';
         // Entry 4 stands for a fifth block, which this one-block image does not have. CheckImage
         // accepts the value, and it has to survive the round trip.
         h.BlockLastLine[4].set(77);
       },
       "compressed: 5"},
      {"values that settings refuse",
       [&](std::vector<uint8_t>& i) {
         DocHeader& h = header(i);
         // A refused value is written as the default, hence the expected 0, and a patch puts 99
         // back.
         h.ColourScheme = 99;
         h.OutputPermission = 9;
         h.MenuStyle = 0;
       },
       "colour-scheme: 0\n"},
      {"uncompressed", [&](std::vector<uint8_t>& i) { header(i).Compressed = 0; }, "@home"},
      {"section tables that disagree",
       [&](std::vector<uint8_t>& i) {
         // SectionCount stays 2, and the writer takes the smaller of the two counts, so sections
         // One and Two still become @section lines. The third start, which lies before the second,
         // is left to the patches.
         DocHeader& h = header(i);
         h.SectionStartCount = 3;
         h.SectionStart[2].set(2);
       },
       "@section Two"},
      {"sections out of order", [&](std::vector<uint8_t>& i) { header(i).SectionStart[1].set(1); },
       "@patch"},
      {"wrong BlockLastLine in one block",
       [&](std::vector<uint8_t>& i) { header(i).BlockLastLine[0].set(3); }, "@patch"},
      {"shared line storage",
       [&](std::vector<uint8_t>& i) {
         DocHeader& h = header(i);
         h.LineIndex[8] = h.LineIndex[0];
       },
       "@raw 70 6c 61 69 6e 20"},
      {"last line without terminator",
       [&](std::vector<uint8_t>& i) {
         // Entry 9 is the backdrop line. Its three letters fill the last three bytes of the block,
         // which leaves no room for a terminator.
         DocHeader& h = header(i);
         h.LineIndex[9].set(kBlockSize - 3);
         std::memcpy(i.data() + kHeaderSize + kBlockSize - 3, "end", 3);
       },
       "@patch"},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> image = MakeImage(OddImagePlan());
    c.change(image);
    // The message reads faults[0] only when the assertion fails, and then there is a fault to
    // read.
    ASSERT_TRUE(CheckImage(image).ok()) << c.what << ": " << CheckImage(image).faults[0];
    const std::string source = Decode(image);
    EXPECT_NE(source.find(c.shows), std::string::npos) << c.what << "\n" << source;
    ExpectRoundTrip(image, c.what);
  }
}

TEST(DecodeImage, LinesThatCannotBeStoredOneAfterTheOther) {
  // 70 index entries share one line of 1,000 bytes: stored one after the other they would
  // not fit, so the blocks come back through patches.
  ImageSpec plan = SpecWithLines({std::string(999, 'z')});
  std::vector<uint8_t> image = MakeImage(plan);
  DocHeader& h = HeaderOf(image);
  h.LineCount.set(70);
  // Entry 0 keeps the line and entries 1 to 69 copy it. DecodeImage then counts 70 times 1,000
  // bytes, 70,000 in all, and skips the attempt with the lines written out.
  for (int n = 1; n < 70; ++n) h.LineIndex[n] = h.LineIndex[0];
  h.BlockLastLine[0].set(70);
  ExpectRoundTrip(image, "shared");
}

TEST(DecodeImage, TwoBlocksSplitEarly) {
  ImageSpec plan = SpecWithLines({"one", "two", "three", "four"});
  plan.blocks = 2;
  std::vector<uint8_t> image = MakeImage(plan);
  DocHeader& h = HeaderOf(image);
  // Lines 3 and 4 move to block 2 although block 1 has room for them.
  uint8_t* block2 = image.data() + kHeaderSize + kBlockSize;
  std::memcpy(block2, "three\rfour\r", 11);
  h.LineIndex[2].set(0);
  h.LineIndex[3].set(6);
  h.BlockLastLine[0].set(2);
  h.BlockLastLine[1].set(4);
  ExpectRoundTrip(image, "early split");
}

TEST(DecodeImage, ImagesOfThreeToSevenBlocks) {
  ImageSpec few = SpecWithLines({"one", "two", "three", "four"});
  few.blocks = 3;
  std::vector<uint8_t> split = MakeImage(few);
  // Line 3 alone in block 2 and line 4 in block 3, though block 1 has room for both.
  DocHeader& h = HeaderOf(split);
  std::memcpy(split.data() + kHeaderSize + kBlockSize, "three\r", 6);
  std::memcpy(split.data() + kHeaderSize + 2 * kBlockSize, "four\r", 5);
  // Both offsets are 0 because each line is the first in its own block; only BlockLastLine tells
  // the two apart.
  h.LineIndex[2].set(0);
  h.LineIndex[3].set(0);
  h.BlockLastLine[0].set(2);
  h.BlockLastLine[1].set(3);
  ImageSpec small = SpecWithLines({"a", "b"});
  small.blocks = 7;
  small.backdrop = {"behind"};
  // The second text runs across the end of the settings, so it also requires blocks to be the last
  // setting written before the --- line.
  const struct {
    const char* what;
    std::vector<uint8_t> image;
    const char* shows;
  } cases[] = {
      {"seven full blocks", MakeImage(BlockNamedSpec(7)), "blocks: 7\n"},
      {"two lines in seven blocks", MakeImage(small), "blocks: 7\n---\na\nb\n@backdrop\n"},
      {"three blocks split early", split, "@patch"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(CheckImage(c.image).ok()) << c.what << ": " << CheckImage(c.image).faults[0];
    const std::string source = Decode(c.image);
    EXPECT_NE(source.find(c.shows), std::string::npos) << c.what << "\n" << source;
    ExpectRoundTrip(c.image, c.what);
  }
}

TEST(DecodeImage, RandomlyChangedImagesRebuildExactly) {
  // The fixed seed gives the same changes on every run, so a failing round can be repeated by its
  // number.
  std::mt19937 random(12345);
  const std::vector<uint8_t> base = Build(ReadFixture());
  ASSERT_FALSE(base.empty());
  int checked = 0;
  for (int round = 0; round < 150; ++round) {
    std::vector<uint8_t> image = base;
    const int changes = 1 + random() % 8;
    for (int k = 0; k < changes; ++k) {
      // Half of the changes hit the stored lines, where the text is.
      const size_t at = random() % 2 ? kHeaderSize + random() % 600 : random() % image.size();
      image[at] = static_cast<uint8_t>(random());
    }
    // Random bytes often break a rule of the format, and DecodeImage refuses such an image, so the
    // round is skipped. The count at the end demands more than 50 checked rounds out of 150, or
    // the test could pass while testing almost nothing.
    if (!CheckImage(image).ok()) continue;
    ++checked;
    ExpectRoundTrip(image, "round " + std::to_string(round));
  }
  EXPECT_GT(checked, 50);
}

TEST(DecodeImage, RefusesAnImageWithFaults) {
  std::vector<uint8_t> image = MakeImage(SpecWithLines({"x"}));
  // DecodeImage passes on the first fault that CheckImage reports, so the message has to name this
  // field.
  HeaderOf(image).LineCount.set(0);
  std::string source, error;
  EXPECT_FALSE(DecodeImage(image, &source, &error));
  EXPECT_NE(error.find("LineCount"), std::string::npos) << error;
  image.pop_back();
  EXPECT_FALSE(DecodeImage(image, &source, &error));
}

}  // namespace
