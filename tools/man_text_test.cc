/*
 * Feeds small man sources to ManToText and compares the whole rendered text, or the whole error
 * message, so that a change of one blank or line break in the renderer shows here. The last test
 * reads ManualPage instead, the function that the man_text program generates at build time, and
 * checks that the real pages came through it.
 */
#include "tools/man_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "help/manual_pages.h"

namespace {

TEST(ManText, MacrosBecomePlainText) {
  struct Case {
    const char* name;
    const char* source;
    const char* text;
  };
  // Columns matter in the expected text: a tag starts at column 7 and its body at 14, so the tag 0
  // is followed by six blanks, while XDG_RUNTIME_DIR, TMPDIR overruns that gap and its body moves
  // to the next line.
  const Case cases[] = {
      {"header and section", ".TH DOCVIEW 1 \"December 2026\" \"document viewer\" \"User Commands\"\n"
                             ".SH NAME\ndocview \\- show a file\n",
       "DOCVIEW(1)                       User Commands                       DOCVIEW(1)\n"
       "\nNAME\n       docview - show a file\n"},
      {"fonts left out, alternating ones run together",
       ".SH A\n.B docview\n.I image\n.RI [ colour ]\n.BR \\-\\-help \" | \" \\-h\n"
       "see \\fBfg\\fR and \\fIx\\fP.\n",
       "A\n       docview image [colour] --help | -h see fg and x.\n"},
      {"paragraphs and breaks", ".SH A\none\n.PP\ntwo\n.br\nthree\n.PP\n.PP\nfour\n",
       "A\n       one\n\n       two\n       three\n\n       four\n"},
      {"a short tag shares its line, a long one stands above the body",
       ".SH EXIT\n.TP\n.B 0\nnormal\n.TP\n.BR XDG_RUNTIME_DIR \", \" TMPDIR\nstate\n",
       "EXIT\n       0      normal\n\n       XDG_RUNTIME_DIR, TMPDIR\n              state\n"},
      {".IP with its tag, .SS indented", ".SS Keys\n.IP * 4\nitem\n",
       "   Keys\n       *      item\n"},
      {"named characters and escapes",
       ".SH A\n[\\(sr] a \\(em b \\e c\\ d \\&.e\n.\\\" a comment\n",
       "A\n       [\xE2\x88\x9A] a \xE2\x80\x94 b \\ c d .e\n"},
      {"quoted arguments", ".SH \"SEE ALSO\"\n(see\n.BR \"SEND TO FILE\" ),\n",
       "SEE ALSO\n       (see SEND TO FILE),\n"},
  };
  for (const Case& c : cases) {
    std::string error;
    const std::optional<std::string> text = ManToText(c.source, &error);
    // Ends the test here on failure, because the next line reads *text, which an empty optional
    // does not have.
    ASSERT_TRUE(text.has_value()) << c.name << ": " << error;
    EXPECT_EQ(*text, c.text) << c.name;
  }
}

TEST(ManText, FillsAt79ColumnsAtTheIndent) {
  std::string words;
  // The words are numbered so that a lost, doubled or moved one can be told from its neighbours.
  for (int i = 0; i < 40; ++i) words += (i > 0 ? " word" : "word") + std::to_string(i);
  std::string error;
  const std::optional<std::string> text =
      ManToText(".SH A\n" + words + "\n.TP\n.B T\n" + words + "\n", &error);
  ASSERT_TRUE(text.has_value()) << error;
  // Each line as long as the next word allows, at the body's indent or the tag's.
  const std::string expected =
      "A\n"
      "       word0 word1 word2 word3 word4 word5 word6 word7 word8 word9 word10\n"
      "       word11 word12 word13 word14 word15 word16 word17 word18 word19 word20\n"
      "       word21 word22 word23 word24 word25 word26 word27 word28 word29 word30\n"
      "       word31 word32 word33 word34 word35 word36 word37 word38 word39\n"
      "\n"
      "       T      word0 word1 word2 word3 word4 word5 word6 word7 word8 word9\n"
      "              word10 word11 word12 word13 word14 word15 word16 word17 word18\n"
      "              word19 word20 word21 word22 word23 word24 word25 word26 word27\n"
      "              word28 word29 word30 word31 word32 word33 word34 word35 word36\n"
      "              word37 word38 word39\n";
  // The first line is 73 wide: 7 of indent, 56 letters and digits, 10 blanks. A blank and word11
  // would make it 80, one over the limit. Under the tag the indent is 14, so word10 already has to
  // wrap.
  EXPECT_EQ(*text, expected);
}

TEST(ManText, UnknownMacrosAndEscapesAreErrorsNamingTheLine) {
  const struct {
    const char* source;
    const char* error;
  } cases[] = {
      {".SH A\n.nf\n", "line 2: unknown macro .nf"},
      {"text\nmore \\(xx here\n", "line 2: unknown character \\(xx"},
      {"\\k\n", "line 1: unknown escape \\k"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ManToText(c.source, &error).has_value()) << c.source;
    // Line numbers start at 1 and count text lines as well as macros, as the second case shows.
    EXPECT_EQ(error, c.error);
  }
}

// The pages as the programs carry them: rendered whole, the Windows paragraphs in them.
TEST(ManText, TheManualPagesAreBuiltIn) {
  for (const char* program : {"catview", "manview", "docview", "docbuild"}) {
    const std::string_view page = ManualPage(program);
    const std::string name = std::string(program) + " - ";
    EXPECT_NE(page.find(name), std::string_view::npos) << program;
    EXPECT_NE(page.find("SEE ALSO"), std::string_view::npos) << program;
    // The two words must stand side by side: a page whose filling breaks the line between them
    // fails here.
    EXPECT_NE(page.find("On Windows"), std::string_view::npos) << program;
  }
  // A name without a page passes the generated ifs and reaches the final return of an empty view.
  EXPECT_TRUE(ManualPage("less").empty());
}

}  // namespace
