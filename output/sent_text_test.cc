#include "output/sent_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr uint8_t kPageBreak = '#';

TEST(AppendSentText, StoredBytesOrUtf8BehindTheMarginThenTheLineEnd) {
  struct Case {
    std::string stored;
    std::string bytes;  // as stored, codes translated
    std::string utf8;   // the same through the screen's table
  };
  const Case cases[] = {
      {"plain ASCII ~{}", "plain ASCII ~{}", "plain ASCII ~{}"},
      {"caf\x82", "caf\x82", "caf\u00e9"},
      {"\xC4\xB3\xDB", "\xC4\xB3\xDB", "\u2500\u2502\u2588"},  // line drawing and a block
      {"\x01\x1A\x7F", "\x01\x1A\x7F", "\u263a\u2192\u2302"},  // the glyphs of control bytes
      {std::string("\0\xFF", 2), std::string("\0\xFF", 2), "  "},  // shown as blanks
      {"\x06on\x05 \x10hi\x11 \x03x\x04", "<on> <hi> <x>", "<on> <hi> <x>"},  // emphasis
      {"a\x0C" "b#c", "a bc", "a bc"},  // form feed a blank, the page break left out
      {"ab  \x0C ", "ab", "ab"},          // no blanks at the end
      {"\xB3\x06x\x05<y>\xBA", "\xB3x<y>\xBA", "\u2502x<y>\u2551"},  // a table row: no emphasis
      {"", "", ""},
  };
  for (const Case& c : cases) {
    for (const TextConventions& conventions :
         {TextConventions{"\n", false}, TextConventions{"\n", true}, TextConventions{"\r\n", true}}) {
      const SentChars chars = MakeSentChars(kPageBreak, " \xB3", conventions);
      std::string out = "kept";
      AppendSentText(c.stored, chars, &out);
      const std::string margin = conventions.utf8 ? " \u2502" : " \xB3";
      EXPECT_EQ(out, "kept" + margin + (conventions.utf8 ? c.utf8 : c.bytes) + conventions.line_end)
          << c.utf8 << " utf8 " << conventions.utf8;
    }
  }
  EXPECT_EQ(SentPreamble({"\r\n", true}), "\r\n\r\n");
}

TEST(AppendSentText, ABlankMarginAloneIsNoText) {
  std::string out;
  AppendSentText("  ", MakeSentChars(kPageBreak, "   ", {"\n", true}), &out);
  EXPECT_EQ(out, "\n");
}

TEST(AppendSentText, TheLongestLineInThreeByteGlyphs) {
  const std::string stored(kMaxLineText, '\xC9');
  std::string out;
  AppendSentText(stored, MakeSentChars(kPageBreak, "", {"\n", true}), &out);
  std::string expected;
  for (int i = 0; i < kMaxLineText; ++i) expected += "\u2554";
  EXPECT_EQ(out, expected + "\n");
}

}  // namespace
