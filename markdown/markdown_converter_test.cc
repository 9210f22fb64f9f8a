#include "markdown/markdown_converter.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "publish/image_builder.h"

namespace {

std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t end = text.find('\n', pos);
    lines.emplace_back(text.substr(pos, end - pos));
    if (end == std::string_view::npos) break;
    pos = end + 1;
  }
  return lines;
}

struct Converted {
  std::vector<std::string> settings, body;
  MarkdownManuscript m;
  std::vector<SourceError> errors;
  bool ok = false;
};

Converted Convert(std::string_view markdown) {
  Converted c;
  c.ok = MarkdownToManuscript(markdown, &c.m, &c.errors);
  bool body = false;
  for (const std::string& l : Lines(c.m.source)) {
    if (!body && l == "---") {
      body = true;
      continue;
    }
    (body ? c.body : c.settings).push_back(l);
  }
  return c;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\n";
  return s;
}

// One construct per row: the Markdown and the body lines of the manuscript it gives.
struct Construct {
  const char* what;
  const char* markdown;
  const char* body;
};
constexpr Construct kConstructs[] = {
    {"paragraph reflowed at word boundaries",
     "Alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi omicron\n"
     "pi rho sigma tau.\n",
     "Alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi omicron\n"
     "pi rho sigma tau.\n"},
    {"hard break", "one  \ntwo\n", "one\ntwo\n"},
    {"emphasis, strong, inline code", "*em* **strong** `code` ***both***\n",
     "{A}em{/A} {C}strong{/C} {B}code{/B} {C}both{/C}\n"},
    {"highlight across a line break",
     "*aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll mmmm nnnn oooo pppp qqqq*\n",
     "{A}aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll mmmm nnnn oooo pppp{/A}\n"
     "{A}qqqq{/A}\n"},
    {"highlighted words and the blanks between them",
     "a *b c* d (`e f`) g\n", "a {A}b c{/A} d ({B}e f{/B}) g\n"},
    {"heading", "### Notes\n", "{C}Notes{/C}\n─────\n"},
    {"heading with code", "### The `make` step\n", "{C}The {B}make{C} step{/C}\n─────────────\n"},
    {"bullet list", "- one\n- two\n", "• one\n• two\n"},
    {"hanging indent",
     "- a long item that goes on and on well past the end of the first line of the page "
     "and wraps\n",
     "• a long item that goes on and on well past the end of the first line of the\n"
     "  page and wraps\n"},
    {"nested lists", "- one\n  - inner\n    - deepest\n- two\n",
     "• one\n  ∙ inner\n    - deepest\n• two\n"},
    {"numbered list", "3. three\n4. four\n", "3. three\n4. four\n"},
    {"numbered list, ten items aligned", "9. nine\n10. ten\n", "9.  nine\n10. ten\n"},
    {"loose list", "- one\n\n- two\n", "• one\n\n• two\n"},
    {"task items", "- [ ] open\n- [x] done\n", "[ ] open\n[√] done\n"},
    {"block quote", "> quoted\n>\n> second\n", "│ quoted\n│\n│ second\n"},
    {"list in a quote", "> - item\n", "│ • item\n"},
    {"code block keeps tabs and blanks", "```\na\tb\n  c\n\nd\n```\n",
     "{B}a\tb{/B}\n{B}  c{/B}\n\n{B}d{/B}\n"},
    {"indented code in a list", "- item\n\n      code\n", "• item\n\n  {B}code{/B}\n"},
    {"run block", "```run\nls -l /tmp\n```\n", "[X:ls -l /tmp]ls -l /tmp\n"},
    {"thematic break", "a\n\n***\n\nb\n",
     "a\n\n────────────────────────────────────────────────────────────────────────────────\n\n"
     "b\n"},
    {"table aligned as written",
     "| L | R | C |\n|:--|--:|:-:|\n| a | bb | c |\n| long | x | wide |\n",
     "┌──────┬────┬──────┐\n"
     "│ {C}L{/C}    │  {C}R{/C} │  {C}C{/C}   │\n"
     "├──────┼────┼──────┤\n"
     "│ a    │ bb │  c   │\n"
     "│ long │  x │ wide │\n"
     "└──────┴────┴──────┘\n"},
    {"short link", "see [the site](http://a.org).\n", "see the site <http://a.org>.\n"},
    {"autolink", "<http://a.org>\n", "http://a.org\n"},
    {"long link as a reference",
     "see [docs](https://example.org/a/very/long/path/to/docs) and "
     "[again](https://example.org/a/very/long/path/to/docs).\n",
     "see docs [1] and again [1].\n\n[1] https://example.org/a/very/long/path/to/docs\n"},
    {"link inside the document", "[up](#top)\n", "up\n"},
    {"image", "![a diagram](d.png)\n", "[a diagram]\n"},
    {"strikethrough", "~~old~~ new\n", "~~old~~ new\n"},
    {"characters of code page 437 and stand-ins", "café ÀÉ ő Ł œ “q” ‘s’ – — … © ™ •\n",
     "café AÉ o L oe \"q\" 's' - -- ... (c) (TM) •\n"},
    {"entities", "&amp; &lt; &copy; &#233; &#x2192;\n", "& < (c) é →\n"},
    {"raw HTML left out", "<div>\nblock\n</div>\n\ntext <b>bold</b>\n", "text bold\n"},
    {"braces and a line that reads as a directive", "{x}\n\n@home\n", "{{x}\n\n@@home\n"},
    {"text that reads as a program or screen-only line", "![Xray](x.png)\n\n-C- not\n",
     "{A}{/A}[Xray]\n\n{A}{/A}-C- not\n"},
};

TEST(Markdown, EachConstructGivesItsManuscriptLines) {
  for (const Construct& c : kConstructs) {
    const Converted got = Convert(c.markdown);
    EXPECT_TRUE(got.ok) << c.what;
    EXPECT_EQ(Joined(got.body), c.body) << c.what;
  }
}

TEST(Markdown, TitleFromTheFirstLevelOneHeadingAndSectionsFromTheRepeatedLevel) {
  const Converted c = Convert(
      "Intro line\n\n"
      "# A title that is longer than thirty characters\n\n"
      "## First part\n\ntext\n\n"
      "### Deeper\n\n"
      "## A second part whose heading is far longer than forty characters\n\nmore\n");
  ASSERT_TRUE(c.ok);
  EXPECT_EQ(c.settings, std::vector<std::string>{"title: A title that is longer than"});
  std::vector<std::string> sections;
  for (const std::string& l : c.body)
    if (l.starts_with("@section ")) sections.push_back(l);
  EXPECT_EQ(sections, (std::vector<std::string>{"@section First part",
                                                "@section A second part whose heading is far"}));
  // Headings of the section level and above are underlined double, deeper ones single.
  EXPECT_NE(Joined(c.body).find("{C}First part{/C}\n══════════\n"), std::string::npos);
  EXPECT_NE(Joined(c.body).find("{C}Deeper{/C}\n──────\n"), std::string::npos);
  ASSERT_EQ(c.m.warnings.size(), 2u);
  EXPECT_EQ(c.m.warnings[0].line, 3);
  EXPECT_NE(c.m.warnings[0].message.find("title is cut to 30"), std::string::npos);
  EXPECT_EQ(c.m.warnings[1].line, 11);
  EXPECT_NE(c.m.warnings[1].message.find("section title is cut to 40"), std::string::npos);
}

// A heading of the section level with no text would be a blank menu entry, which docbuild
// refuses: it starts no section.
TEST(Markdown, AnEmptyHeadingStartsNoSection) {
  const Converted c = Convert("## First\n\ntext\n\n##\n\nmore\n\n## Third\n");
  ASSERT_TRUE(c.ok);
  std::vector<std::string> sections;
  for (const std::string& l : c.body)
    if (l.starts_with("@section")) sections.push_back(l);
  EXPECT_EQ(sections, (std::vector<std::string>{"@section First", "@section Third"}));
  ASSERT_EQ(c.m.warnings.size(), 1u);
  EXPECT_NE(c.m.warnings[0].message.find("starts no section"), std::string::npos);
}

TEST(Markdown, NoSectionsWhenNoLevelRepeats) {
  const Converted c = Convert("# One\n\n## Two\n\n### Three\n");
  ASSERT_TRUE(c.ok);
  for (const std::string& l : c.body) EXPECT_FALSE(l.starts_with("@section")) << l;
}

TEST(Markdown, FrontMatterGivesTheSettings) {
  const Converted c = Convert(
      "---\n"
      "title: Guide\n"
      "layout: post\n"
      "left-margin: 10\n"
      "heading: Version 2\n"
      "---\n"
      "# Not the title\n\n"
      "word word word word word word word word word word word word word word word word\n");
  ASSERT_TRUE(c.ok);
  EXPECT_EQ(c.settings,
            (std::vector<std::string>{"title: Guide", "left-margin: 10", "heading: Version 2"}));
  ASSERT_EQ(c.m.warnings.size(), 1u);
  EXPECT_EQ(c.m.warnings[0].line, 3);
  EXPECT_NE(c.m.warnings[0].message.find("'layout' is not a manuscript setting"),
            std::string::npos);
  // Seventy columns of text beside a margin of ten; line numbers count the front matter.
  EXPECT_EQ(c.body.back(), "word word");
  EXPECT_EQ(c.m.markdown_lines.back(), 9);
}

TEST(Markdown, MarkdownThatShowsNothingGivesOneEmptyLine) {
  for (const char* markdown : {"", "<!-- a comment -->\n"}) {
    const Converted c = Convert(markdown);
    ASSERT_TRUE(c.ok);
    EXPECT_EQ(c.body, std::vector<std::string>{""}) << markdown;
    BuildResult result;
    std::vector<SourceError> errors;
    EXPECT_TRUE(BuildImage(c.m.source, &result, &errors)) << markdown;
  }
}

TEST(Markdown, AnUncompressedLineThatWouldStartARunLineGetsAnEmptyHighlight) {
  for (const bool compressed : {true, false}) {
    const Converted c = Convert(std::string("---\ncompressed: ") + (compressed ? "on" : "off") +
                                "\n---\n\u2190 back\n");
    ASSERT_TRUE(c.ok);
    EXPECT_EQ(c.body.back(), compressed ? "\u2190 back" : "{A}{/A}\u2190 back");
    BuildResult result;
    std::vector<SourceError> errors;
    EXPECT_TRUE(BuildImage(c.m.source, &result, &errors))
        << compressed << ": " << errors.front().message;
  }
}

TEST(Markdown, ARuleAtTheTopIsNoFrontMatter) {
  const Converted c = Convert("---\nJust text, no settings.\n---\n\nmore\n");
  ASSERT_TRUE(c.ok);
  EXPECT_TRUE(c.settings.empty());
  EXPECT_TRUE(c.m.warnings.empty());
}

TEST(Markdown, ThePageBreakIsACharacterTheTextDoesNotShow) {
  EXPECT_TRUE(Convert("plain\n").settings.empty());
  EXPECT_EQ(Convert("a ~ b\n").settings, std::vector<std::string>{"page-break: #28"});
  EXPECT_EQ(Convert("a ~ b ∟\n").settings, std::vector<std::string>{"page-break: #31"});
}

TEST(Markdown, OneWarningPerCharacterWithoutAStandInNamingItsFirstLine) {
  const Converted c = Convert("smile 😀\n\nagain 😀 and ♥\n");
  ASSERT_TRUE(c.ok);
  EXPECT_EQ(Joined(c.body), "smile ?\n\nagain ? and ?\n");
  ASSERT_EQ(c.m.warnings.size(), 2u);
  EXPECT_EQ(c.m.warnings[0].line, 1);
  EXPECT_NE(c.m.warnings[0].message.find("U+1F600"), std::string::npos);
  EXPECT_EQ(c.m.warnings[1].line, 3);
  EXPECT_NE(c.m.warnings[1].message.find("U+2665"), std::string::npos);
}

TEST(Markdown, RawHtmlIsLeftOutWithAWarningPerLine) {
  const Converted c = Convert("text\n\n<p align=\"center\">\n<img src=\"x\">\n</p>\n");
  ASSERT_TRUE(c.ok);
  EXPECT_EQ(Joined(c.body), "text\n");
  ASSERT_EQ(c.m.warnings.size(), 3u);
  EXPECT_EQ(c.m.warnings[0].line, 3);
  EXPECT_EQ(c.m.warnings[0].message, "raw HTML is left out");
}

TEST(Markdown, ARunBlockOfMoreThanOneLineStaysCode) {
  const Converted c = Convert("```run\nmake\nmake install\n```\n");
  ASSERT_TRUE(c.ok);
  EXPECT_EQ(Joined(c.body), "{B}make{/B}\n{B}make install{/B}\n");
  ASSERT_EQ(c.m.warnings.size(), 1u);
  EXPECT_EQ(c.m.warnings[0].line, 1);
}

TEST(Markdown, ALineWiderThanTheViewerHoldsIsAnErrorNamingIt) {
  const std::string wide(300, 'x');
  const Converted c = Convert("fine\n\n```\nshort\n" + wide + "\n```\n");
  EXPECT_FALSE(c.ok);
  ASSERT_EQ(c.errors.size(), 1u);
  EXPECT_EQ(c.errors[0].line, 5);
  EXPECT_NE(c.errors[0].message.find("302 characters wide"), std::string::npos)
      << c.errors[0].message;
  // A word that long in a paragraph is cut to the page instead.
  const Converted p = Convert(wide + "\n");
  EXPECT_TRUE(p.ok);
  EXPECT_EQ(p.body.size(), 4u);
}

TEST(Markdown, TheManuscriptBuildsAndItsErrorsNameMarkdownLines) {
  const Converted c = Convert("# Doc\n\n## A\n\n| t |\n|---|\n| x |\n\n## B\n\n```run\nls\n```\n");
  ASSERT_TRUE(c.ok);
  BuildResult result;
  std::vector<SourceError> errors;
  ASSERT_TRUE(BuildImage(c.m.source, &result, &errors)) << errors.front().message;
  EXPECT_EQ(result.stats.manuscript_lines, static_cast<int>(c.body.size()) - 2);

  // 57 sections: the parser's error, at the Markdown line of the 57th heading.
  std::string many;
  for (int i = 1; i <= 57; ++i) many += "## Part " + std::to_string(i) + "\n\ntext\n\n";
  const Converted m = Convert(many);
  ASSERT_TRUE(m.ok);
  errors.clear();
  ASSERT_FALSE(BuildImage(m.m.source, &result, &errors));
  ToMarkdownLines(m.m, &errors);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].line, 56 * 4 + 1);
  EXPECT_NE(errors[0].message.find("too many sections"), std::string::npos);
}

}  // namespace
