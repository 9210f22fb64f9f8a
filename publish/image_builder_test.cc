/*
 * Runs whole sources through BuildImage and checks the errors, warnings, header fields, statistics
 * or bytes that come out. Most failures are listed in tables and go through ExpectFirstError,
 * which looks at the first error in source order. Expected lines and columns count from 1 and are
 * often written as sums, so that the lines before the fault can be told from the fault's own
 * place.
 */
#include "publish/image_builder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/line_decoder.h"
#include "tests/fixtures/fixture_image.h"

namespace {

std::string Repeat(const std::string& line, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += line;
  return s;
}

std::vector<SourceError> Errors(const std::string& source) {
  BuildResult result;
  std::vector<SourceError> errors;
  // EXPECT is used because the ASSERT macros return without a value, which a function with a
  // result does not allow.
  EXPECT_FALSE(BuildImage(source, &result, &errors));
  EXPECT_TRUE(result.image.empty());
  return errors;
}

std::vector<uint8_t> Image(const std::string& source) {
  BuildResult result;
  std::vector<SourceError> errors;
  // The first error is put into the failure message, behind a test for an empty list so that the
  // message itself cannot read past it.
  EXPECT_TRUE(BuildImage(source, &result, &errors))
      << (errors.empty() ? "" : std::to_string(errors[0].line) + ": " + errors[0].message);
  return result.image;
}

struct ErrorCase {
  const char* what;
  std::string source;
  int line;
  int column;  // 0: not checked
  const char* message;
};

// A failed ASSERT leaves only this function, so the remaining cases of a table still run.
void ExpectFirstError(const ErrorCase& c) {
  const std::vector<SourceError> errors = Errors(c.source);
  ASSERT_FALSE(errors.empty()) << c.what;
  EXPECT_EQ(errors[0].line, c.line) << c.what;
  if (c.column != 0) {
    EXPECT_EQ(errors[0].column, c.column) << c.what;
  }
  // Only a part of the message is compared, so the tables hold just the words that tell one fault
  // from another.
  EXPECT_NE(errors[0].message.find(c.message), std::string::npos)
      << c.what << ": " << errors[0].message;
}

TEST(BuildImage, EveryLimitNamesItsSourceLine) {
  // Stored uncompressed, such a line takes 251 bytes with its terminator. A block of 64,512 bytes
  // holds 257 of them (64,507 bytes), so the 258th is the first that does not fit.
  const std::string x250 = std::string(250, 'x') + "\n";
  // For a text that is too long the column is that of the first character beyond the limit:
  // "title: " takes 7 columns, so the 31st character is at 38. The 57th section follows 2 lines of
  // settings and 56 pairs of lines, at 2 + 112 + 1 = 115. Seven blocks hold 7 x 257 = 1799 of the
  // long lines, so the 1800th fails.
  const ErrorCase cases[] = {
      {"title", "title: " + std::string(31, 't') + "\n---\nx\n", 1, 38, "the title is 31"},
      {"headings", Repeat("heading: h\n", 4) + "---\nx\n", 4, 1, "too many headings"},
      {"heading", "heading: " + std::string(41, 'h') + "\n---\nx\n", 1, 50, "a heading is 41"},
      {"info line", "info: " + std::string(59, 'i') + "\n---\nx\n", 1, 65, "an info line is 59"},
      {"info lines", Repeat("info: i\n", 11) + "---\nx\n", 11, 1, "too many info lines"},
      {"sections", "title: t\n---\n" + Repeat("@section s\nx\n", 57), 2 + 56 * 2 + 1, 1,
       "too many sections"},
      {"section title", "---\nx\n@section " + std::string(41, 's') + "\ny\n", 3, 50,
       "a section title is 41"},
      {"lines", "title: t\n---\n" + Repeat("x\n", 16801), 2 + 16801, 1, "too many lines"},
      {"backdrop lines", "---\nx\n@backdrop\n" + Repeat("b\n", 256), 3 + 256, 1,
       "too many backdrop lines"},
      {"one block full", "compressed: off\n---\n" + Repeat(x250, 260), 2 + 258, 1,
       "text block is full (64,512 bytes); 'blocks: auto' in the settings"},
      {"two blocks full", "compressed: off\nblocks: 2\n---\n" + Repeat(x250, 520), 3 + 515, 1,
       "both text blocks are full"},
      {"seven blocks full", "compressed: off\nblocks: 7\n---\n" + Repeat(x250, 1800), 3 + 1800, 1,
       "all 7 text blocks are full"},
      {"more than auto can hold", "compressed: off\nblocks: auto\n---\n" + Repeat(x250, 1800),
       3 + 1800, 1, "all 7 text blocks are full"},
      {"line longer than a block", "blocks: 2\n---\nfirst\n@raw " + Repeat("41 ", 64512), 4, 1,
       "64512 bytes exceed a text block"},
      {"decoded length", "---\nfirst\n" + std::string(256, 'a') + "\n", 3, 256, "more than 255"},
      {"picture width", "---\n@picture\n" + std::string(256, '#') + "\n@end\n", 3, 256,
       "at most 255"},
      {"no lines", "title: t\n---\n@section s\n", 3, 0, "no manuscript line follows"},
      {"empty body", "title: t\n---\n", 2, 0, "no lines"},
  };
  for (const ErrorCase& c : cases) ExpectFirstError(c);
}

TEST(BuildImage, CharactersWithoutAByteNameLineAndColumn) {
  // Columns count characters, not bytes. In "title: Über €" the last character is at column 13,
  // though the two bytes of "Ü" would put it at 14. In a picture the line is that of the row, not
  // of the directive that opens it.
  const ErrorCase cases[] = {
      {"body", "---\nok\nprice: 5 €\n", 3, 10, "'€' (U+20AC) has no code page 437 byte"},
      {"title", "title: Über €\n---\nx\n", 1, 13, "U+20AC"},
      {"section", "---\n@section Naïve — no\nx\n", 2, 16, "U+2014"},
      {"picture", "---\n@picture\n═══\n══✓\n@end\n", 4, 3, "U+2713"},
      {"runs", "---\n@runs '═'*3 '✓'*1\n", 2, 14, "U+2713"},
      {"the page-break character", "---\nx\nnext ~ here\n", 3, 6, "the page-break setting"},
  };
  for (const ErrorCase& c : cases) ExpectFirstError(c);
}

TEST(BuildImage, SourceSyntaxErrors) {
  // For a bad value the column is where the value starts: 14 after "left-margin: ". The page-break
  // cases name the setting's line even when the setting that makes the byte unusable comes later.
  // The last two cases pass the parser and fail in the build: one patch runs a byte past the
  // image, the other sets a count to zero, which only the check of the finished image finds.
  const ErrorCase cases[] = {
      {"no end of settings", "title: t\n", 1, 1, "no line --- ends the settings"},
      {"empty source", "", 1, 1, "the source is empty"},
      {"not a setting", "title\n---\nx\n", 1, 1, "setting: value"},
      {"unknown setting", "colour: 3\n---\nx\n", 1, 1, "unknown setting 'colour'"},
      {"set twice", "title: a\ntitle: b\n---\nx\n", 2, 1, "set twice"},
      {"number", "left-margin: 300\n---\nx\n", 1, 14, "number from 0 to 255"},
      {"on or off", "compressed: maybe\n---\nx\n", 1, 13, "on, off"},
      {"blocks", "blocks: 8\n---\nx\n", 1, 9, "or auto, not 8"},
      {"page break", "page-break: ab\n---\nx\n", 1, 13, "one character"},
      {"page break: the line end", "page-break: #13\n---\nx{page}\n", 1, 13,
       "page-break: byte 13 ends the stored line in text"},
      {"page break: a highlight", "page-break: #3\n---\nx\n", 1, 13, "starts highlight C"},
      {"page break: a highlight's end", "page-break: #17\n---\nx\n", 1, 13, "ends a highlight"},
      {"page break: a tab", "page-break: #9\n---\nx\n", 1, 13, "is a tab"},
      {"page break: a form feed", "page-break: #12\n---\nx\n", 1, 13, "is a form feed"},
      {"page break: a dictionary code", "page-break: #200\n---\nx\n", 1, 13,
       "dictionary code in a compressed document"},
      {"page break: compressed after it", "page-break: #1\ncompressed: on\n---\nx\n", 1, 13,
       "marks a literal line"},
      {"directive", "---\nx\n@sections s\n", 3, 1, "unknown directive @sections"},
      {"end", "---\nx\n@end\n", 3, 1, "@end without @picture"},
      {"picture", "---\nx\n@picture\nabc\n", 3, 1, "no @end"},
      {"picture attribute", "---\n@picture blue\nx\n@end\n", 2, 10, "attribute"},
      {"same start", "---\n@section a\n@section b\nx\n", 3, 1, "same line"},
      {"section without a title", "---\n@section  \nx\n", 2, 1, "@section has no title"},
      {"backdrop section", "---\nx\n@backdrop\n@section s\nb\n", 4, 1, "backdrop"},
      {"backdrop twice", "---\nx\n@backdrop\n@backdrop\n", 4, 1, "twice"},
      {"raw", "---\n@raw 41 4\n", 2, 9, "two hexadecimal digits"},
      {"patch offset", "---\nx\n@patch zz 00\n", 3, 8, "offset"},
      {"fill", "---\nx\n@fill 0 10\n", 3, 7, "offset, a count and a byte"},
      {"patch beyond", "---\nx\n@patch 101471 00 00\n", 3, 1, "beyond the image"},
      {"patch fault", "---\nx\n@patch 2477 00 00\n", 3, 0, "LineCount is 0"},
  };
  for (const ErrorCase& c : cases) ExpectFirstError(c);
}

TEST(BuildImage, AMissingEndOfSettingsIsOneError) {
  // Every body line would read as a broken setting; the one error names the first of them.
  const std::vector<SourceError> errors =
      Errors("title: t\n# a comment\nThe first line\nThe second: line\nThe third\n");
  // The line "The second: line" has the shape of a setting, yet it must not add an error of its
  // own.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].line, 3);
  EXPECT_NE(errors[0].message.find("write a line holding only ---"), std::string::npos);
}

TEST(BuildImage, TooManySectionsIsOneError) {
  // Every section start after the 56th would repeat the error; it is said once, at the first.
  const std::vector<SourceError> errors = Errors("title: t\n---\n" + Repeat("@section s\nx\n", 80));
  // There are 24 section starts beyond the limit, and they must give one error together.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].line, 2 + 56 * 2 + 1);
  EXPECT_NE(errors[0].message.find("every later section start"), std::string::npos);
}

TEST(BuildImage, SettingsOutsideTheirRangeNameTheLine) {
  struct Case {
    const char* setting;
    const char* value;
    bool ok;
  };
  // Limits are paired with the values just outside them, such as 18 and 19 or 1 and 0. Hexadecimal
  // values are accepted too.
  const Case cases[] = {
      {"colour-scheme", "0", true},        {"colour-scheme", "18", true},
      {"colour-scheme", "19", false},      {"colour-scheme", "99", false},
      {"menu-style", "1", true},           {"menu-style", "50", true},
      {"menu-style", "0", false},          {"menu-style", "51", false},
      {"output-permission", "3", true},    {"output-permission", "4", false},
      {"output-permission", "0x00", true}, {"DocBarAttr", "0xFF", true},
      {"DocMenuAttr", "256", false},       {"left-margin", "255", true},
  };
  for (const Case& c : cases) {
    const std::string source =
        std::string("title: t\n") + c.setting + ": " + c.value + "\n---\nx\n";
    BuildResult result;
    std::vector<SourceError> errors;
    EXPECT_EQ(BuildImage(source, &result, &errors), c.ok) << c.setting << " " << c.value;
    if (c.ok) continue;
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].line, 2) << c.setting;
    // The value starts after the name, a colon and a space: for a name of 13 characters that is
    // column 16.
    EXPECT_EQ(errors[0].column, static_cast<int>(std::string(c.setting).size()) + 3);
    EXPECT_NE(errors[0].message.find(c.setting), std::string::npos) << errors[0].message;
    // The message must state the range, not just refuse the value.
    EXPECT_NE(errors[0].message.find(" to "), std::string::npos) << errors[0].message;
  }
}

TEST(BuildImage, ReportsEveryBadLine) {
  const std::vector<SourceError> errors = Errors("---\na€\nok\n{X}\n@runs x\n");
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[0].line, 2);
  EXPECT_EQ(errors[1].line, 4);
  EXPECT_EQ(errors[2].line, 5);
}

// A bad setting or directive hides nothing: the faults of the lines come in the same run, in
// the order of the source.
TEST(BuildImage, EveryFaultOfTheSourceInOneRun) {
  const std::vector<SourceError> errors =
      Errors("compressed: maybe\n---\n@bogus\na€\n@section\nx {Y}\n@end\n");
  std::vector<int> lines;
  for (const SourceError& e : errors) lines.push_back(e.line);
  EXPECT_EQ(lines, (std::vector<int>{1, 3, 4, 5, 6, 7}));
}

TEST(BuildImage, WarningsNameLineAndColumnAndTheImageIsBuilt) {
  struct Case {
    const char* what;
    std::string line;
    int column;
    const char* message;
  };
  // The column points at the tag or character concerned: in the nested case {A}, "one" and a space
  // take 7 columns, so {B} is at 8.
  const Case cases[] = {
      {"nested", "{A}one {B}two{/B} three{/A}", 8, "{B} starts inside {A} of column 1"},
      {"never ended", "x {A}open", 3, "{A} is not ended"},
      {"an end without a start", "plain{/C}", 6, "{/C} ends no highlight"},
      {"a reserved glyph", "I \u2665 it", 3,
       "'\u2665' (U+2665) is code page 437 byte 3, which starts highlight C in text, so it is "
       "stored as '*'"},
  };
  for (const Case& c : cases) {
    BuildResult result;
    std::vector<SourceError> errors;
    ASSERT_TRUE(BuildImage("---\nfirst\n" + c.line + "\n", &result, &errors)) << c.what;
    // Exactly one warning is expected, so the outer highlight's own end in the nested case must
    // not bring a second.
    ASSERT_EQ(result.warnings.size(), 1u) << c.what;
    EXPECT_EQ(result.warnings[0].line, 3) << c.what;
    EXPECT_EQ(result.warnings[0].column, c.column) << c.what;
    EXPECT_NE(result.warnings[0].message.find(c.message), std::string::npos)
        << c.what << ": " << result.warnings[0].message;
  }
  BuildResult clean;
  std::vector<SourceError> errors;
  // {/C} after {B} gives no warning: an end tag need not carry the letter of the highlight it
  // ends.
  ASSERT_TRUE(BuildImage("---\n{A}a{/A} {B}b{/C}\n", &clean, &errors));
  // The streamed message is evaluated only when the check fails, and then there is a first warning
  // to read.
  EXPECT_TRUE(clean.warnings.empty()) << clean.warnings[0].message;
}

TEST(BuildImage, SettingsFillTheHeader) {
  // The attributes get different values, so two fields filled in the wrong order would show. The
  // comment and the blank line among the settings must be skipped.
  std::vector<uint8_t> image = Image(
      "# a comment\n"
      "title: Manuel d'utilisation\n"
      "heading: Première\n"
      "heading: Second\n"
      "colour-scheme: 5\n"
      "DocBarAttr: 0x1E\n"
      "DocNormalAttr: 17\n"
      "DocCode6Attr: 1\n"
      "DocCode16Attr: 2\n"
      "DocCode3Attr: 3\n"
      "DocMenuAttr: 4\n"
      "DocMenuBarAttr: 0xFF\n"
      "menu-style: 2\n"
      "\n"
      "info: ═ one ═\n"
      "info:\n"
      "info:  two\n"
      "output-permission: 1\n"
      "page-break: #0\n"
      "left-margin: 4\n"
      "compressed: off\n"
      "backdrop: on\n"
      "blocks: 2\n"
      "---\n"
      "@section First\n"
      "a\n"
      "b\n"
      "@section Zweite Stufe\n"
      "c\n"
      "@backdrop\n"
      "behind\n");
  ASSERT_EQ(image.size(), ImageSize(2));
  const DocHeader& h = HeaderOf(image);
  EXPECT_EQ(h.Title.view(), "Manuel d'utilisation");
  ASSERT_EQ(h.HeadingCount, 2);
  // Header texts are stored in code page 437, where "è" is the single byte 0x8A.
  EXPECT_EQ(h.Heading(1).view(), "Premi\x8Are");
  EXPECT_EQ(h.ColourScheme, 5);
  EXPECT_EQ(h.DocBarAttr, 0x1E);
  EXPECT_EQ(h.DocNormalAttr, 17);
  EXPECT_EQ(h.DocCode6Attr, 1);
  EXPECT_EQ(h.DocCode16Attr, 2);
  EXPECT_EQ(h.DocCode3Attr, 3);
  EXPECT_EQ(h.DocMenuAttr, 4);
  EXPECT_EQ(h.DocMenuBarAttr, 0xFF);
  EXPECT_EQ(h.MenuStyle, 2);
  ASSERT_EQ(h.InfoLineCount, 3);
  EXPECT_EQ(h.InfoLine(1).view(), "\xCD one \xCD");
  // A setting without a value still counts as an info line, which gives an empty row.
  EXPECT_EQ(h.InfoLine(2).view(), "");
  // One space after the colon belongs to the syntax; the second is part of the text.
  EXPECT_EQ(h.InfoLine(3).view(), " two");
  EXPECT_EQ(h.OutputPermission, 1);
  EXPECT_EQ(h.PageBreakChar, 0);
  EXPECT_EQ(h.LeftMargin, 4);
  EXPECT_EQ(h.Compressed, 0);
  EXPECT_EQ(h.BackdropOn, 1);
  EXPECT_EQ(h.BackdropLines, 1);
  // The backdrop line is counted apart from the three manuscript lines.
  EXPECT_EQ(h.LineCount.get(), 3);
  ASSERT_EQ(h.SectionCount, 2);
  EXPECT_EQ(h.SectionTitle(2).view(), "Zweite Stufe");
  EXPECT_EQ(h.SectionStartOf(1), 1);
  // Section starts count manuscript lines from 1, without the directives between them: a, b, c
  // makes the second section start at 3.
  EXPECT_EQ(h.SectionStartOf(2), 3);
}

TEST(BuildImage, AutoTakesAsFewBlocksAsHoldTheLines) {
  // 257 lines of 250 bytes fill a block; the backdrop line needs room in the last block.
  const std::string x250 = std::string(250, 'x') + "\n";
  // The 257 long lines leave 5 bytes in a block, but "behind" needs 7 with its terminator, so a
  // second block is taken. With 513 lines the second block holds 256 and has room; 514 fill two
  // blocks and need a third. By the same count 1798 is 6 x 257 + 256 and still ends in the
  // seventh.
  for (const auto& [lines, blocks] :
       {std::pair{1, 1}, {256, 1}, {257, 2}, {513, 2}, {514, 3}, {1798, 7}}) {
    const std::string body = "---\n" + Repeat(x250, lines) + "@backdrop\nbehind\n";
    BuildResult result;
    std::vector<SourceError> errors;
    ASSERT_TRUE(BuildImage("compressed: off\nblocks: auto\n" + body, &result, &errors)) << lines;
    EXPECT_EQ(result.stats.blocks, blocks) << lines;
    // The whole images are compared, so automatic choice must leave no trace apart from the number
    // of blocks.
    EXPECT_EQ(result.image,
              Image("compressed: off\nblocks: " + std::to_string(blocks) + "\n" + body))
        << lines << " lines: auto lays out as the number it chose";
  }
}

TEST(BuildImage, DefaultsAndStatistics) {
  BuildResult result;
  std::vector<SourceError> errors;
  // The empty line in the middle is a manuscript line like the others, so the count is 3.
  ASSERT_TRUE(BuildImage("compressed: off\n---\nab\n\n\tc\n", &result, &errors));
  const DocHeader& h = HeaderOf(result.image);
  EXPECT_EQ(h.Title.length, 0);
  EXPECT_EQ(h.PageBreakChar, '~');
  EXPECT_EQ(h.BlockCount, 1);
  EXPECT_EQ(result.stats.manuscript_lines, 3);
  EXPECT_EQ(result.stats.blocks, 1);
  // The lines store 2, 0 and 2 characters, each with one terminator.
  EXPECT_EQ(result.stats.stored_bytes[0], 3u + 1u + 3u);
  // Decoding widens the tab to 8 columns, so the last line counts 8 + 1 characters and a line end.
  EXPECT_EQ(result.stats.decoded_bytes, 3u + 1u + 10u);
}

TEST(BuildImage, PatchesAndFillsOverwriteTheImage) {
  // Offsets may be written in hexadecimal or in decimal, and each directive here changes a place
  // of its own.
  std::vector<uint8_t> image =
      Image("---\nx\n@patch 0x9049 41 42\n@fill 36956 4 0\n@patch 0x18C5F 2a\n");
  EXPECT_EQ(image[0x9049], 'A');
  EXPECT_EQ(image[0x904A], 'B');
  EXPECT_EQ(HeaderOf(image).Reserved[3], 0);
  // 0x18C5F is 101,471, the last byte of this image: a patch of one byte still fits there, while
  // two are refused.
  EXPECT_EQ(image.back(), '*');
}

}  // namespace
