// GetLineText against a decoder written straight from the rules of the text coding, byte by
// byte through ByteAt: the same text and the same decoding state after every line, over the
// delivered documents, laid-out images and blocks of random bytes with broken line indexes.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "document/dictionary.h"
#include "document/file_read.h"
#include "document/line_decoder.h"
#include "tests/fixtures/fixture_image.h"

namespace {

// The reference: one decoding state of its own, changed as the rules say.
class ReferenceDecoder {
 public:
  explicit ReferenceDecoder(const DocImage& image) : image_(image) {}

  const DecodeState& state() const { return s_; }

  std::string Line(uint16_t n, bool keepCodes) {
    std::string text;
    const DocHeader& h = image_.header;
    if (n == 0 || n > h.LineCount.get()) return text;
    // One or two blocks by the first entry alone; from three on, the first block whose entry
    // is n or more, looked for one by one, and the last block beyond them.
    s_.block = image_.block_count == 2 && n > h.BlockLastLineOf(1) ? 2 : 1;
    if (image_.block_count >= 3) {
      s_.block = image_.block_count;
      for (int k = image_.block_count - 1; k >= 1; --k)
        if (n <= h.BlockLastLineOf(k)) s_.block = k;
    }
    int p = h.LineIndexOf(n);
    const uint8_t first = Byte(p);
    s_.LineKind.RunLineWithAttrs = first == 27;
    s_.LineKind.RunLinePlain = first == 0;
    s_.LineKind.RunLine = first == 27 || first == 0;
    if (s_.LineKind.RunLine) {
      ++p;
      while (Byte(p) != kLineEnd && text.size() < kMaxLineText) {
        s_.consumed = 0;
        // A plain run takes the attribute passed for it, which here is the last one read.
        if (s_.LineKind.RunLineWithAttrs) Value(p, &s_.RunAttr, false);
        Value(p, &s_.RunChar, true);
        Value(p, &s_.RunCount, true);
        text.append(s_.RunCount, s_.RunChar < 32 ? ' ' : static_cast<char>(s_.RunChar));
      }
      return text.substr(0, kMaxLineText);
    }
    const bool compressed = h.Compressed != 0;
    s_.Literal = compressed && Byte(p) == 1;
    if (s_.Literal) ++p;
    for (uint8_t c; (c = Byte(p)) != kLineEnd && text.size() < kMaxLineText; ++p) {
      if (c == 9)
        text.append(8, ' ');
      else if (compressed && !s_.Literal && c >= 127 && c <= 254)
        text.append(Dictionary[c - 127].view());
      else if (keepCodes || !(c == 3 || c == 4 || c == 5 || c == 6 || c == 16 || c == 17))
        text.push_back(static_cast<char>(c));
    }
    return text.substr(0, kMaxLineText);
  }

 private:
  uint8_t Byte(int p) const { return image_.ByteAt(s_.block, p); }

  void Value(int& p, uint8_t* value, bool keep_on_line_end) {
    if (Byte(p) == 0 && Byte(p + 1) == 0) {
      const uint8_t d = Byte(p + 2);
      *value = d == '1' ? 9 : d == '2' ? 10 : d == '3' ? 13 : d == '4' ? 26 : d == '5' ? 27 : 0;
      p += 3;
      s_.consumed += 3;
      return;
    }
    if (!(keep_on_line_end && Byte(p) == kLineEnd)) *value = Byte(p);
    p += 1;
    s_.consumed += 1;
  }

  const DocImage& image_;
  DecodeState s_;
};

std::string StateText(const DecodeState& s) {
  return "block " + std::to_string(s.block) + ", kind " +
         std::to_string(s.LineKind.RunLineWithAttrs) + std::to_string(s.LineKind.RunLinePlain) +
         std::to_string(s.LineKind.RunLine) + ", literal " + std::to_string(s.Literal) +
         ", run " + std::to_string(s.RunAttr) + "/" + std::to_string(s.RunChar) + "/" +
         std::to_string(s.RunCount) + ", consumed " + std::to_string(s.consumed);
}

// Every line from 0 to one past LineCount, with and without codes, in an order that also
// moves between the blocks: the first difference in text or state, or success.
testing::AssertionResult DecodesAsTheReference(const std::vector<uint8_t>& image) {
  Document doc;
  if (!BindDocument(image, &doc)) return testing::AssertionFailure() << "the image does not bind";
  ReferenceDecoder reference(doc.image);
  const int last = doc.header().LineCount.get() + 1;
  for (int k = 0; k <= last; ++k) {
    const int n = k % 2 == 0 ? k / 2 : last - k / 2;  // 0, last, 1, last - 1, ...
    for (const bool keep : {false, true}) {
      const LineText text = GetLineText(doc, static_cast<uint16_t>(n), keep);
      const std::string expected = reference.Line(static_cast<uint16_t>(n), keep);
      if (text.view() != expected)
        return testing::AssertionFailure()
               << "line " << n << (keep ? " with" : " without") << " codes: \""
               << testing::PrintToString(std::string(text.view())) << "\" where the reference "
               << "gives " << testing::PrintToString(expected);
      const std::string state = StateText(doc.decode), want = StateText(reference.state());
      if (state != want)
        return testing::AssertionFailure() << "line " << n << (keep ? " with" : " without")
                                           << " codes leaves " << state << ", not " << want;
    }
  }
  return testing::AssertionSuccess();
}

TEST(GetLineTextReference, DeliveredDocuments) {
  for (const char* path : {CATALOGUE_IMAGE, MANUAL_IMAGE}) {
    std::vector<uint8_t> image;
    std::string error;
    ASSERT_TRUE(ReadRegularFile(path, ImageSize(2), &image, &error)) << path << ": " << error;
    EXPECT_TRUE(DecodesAsTheReference(image)) << path;
  }
}

// Stored bytes drawn from every kind the coding knows, the terminator left out.
uint8_t StoredByte(std::mt19937& random) {
  static const uint8_t kKinds[] = {9, 3, 4, 5, 6, 16, 17, 0, 1, 27, 12, 126, 127, 254, 255};
  const uint32_t r = random() % 100;
  if (r < 40) return static_cast<uint8_t>('a' + random() % 26);
  if (r < 70) return static_cast<uint8_t>(127 + random() % 128);  // a dictionary code
  if (r < 90) return kKinds[random() % std::size(kKinds)];
  uint8_t b = static_cast<uint8_t>(random());
  while (b == kLineEnd) b = static_cast<uint8_t>(random());
  return b;
}

TEST(GetLineTextReference, LaidOutImages) {
  struct Case {
    uint32_t seed;
    int blocks;
    uint8_t compressed;
    int longest;  // stored bytes of the longest line
  };
  // Short lines, and lines long enough to reach the 255th character by every kind of byte.
  const Case cases[] = {{1, 1, 1, 12}, {2, 1, 0, 12}, {3, 2, 1, 40}, {4, 1, 1, 400},
                        {5, 1, 0, 300}, {6, 2, 1, 120}};
  for (const Case& c : cases) {
    std::mt19937 random(c.seed);
    std::vector<std::string> lines;
    size_t stored = 0;
    const size_t room = kBlockSize * c.blocks - 2000;
    while (stored < room && lines.size() < static_cast<size_t>(kMaxLines)) {
      std::string line;
      const int length = static_cast<int>(random() % (c.longest + 1));
      for (int i = 0; i < length; ++i) line.push_back(static_cast<char>(StoredByte(random)));
      // Some lines begin as literal or run-length lines, well formed or not.
      if (random() % 8 == 0) line.insert(0, 1, static_cast<char>(kLiteralMark));
      if (random() % 16 == 0) line.insert(0, 1, static_cast<char>(random() % 2 ? 0 : 27));
      stored += line.size() + 1;
      lines.push_back(line);
    }
    ImageSpec layout_plan = SpecWithLines(lines);
    layout_plan.blocks = c.blocks;
    layout_plan.Compressed = c.compressed;
    EXPECT_TRUE(DecodesAsTheReference(MakeImage(layout_plan))) << "seed " << c.seed;
  }
}

// Random bytes in both blocks and an index that points anywhere: lines that run into the end
// of their block or past the 255th character, indexes at and beyond the block's end, a block
// boundary anywhere.
TEST(GetLineTextReference, RandomBlocksAndBrokenIndexes) {
  struct Case {
    uint32_t seed;
    int blocks;
    uint8_t compressed;
    int terminators_per_1000;  // 0: none anywhere in the blocks
  };
  const Case cases[] = {{11, 1, 1, 60}, {12, 2, 1, 60}, {13, 2, 0, 60},  {14, 1, 1, 5},
                        {15, 2, 1, 0},  {16, 1, 0, 0},  {17, 2, 1, 300}, {18, 1, 1, 1000},
                        {19, 3, 1, 60}, {20, 7, 1, 60}, {21, 7, 0, 300}, {22, 5, 1, 0}};
  for (const Case& c : cases) {
    std::mt19937 random(c.seed);
    std::vector<uint8_t> image = MakeImage(SpecWithLines({"x"}));
    image.resize(ImageSize(c.blocks));
    for (size_t p = kHeaderSize; p < image.size(); ++p)
      image[p] = static_cast<int>(random() % 1000) < c.terminators_per_1000 ? kLineEnd
                                                                            : StoredByte(random);
    DocHeader& h = HeaderOf(image);
    const int lines = 3000;
    h.LineCount.set(lines);
    h.Compressed = c.compressed;
    h.BlockLastLine[0].set(static_cast<uint16_t>(random() % lines));
    if (c.blocks >= 3) {
      // Ascending entries, as the image check asks of these images.
      std::vector<uint16_t> last(c.blocks);
      for (uint16_t& l : last) l = static_cast<uint16_t>(random() % lines);
      std::sort(last.begin(), last.end());
      for (int k = 0; k < c.blocks; ++k) h.BlockLastLine[k].set(last[k]);
    }
    for (int n = 0; n < lines; ++n) {
      const uint32_t r = random() % 100;
      const uint32_t at = r < 80   ? random() % kBlockSize
                          : r < 90 ? kBlockSize - 1 - random() % 300  // near the end
                                   : kBlockSize + random() % (65536 - kBlockSize);
      h.LineIndex[n].set(static_cast<uint16_t>(at));
    }
    EXPECT_TRUE(DecodesAsTheReference(image)) << "seed " << c.seed;
  }
}

}  // namespace
