/*
 * Checks the line encoder and the run coder against exact bytes, error columns and message
 * fragments, and by reading stored lines back through the viewer's decoder. Most tests are tables
 * of cases run in a loop, with the case text added to the failure output. Expected bytes for
 * dictionary words come from ShortestCoding rather than from fixed codes, so these tests check
 * where coding is applied, not which code is picked.
 */
#include "publish/line_encoder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "document/dictionary.h"
#include "document/line_decoder.h"
#include "tests/fixtures/fixture_image.h"
#include "publish/dictionary_coder.h"
#include "publish/run_coder.h"

namespace {

using namespace std::string_literals;

// Both contexts use '~' for the page break, so {page} is stored as '~' and a typed '~' is an
// error.
const LineContext kPlain{false, '~'};
const LineContext kCompressed{true, '~'};

// A failed encoding is recorded but does not stop the test; the caller then compares whatever out
// holds. Warnings are dropped here.
std::string Stored(std::string_view text, const LineContext& context) {
  EncodedLine out;
  LineError error;
  EXPECT_TRUE(EncodeTextLine(text, context, &out, &error)) << text << ": " << error.message;
  return out.stored;
}

// A dictionary entry of at least three letters, for lines that the coder must shorten.
std::string CodableWord() {
  // Letters at both ends keep blanks, braces and brackets away from the places where the tests
  // join the word to marks and markup.
  for (const DictionaryEntry& e : Dictionary)
    if (e.length >= 3 && std::isalpha(static_cast<unsigned char>(e.text[0])) &&
        std::isalpha(static_cast<unsigned char>(e.text[e.length - 1])))
      return std::string(e.view());
  // Empty means that no entry fits; the literal-line and marker tests assert against it before
  // they build their cases.
  return "";
}

// The uncompressed context keeps dictionary coding and literal marks out, so each unit shows up as
// exactly one byte.
TEST(EncodeTextLine, MarkupAndCharactersGiveTheirBytes) {
  struct Case {
    const char* text;
    std::string stored;
  };
  // The literals are split after escapes because a hex escape takes in every hex digit that
  // follows: "\x06a" would be the single byte 6A. The s suffix keeps the zero byte, at which a
  // plain C string would end.
  const Case cases[] = {
      {"{A}a{/A}{B}b{/B}{C}c{/C}",
       "\x06"
       "a\x05\x10"
       "b\x11\x03"
       "c\x04"},
      {"x{ff}y{page}z", "x\x0Cy~z"},
      {"{{a}", "{a}"},
      {"\tx", "\tx"},
      {"{#200}{#0}", "\xC8\x00"s},
      {"é╔░\u00A0", "\x82\xC9\xB0\xFF"},
      {"☺ at the start of a line of an uncompressed image",
       "\x01 at the start of a line of an uncompressed image"},
      {"a←", "a\x1B"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Stored(c.text, kPlain), c.stored) << c.text;
}

// Byte 1 leads each literal line and the word after it stays uncoded. A line that itself starts
// with byte 1 therefore begins with two of them, and 7F is the lowest byte that makes a line
// literal.
TEST(EncodeTextLine, LiteralLinesInACompressedImage) {
  const std::string word = CodableWord();
  ASSERT_FALSE(word.empty());
  struct Case {
    std::string text;
    std::string stored;
  };
  const Case cases[] = {
      {"╔" + word + "╗", "\x01\xC9" + word + "\xBB"},
      {"☺" + word, "\x01\x01" + word},
      {"←" + word, "\x01\x1B" + word},
      {"⌂", "\x01\x7F"},
  };
  for (const Case& c : cases) EXPECT_EQ(Stored(c.text, kCompressed), c.stored) << c.text;
  // A code written as a number is a code, not a reason for a literal line.
  EXPECT_EQ(Stored("{#200}" + word, kCompressed), "\xC8" + ShortestCoding(word));
}

TEST(EncodeTextLine, MarkersAreNeverCoded) {
  const std::string word = CodableWord();
  ASSERT_FALSE(word.empty());
  const std::string coded = ShortestCoding(word);
  // Without a word that really shrinks, the cases below would pass even if the marks were coded.
  ASSERT_LT(coded.size(), word.size());
  struct Case {
    std::string text;
    std::string stored;
  };
  // The same word stands inside and after the command, so one line shows both that coding stops at
  // the ']' and that it starts right behind it.
  const Case cases[] = {
      {"-C-" + word, "-C-" + coded},
      {"[X:" + word + "]" + word, "[X:" + word + "]" + coded},
      {"[X -P -S:" + word + " " + word + "]" + word, "[X -P -S:" + word + " " + word + "]" + coded},
  };
  for (const Case& c : cases) EXPECT_EQ(Stored(c.text, kCompressed), c.stored) << c.text;
}

TEST(EncodeTextLine, ErrorsNameTheColumn) {
  struct Case {
    std::string text;
    bool compressed;
    int column;
    const char* message;
  };
  // Columns count characters from 1, not bytes. An error at the end of the text points one past
  // it, and a markup error points to its opening brace. In the tab case 'x' and 31 tabs make 1 +
  // 248 = 249, and the 32nd tab, at column 33, brings the length to 257.
  const Case cases[] = {
      {"50~", true, 3, "write {page} for a page break, or set page-break to a character"},
      {"ab€", true, 3, "'€' (U+20AC) has no code page 437 byte"},
      {"a\r", true, 2, "U+000D"},
      {"{X}", true, 1, "unknown markup {X}"},
      {"ab{", true, 3, "no '}'"},
      {"{#13}", true, 1, "not a byte"},
      {"{#300}", true, 1, "not a byte"},
      {"←a", false, 1, "marks a run-length line"},
      {"{#0}a", true, 1, "marks a run-length line"},
      {"[Xfoo]", true, 3, "expected an option or ':'"},
      {"[X -P:cmd", true, 6, "no ']'"},
      {"[X:]caption", true, 4, "no command"},
      {std::string(255, 'a') + "b", true, 256, "more than 255"},
      {"x" + std::string(32, '\t'), true, 33, "more than 255"},
      {"\xC3(", true, 1, "malformed UTF-8"},
  };
  for (const Case& c : cases) {
    EncodedLine out;
    LineError error;
    EXPECT_FALSE(EncodeTextLine(c.text, {c.compressed, '~'}, &out, &error)) << c.text;
    EXPECT_EQ(error.column, c.column) << c.text;
    // Only a fragment of each message is compared, so the wording around it may change.
    EXPECT_NE(error.message.find(c.message), std::string::npos) << c.text << ": " << error.message;
  }
}

// A glyph whose byte is a control code in text is stored as a stand-in, with a warning.
TEST(EncodeTextLine, ReservedGlyphsBecomeStandIns) {
  struct Case {
    std::string text;
    std::string stored;
    int column;
    const char* message;
  };
  // In "éé◄" each é takes two bytes of UTF-8 but one column, so the warning is at 3.
  const Case cases[] = {
      {"a►b", "a>b", 2, "which starts highlight B in text, so it is stored as '>'"},
      {"éé◄", "\x82\x82<", 3, "which ends a highlight in text"},
      {"○", "o", 1, "which is a tab in text"},
      {"x♀", "x*", 2, "(for what the byte does, write {ff})"},
      {"x♪", "x*", 2, "which ends the stored line in text"},
  };
  for (const Case& c : cases) {
    EncodedLine out;
    LineError error;
    ASSERT_TRUE(EncodeTextLine(c.text, {false, '~'}, &out, &error)) << c.text;
    EXPECT_EQ(out.stored, c.stored) << c.text;
    ASSERT_EQ(out.warnings.size(), 1u) << c.text;
    EXPECT_EQ(out.warnings[0].column, c.column) << c.text;
    EXPECT_NE(out.warnings[0].message.find(c.message), std::string::npos)
        << c.text << ": " << out.warnings[0].message;
  }
}

TEST(EncodeTextLine, TheViewerDecodesWhatWasWritten) {
  const std::string word = CodableWord();
  struct Case {
    std::string text;
    std::string decoded;  // GetLineText with the attribute codes kept
  };
  // The mark of a literal line does not appear in the decoded text, attribute codes do, and a tab
  // comes back as eight blanks. The last case decodes to 247 + 8 = 255 characters, exactly the
  // limit.
  const std::vector<Case> cases = {
      {word + " and " + word, word + " and " + word},
      {"{A}" + word + "{/A}\tx", "\x06" + word + "\x05" + std::string(8, ' ') + "x"},
      {"╔═ " + word, "\xC9\xCD " + word},
      {"-C-" + word, "-C-" + word},
      {"[X -S:" + word + "]" + word, "[X -S:" + word + "]" + word},
      {std::string(247, 'z') + "\t", std::string(247, 'z') + std::string(8, ' ')},
  };
  std::vector<std::string> stored;
  for (const Case& c : cases) stored.push_back(Stored(c.text, kCompressed));
  // All lines go into one image, so every one is encoded before it is built.
  FixtureDocument f = BindFixture(MakeImage(SpecWithLines(stored)));
  // The viewer numbers lines from 1, the table from 0.
  for (size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(GetLineText(f.doc, static_cast<uint16_t>(i + 1), true).view(), cases[i].decoded)
        << cases[i].text;
}

TEST(StoreRuns, EscapesValuesThatCannotStandPlainly) {
  struct Case {
    std::vector<CharRun> runs;
    bool with_attrs;
    std::string stored;
  };
  // An escaped value is two zero bytes and a digit: 0 takes '0', 9 '1', 10 '2', 13 '3', 26 '4' and
  // 27 '5'. A zero character stays plain before the count 5, but is escaped before the count 0,
  // where two plain zeros would read as the start of an escape. No runs at all give just the
  // leading mark.
  const Case cases[] = {
      {{{0, 'a', 9}},
       false,
       "\x00"
       "a\x00\x00"
       "1"s},
      {{{0, 13, 10}, {0, 26, 2}},
       false,
       "\x00\x00\x00"
       "3\x00\x00"
       "2\x00\x00"
       "4\x02"s},
      {{{27, 'x', 0}},
       true,
       "\x1B\x00\x00"
       "5x\x00"s},
      {{{0, 0, 0}},
       false,
       "\x00\x00\x00"
       "0\x00"s},
      {{{0, 0, 5}}, false, "\x00\x00\x05"s},
      {{}, true, "\x1B"},
  };
  for (const Case& c : cases) EXPECT_EQ(StoreRuns(c.runs, c.with_attrs), c.stored);
}

TEST(StoreRuns, TheViewerReadsTheRunsBack) {
  // Values that need escapes appear as attribute, as character and as count, so each position is
  // read back in escaped form.
  const std::vector<CharRun> runs = {
      {0, 0, 0}, {27, 13, 9}, {9, 10, 27}, {0xC4, 0, 26}, {13, 'a', 0}};
  for (bool with_attrs : {false, true}) {
    FixtureDocument f = BindFixture(MakeImage(SpecWithLines({StoreRuns(runs, with_attrs)})));
    SelectBlock(f.doc, 1);
    int p = f.doc.header().LineIndexOf(1);
    ClassifyLine(f.doc, p);
    // Steps over the mark that leads the line, to the first run.
    ++p;
    for (const CharRun& r : runs) {
      // Moves p past the run. Without stored attributes the run takes the one passed in, 0x42,
      // which none of the runs above uses.
      ReadRun(f.doc, p, 0x42);
      EXPECT_EQ(f.doc.decode.RunAttr, with_attrs ? r.attr : 0x42);
      EXPECT_EQ(f.doc.decode.RunChar, r.ch);
      EXPECT_EQ(f.doc.decode.RunCount, r.count);
    }
    // Ending on the terminator shows that the reads used up exactly the bytes that were stored.
    EXPECT_EQ(f.doc.Byte(p), kLineEnd);

    std::vector<CharRun> back;
    bool back_attrs = false;
    ASSERT_TRUE(ReadStoredRuns(StoreRuns(runs, with_attrs), &back, &back_attrs));
    EXPECT_EQ(back_attrs, with_attrs);
    ASSERT_EQ(back.size(), runs.size());
    // Compared in stored form, because a line without attributes cannot give back the attr values
    // of the original runs.
    EXPECT_EQ(StoreRuns(back, with_attrs), StoreRuns(runs, with_attrs));
  }
}

TEST(ReadStoredRuns, AnIncompleteRunIsRefused) {
  std::vector<CharRun> runs;
  bool with_attrs;
  // In order: no count, no count after an attribute and a character, an escape cut off before its
  // digit, no leading mark, and an empty line.
  for (std::string stored : {"\x00"
                             "a"s,
                             "\x1B\x07"
                             "a"s,
                             "\x00"
                             "a\x00\x00"s,
                             "x"s, ""s})
    EXPECT_FALSE(ReadStoredRuns(stored, &runs, &with_attrs));
}

TEST(ParseRunItems, ReadsCharactersNumbersAndAttributes) {
  std::vector<CharRun> runs;
  LineError error;
  // A character may be given in quotes, in decimal or in hexadecimal, and a count in hexadecimal
  // too. The quote itself needs no escape between quotes.
  ASSERT_TRUE(ParseRunItems("'─'*40 32*3 0xDB*0x10 '''*1", false, &runs, &error)) << error.message;
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_EQ(runs[0].ch, 0xC4);
  EXPECT_EQ(runs[0].count, 40);
  EXPECT_EQ(runs[1].ch, 32);
  EXPECT_EQ(runs[2].ch, 0xDB);
  EXPECT_EQ(runs[2].count, 16);
  EXPECT_EQ(runs[3].ch, '\'');
  // The same vector is passed again and its first run is now the new one, so a call replaces what
  // was there.
  ASSERT_TRUE(ParseRunItems("0x1F:' '*3 7:9*1", true, &runs, &error)) << error.message;
  EXPECT_EQ(runs[0].attr, 0x1F);
  EXPECT_EQ(runs[0].ch, ' ');
  EXPECT_EQ(runs[1].attr, 7);
  EXPECT_EQ(runs[1].ch, 9);
}

TEST(ParseRunItems, ErrorsNameTheColumn) {
  struct Case {
    std::string text;
    bool with_attrs;
    int column;
    const char* message;
  };
  // A missing '*' is reported where it should stand, one past the 9 characters of the first text.
  // For a total that is too long the column is that of the run that crosses 255: 200 + 56 = 256,
  // at column 9.
  const Case cases[] = {
      {"'a'*2 'b'", false, 10, "expected '*'"},        {"'ab'*3", false, 1, "one character"},
      {"300*1", false, 1, "expected a run"},           {"'a'*256", false, 5, "0 to 255"},
      {"'a'*3'b'*2", false, 6, "separated by blanks"}, {"'►'*2", false, 2, "shows as a blank"},
      {"'€'*2", false, 2, "no code page 437 byte"},    {"'a'*2", true, 1, "ATTR:CHAR*COUNT"},
      {"'a'*200 'b'*56", false, 9, "longer than 255"},
  };
  for (const Case& c : cases) {
    std::vector<CharRun> runs;
    LineError error;
    EXPECT_FALSE(ParseRunItems(c.text, c.with_attrs, &runs, &error)) << c.text;
    EXPECT_EQ(error.column, c.column) << c.text;
    EXPECT_NE(error.message.find(c.message), std::string::npos) << c.text << ": " << error.message;
  }
}

TEST(PictureRuns, RowsBecomeMaximalRuns) {
  std::vector<CharRun> runs;
  LineError error;
  ASSERT_TRUE(PictureRuns("══╗ x", 0x1F, &runs, &error));
  // The runs are two of CD, one corner, one blank and one 'x': blanks form runs like any other
  // character.
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_EQ(runs[0].ch, 0xCD);
  EXPECT_EQ(runs[0].count, 2);
  EXPECT_EQ(runs[3].ch, 'x');
  EXPECT_EQ(runs[3].attr, 0x1F);
  // 255 is the widest row; one more is refused at its first excess column.
  EXPECT_TRUE(PictureRuns(std::string(255, '#'), 0, &runs, &error));
  EXPECT_EQ(runs.size(), 1u);
  EXPECT_FALSE(PictureRuns(std::string(256, '#'), 0, &runs, &error));
  EXPECT_EQ(error.column, 256);
  EXPECT_FALSE(PictureRuns("ab\tc", 0, &runs, &error));
  EXPECT_EQ(error.column, 3);
}

TEST(EncodeBodyLine, RawBytesAndTheirErrors) {
  EncodedLine out;
  LineError error;
  // The 6 is the source column at which the text starts.
  BodyLine raw{7, 6, BodyForm::kRaw, "1b 07 41 0d"};
  EXPECT_FALSE(EncodeBodyLine(raw, kCompressed, &out, &error));
  EXPECT_NE(error.message.find("0D"), std::string::npos);
  raw.text = "1b 07 4";
  EXPECT_FALSE(EncodeBodyLine(raw, kCompressed, &out, &error));
  EXPECT_EQ(error.column, 6 + 6);  // the column in the source line
  // Blanks between pairs are optional and digits may be in either case.
  raw.text = "1B0741";
  ASSERT_TRUE(EncodeBodyLine(raw, kCompressed, &out, &error));
  EXPECT_EQ(out.stored,
            "\x1B\x07"
            "A");
}

}  // namespace
