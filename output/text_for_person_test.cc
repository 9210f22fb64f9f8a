/*
 * Runs AppendLineForPerson on small fixture documents and compares the whole output string, once
 * as UTF-8 with LF and once as stored bytes with CR LF. In the table test the strings already hold
 * "kept", so a line that is left out must leave them untouched as well as give false.
 */
#include "output/text_for_person.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/fixtures/fixture_image.h"

namespace {

// Takes the length from the list, so a zero byte is kept as data.
std::string Bytes(std::initializer_list<uint8_t> bytes) {
  return std::string(bytes.begin(), bytes.end());
}

const TextConventions kUtf8Lf{.line_end = "\n", .utf8 = true};
const TextConventions kStoredCrLf{.line_end = "\r\n", .utf8 = false};

TEST(TextForPerson, OneStoredLineInEitherConvention) {
  struct Case {
    const char* name;
    std::string stored;
    std::string utf8;        // with kUtf8Lf; empty: the line is left out
    std::string stored_out;  // with kStoredCrLf
  };
  // The code pairs 6 and 5, 16 and 17, 3 and 4 each come out as "<" and ">". In the run-length
  // case a character and its count follow the leading 0, so '*', 3 gives "***".
  const Case cases[] = {
      {"emphasis",
       "a" + Bytes({6}) + "b" + Bytes({5}) + Bytes({16}) + "c" + Bytes({17}) + Bytes({3}) + "d" +
           Bytes({4}),
       "a<b><c><d>\n", "a<b><c><d>\r\n"},
      {"accented letter", "caf\x82", "caf\xC3\xA9\n", "caf\x82\r\n"},
      {"box drawing", "\xC9\xCD\xBB\xB3", "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97\xE2\x94\x82\n",
       "\xC9\xCD\xBB\xB3\r\n"},
      {"form feed and page-break character", "a" + Bytes({12}) + "b~", "a b\n", "a b\r\n"},
      {"a glyph below 32", "x" + Bytes({1}), "x\xE2\x98\xBA\n", "x\x01\r\n"},
      {"screen-only line", "-C-only on screen", "", ""},
      {"run-length line beginning -C-", Bytes({0, '-', 1, 'C', 1, '-', 1, '*', 3}), "-C-***\n",
       "-C-***\r\n"},
  };
  for (const Case& c : cases) {
    ImageSpec layout_plan = SpecWithLines({c.stored});
    layout_plan.Compressed = 0;  // bytes from 127 up are characters, not dictionary codes
    FixtureDocument f = BindFixture(MakeImage(layout_plan));
    std::string utf8 = "kept";
    std::string stored = "kept";
    // An empty utf8 marks the line as left out under both conventions.
    EXPECT_EQ(AppendLineForPerson(f.doc, 1, "", kUtf8Lf, &utf8), !c.utf8.empty()) << c.name;
    EXPECT_EQ(AppendLineForPerson(f.doc, 1, "", kStoredCrLf, &stored), !c.utf8.empty()) << c.name;
    EXPECT_EQ(utf8, "kept" + c.utf8) << c.name;
    EXPECT_EQ(stored, "kept" + c.stored_out) << c.name;
  }
}

TEST(TextForPerson, TheMarginComesBeforeTheTextButNotBeforeALeftOutLine) {
  FixtureDocument f = BindFixture(MakeImage(SpecWithLines({"text", "-C-hidden"})));
  std::string out;
  EXPECT_TRUE(AppendLineForPerson(f.doc, 1, "   ", kUtf8Lf, &out));
  EXPECT_FALSE(AppendLineForPerson(f.doc, 2, "   ", kUtf8Lf, &out));
  EXPECT_EQ(out, "   text\n");
}

}  // namespace
