/*
 * Checks how stored line bytes become text and which text block a line is read from. Most tests
 * lay out a small image, bind it and compare what GetLineText returns; the ReadRun tests instead
 * call SelectBlock, ClassifyLine and ReadRun by hand, in that order. Decoding leaves its results
 * in the document's decode state, which the tests inspect right after the call concerned. Several
 * tests change header fields or block bytes between layout and binding, to decode images whose
 * parts disagree.
 */
#include "document/line_decoder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "document/dictionary.h"
#include "tests/fixtures/fixture_image.h"

namespace {

// Builds a string from byte values, so that a stored line can hold zeros, which would end a plain
// string literal.
std::string S(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s.push_back(static_cast<char>(b));
  return s;
}

// Copies the text out within the same expression, while the temporary result of GetLineText still
// exists.
std::string Text(Document& doc, int n, bool keep) {
  return std::string(GetLineText(doc, static_cast<uint16_t>(n), keep).view());
}

// A dictionary code and its expansion, taken from the table itself.
const uint8_t kCode = 130;
const std::string kExp(Expansion(kCode));

// In a compressed image the first byte picks the form: 1 starts a literal line, whose dictionary
// codes are not expanded; 0 starts character and count pairs; 27 starts attribute, character and
// count triples. Only that one byte is a marker, so a 27 after the 1 is text. A tab gives eight
// blanks whatever its column. In a run, 0, 0 and a digit stand for one value: 0, 'z', 0, 0, '1' is
// 'z' with the count 9.
TEST(GetLineText, DecodesEachByteKind) {
  struct Case {
    const char* what;
    std::string stored;
    uint8_t compressed;
    std::string dropped;  // keepCodes false
    std::string kept;     // keepCodes true
  };
  const Case cases[] = {
      {"empty line", "", 1, "", ""},
      {"only attribute codes", S({6, 5, 16, 17, 3, 4}), 1, "", S({6, 5, 16, 17, 3, 4})},
      {"highlight", "a" + S({6}) + "b" + S({5}), 1, "ab", "a" + S({6}) + "b" + S({5})},
      {"tab at any position", "x\ty", 1, "x        y", "x        y"},
      {"leading tab", "\t", 1, "        ", "        "},
      {"dictionary code", "<" + S({kCode}) + ">", 1, "<" + kExp + ">", "<" + kExp + ">"},
      {"uncompressed image keeps codes as characters", S({kCode, 1}), 0, S({kCode, 1}),
       S({kCode, 1})},
      {"literal line", S({1, 0xC4, 0xC9, kCode}), 1, S({0xC4, 0xC9, kCode}),
       S({0xC4, 0xC9, kCode})},
      {"uncompressed image: leading 1 is a character", S({1, 'a'}), 0, S({1, 'a'}), S({1, 'a'})},
      {"byte 255 is a character", S({255, 'a'}), 1, S({255, 'a'}), S({255, 'a'})},
      {"literal line with 27 second is ordinary text", S({1, 27, 'a'}), 1, S({27, 'a'}),
       S({27, 'a'})},
      {"form feed and page break stay", "a\f~b", 1, "a\f~b", "a\f~b"},
      {"markers are text", "-C-screen", 1, "-C-screen", "-C-screen"},
      {"plain run-length line", S({0, '*', 3, '-', 2}), 1, "***--", "***--"},
      {"run with attributes", S({27, 0x1F, 0xC4, 4}), 1, S({0xC4, 0xC4, 0xC4, 0xC4}),
       S({0xC4, 0xC4, 0xC4, 0xC4})},
      {"run character below 32 becomes a blank", S({0, 3, 2, 'x', 1}), 1, "  x", "  x"},
      {"escaped run count", S({0, 'z', 0, 0, '1'}), 1, std::string(9, 'z'), std::string(9, 'z')},
  };
  for (const Case& c : cases) {
    ImageSpec layout_plan = SpecWithLines({c.stored});
    layout_plan.Compressed = c.compressed;
    FixtureDocument f = BindFixture(MakeImage(layout_plan));
    EXPECT_EQ(Text(f.doc, 1, false), c.dropped) << c.what;
    EXPECT_EQ(Text(f.doc, 1, true), c.kept) << c.what;
  }
}

TEST(GetLineText, SetsLineKindAndLiteral) {
  FixtureDocument f = BindFixture(
      MakeImage(SpecWithLines({S({27, 7, 'a', 1}), S({0, 'a', 1}), "plain", S({1, 0xC4})})));
  // A reference, so each group of checks sees the state that the latest GetLineText call left.
  const DecodeState& s = f.doc.decode;
  GetLineText(f.doc, 1, false);
  EXPECT_TRUE(s.LineKind.RunLineWithAttrs && s.LineKind.RunLine && !s.LineKind.RunLinePlain);
  GetLineText(f.doc, 2, false);
  EXPECT_TRUE(s.LineKind.RunLinePlain && s.LineKind.RunLine && !s.LineKind.RunLineWithAttrs);
  // The ordinary line follows two run-length lines, so a RunLine flag left over from them would
  // show here.
  GetLineText(f.doc, 3, false);
  EXPECT_FALSE(s.LineKind.RunLine || s.Literal);
  GetLineText(f.doc, 4, false);
  EXPECT_FALSE(s.LineKind.RunLine);
  EXPECT_TRUE(s.Literal);
}

TEST(GetLineText, BeyondLineCountIsEmptyAndLeavesTheState) {
  FixtureDocument f = BindFixture(MakeImage(SpecWithLines({S({0, 'a', 2}), "b"})));
  GetLineText(f.doc, 1, false);
  EXPECT_EQ(Text(f.doc, 3, false), "");
  EXPECT_TRUE(f.doc.decode.LineKind.RunLinePlain);
}

TEST(GetLineText, DropsTextBeyond255Characters) {
  FixtureDocument f = BindFixture(MakeImage(
      SpecWithLines({std::string(200, 'a') + "\t\t\t\t\t\t\t\t", S({0, 'r', 200, 's', 200})})));
  EXPECT_EQ(Text(f.doc, 1, false), std::string(200, 'a') + std::string(55, ' '));
  EXPECT_EQ(Text(f.doc, 2, false), std::string(200, 'r') + std::string(55, 's'));
}

// The consumed count is in stored bytes, not values: an escaped value takes three. 'x' with an
// escaped count is 1 + 3 = 4 bytes, and a triple with all its values escaped is 9. The marker byte
// of the line is not counted.
TEST(ReadRun, ValuesAndEscapes) {
  struct Case {
    const char* what;
    std::string stored;  // one run-length line
    int attr, ch, count, consumed;
  };
  const Case cases[] = {
      {"plain run takes the normal attribute", S({0, 'a', 5}), 0x42, 'a', 5, 2},
      {"run with attributes", S({27, 0x1F, 0xC4, 50}), 0x1F, 0xC4, 50, 3},
      {"escape 3 gives 13 without ending the line", S({0, 0, 0, '3', 7}), 0x42, 13, 7, 4},
      {"escape 9 gives 0", S({0, 'x', 0, 0, '9'}), 0x42, 'x', 0, 4},
      {"escapes for 9, 10, 26 and 27", S({27, 0, 0, '5', 0, 0, '2', 0, 0, '4'}), 27, 10, 26, 9},
  };
  for (const Case& c : cases) {
    FixtureDocument f = BindFixture(MakeImage(SpecWithLines({c.stored})));
    SelectBlock(f.doc, 1);
    int p = f.doc.header().LineIndexOf(1);
    ClassifyLine(f.doc, p);
    // ReadRun starts at the first byte of a run, so the marker byte that ClassifyLine looked at
    // has to be stepped over first.
    ++p;
    // 42h is the normal attribute handed in. It shows up in RunAttr for the pairs, while the
    // triples replace it with their own.
    ReadRun(f.doc, p, 0x42);
    EXPECT_EQ(f.doc.decode.RunAttr, c.attr) << c.what;
    EXPECT_EQ(f.doc.decode.RunChar, c.ch) << c.what;
    EXPECT_EQ(f.doc.decode.RunCount, c.count) << c.what;
    EXPECT_EQ(f.doc.decode.consumed, c.consumed) << c.what;
    // The only line starts at offset 0 of its block, so the position is the marker byte plus what
    // the run took.
    EXPECT_EQ(p, 1 + c.consumed) << c.what;
  }
}

// The first call takes 'a' and 3 and leaves p at the terminator, offset 3. The second finds no run
// there: p stays, consumed becomes 0, and the character and count keep their old values.
TEST(ReadRun, AtTheLineEndChangesNothing) {
  FixtureDocument f = BindFixture(MakeImage(SpecWithLines({S({0, 'a', 3})})));
  SelectBlock(f.doc, 1);
  ClassifyLine(f.doc, 0);
  int p = 1;
  ReadRun(f.doc, p, 7);
  ReadRun(f.doc, p, 7);
  EXPECT_EQ(p, 3);
  EXPECT_EQ(f.doc.decode.consumed, 0);
  EXPECT_EQ(f.doc.decode.RunChar, 'a');
  EXPECT_EQ(f.doc.decode.RunCount, 3);
}

TEST(ReadRun, TerminatorInsideARunIsSteppedOverKeepingTheValue) {
  // The run 'q', 0Dh keeps the count 2 and goes on past the 0Dh: through line 2 ("x", 0Dh
  // gives two more x) and into the blank padding of the block, which reads as runs of blanks.
  FixtureDocument f = BindFixture(MakeImage(SpecWithLines({S({0, 'a', 2, 'q'}), "x"})));
  // Three runs of two give 6 characters. In the padding, a blank followed by a blank is a run of
  // 32 blanks (20h), so the text fills up to its limit of 255, which leaves 249.
  EXPECT_EQ(Text(f.doc, 1, false), "aaqqxx" + std::string(249, ' '));
}

TEST(SelectBlock, TwoBlocksSplitAtBlockLastLine) {
  // Lines of 1,000 bytes: 64 fit in block 1, the rest go on to block 2.
  std::vector<std::string> lines;
  for (int i = 0; i < 80; ++i) lines.push_back(std::string(999, static_cast<char>('A' + i % 26)));
  ImageSpec layout_plan = SpecWithLines(lines);
  layout_plan.blocks = 2;
  FixtureDocument f = BindFixture(MakeImage(layout_plan));
  const int last1 = f.doc.header().BlockLastLineOf(1);
  ASSERT_EQ(last1, 64);
  EXPECT_EQ(f.doc.header().BlockLastLineOf(2), 80);
  // Index entries count from the start of the line's own block, so the first line of block 2 is at
  // 0 again. An entry means nothing until the block is known.
  EXPECT_EQ(f.doc.header().LineIndexOf(last1 + 1), 0);
  EXPECT_EQ(SelectBlock(f.doc, static_cast<uint16_t>(last1)), last1);
  EXPECT_EQ(f.doc.decode.block, 1);
  SelectBlock(f.doc, static_cast<uint16_t>(last1 + 1));
  EXPECT_EQ(f.doc.decode.block, 2);
  for (int n = 1; n <= 80; ++n)
    EXPECT_EQ(Text(f.doc, n, false), lines[n - 1].substr(0, 255)) << "line " << n;
}

TEST(SelectBlock, EveryLineOfSevenBlocksFromTheBlockItNames) {
  FixtureDocument f = BindFixture(MakeImage(BlockNamedSpec(7)));
  const DocHeader& h = f.doc.header();
  ASSERT_EQ(f.doc.image.block_count, 7);
  // The entries are line numbers counted through the whole document, not within a block.
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(h.BlockLastLineOf(k), k * kNamedLinesPerBlock);
  const int lines = h.LineCount.get();
  EXPECT_EQ(h.BlockLastLineOf(7), lines);
  for (int n = 1; n < lines; ++n) {
    const int block = (n - 1) / kNamedLinesPerBlock + 1;
    const int line = (n - 1) % kNamedLinesPerBlock + 1;
    ASSERT_EQ(Text(f.doc, n, false), BlockNamedLine(block, line).substr(0, 255)) << n;
    ASSERT_EQ(f.doc.decode.block, block) << n;
  }
  EXPECT_EQ(Text(f.doc, lines, false), "<the last line>");
  // The backdrop, beyond LineCount, is read from the last block.
  EXPECT_EQ(SelectBlock(f.doc, static_cast<uint16_t>(lines + 1)), lines + 1);
  EXPECT_EQ(f.doc.decode.block, 7);
}

TEST(SelectBlock, ATwoBlockImageIsSplitByItsFirstEntryWhateverBlockCountSays) {
  ImageSpec layout_plan = BlockNamedSpec(2);
  std::vector<uint8_t> image = MakeImage(layout_plan);
  // The image still has the bytes of two blocks; only the header field claims seven.
  HeaderOf(image).BlockCount = 7;
  HeaderOf(image).BlockLastLine[1].set(3);  // a seven-block reading would put line 4 in block 3
  FixtureDocument f = BindFixture(std::move(image));
  EXPECT_EQ(Text(f.doc, kNamedLinesPerBlock + 1, false), BlockNamedLine(2, 1).substr(0, 255));
  EXPECT_EQ(f.doc.decode.block, 2);
}

TEST(SelectBlock, OneBlockImageReadsEveryLineFromBlockOne) {
  std::vector<uint8_t> image = MakeImage(SpecWithLines({"one", "two", "three"}));
  HeaderOf(image).BlockLastLine[0].set(1);  // wrong, but a one-block image never looks at it
  HeaderOf(image).BlockCount = 2;
  FixtureDocument f = BindFixture(std::move(image));
  EXPECT_EQ(Text(f.doc, 3, false), "three");
  EXPECT_EQ(f.doc.decode.block, 1);
}

TEST(GetLineText, AnIndexEntryAtATerminatorIsAnEmptyLine) {
  std::vector<uint8_t> image = MakeImage(SpecWithLines({"abc", "def"}));
  // "abc" takes offsets 0 to 2 and its terminator offset 3, so "def" really starts at 4. Decoding
  // from 3 meets the terminator at once and gives an empty line, without going on to "def".
  HeaderOf(image).LineIndex[1].set(3);  // the terminator of line 1
  FixtureDocument f = BindFixture(std::move(image));
  EXPECT_EQ(Text(f.doc, 2, true), "");
}

// Broken blocks: whatever the bytes, decoding stops at the end of the text block.
TEST(GetLineText, StaysInsideABrokenBlock) {
  struct Case {
    const char* what;
    int offset;         // where the line starts
    std::string bytes;  // written from there up to the end of the block, no terminator
    std::string text;
  };
  // A run that lacks its count, or an escape that lacks its digit, adds nothing to the text. A
  // dictionary code in the last byte still expands in full, because its expansion comes from the
  // table and not from the block.
  const Case cases[] = {
      {"last line without terminator", static_cast<int>(kBlockSize) - 5, "hello", "hello"},
      {"index entry at the last byte", static_cast<int>(kBlockSize) - 1, "z", "z"},
      {"run cut short by the block end", static_cast<int>(kBlockSize) - 3, S({27, 0x1F, 'x'}), ""},
      {"escape cut short by the block end", static_cast<int>(kBlockSize) - 4, S({0, 'y', 0, 0}),
       ""},
      {"dictionary code at the block end", static_cast<int>(kBlockSize) - 1, S({kCode}), kExp},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> image = MakeImage(SpecWithLines({"first", "second"}));
    HeaderOf(image).LineIndex[1].set(static_cast<uint16_t>(c.offset));
    std::memcpy(image.data() + kHeaderSize + c.offset, c.bytes.data(), c.bytes.size());
    // Only the bytes in the block are passed in, so a read past them would be out of bounds.
    FixtureDocument f = BindFixture(std::move(image));
    EXPECT_EQ(Text(f.doc, 2, false), c.text) << c.what;
  }
}

TEST(GetLineText, RunLineWithoutTerminatorsEndsAtTheBlockEnd) {
  std::vector<uint8_t> image = MakeImage(SpecWithLines({"x"}));
  uint8_t* block = image.data() + kHeaderSize;
  block[0] = 0;
  // After the marker at offset 0, odd offsets hold the character and even ones the count 1, so a
  // pair adds one 'r'. The first 255 pairs fill the text.
  for (size_t p = 1; p < kBlockSize; ++p) block[p] = (p % 2) ? 'r' : 1;
  FixtureDocument f = BindFixture(std::move(image));
  EXPECT_EQ(Text(f.doc, 1, false), std::string(255, 'r'));
}

}  // namespace
