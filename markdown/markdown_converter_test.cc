/*
 * Checks the Markdown converter from the outside: Markdown goes in, and the settings, body lines,
 * warnings and line numbers of the manuscript are compared with what is expected. Most tests go
 * through Convert, which splits the manuscript at its first "---"; those that need a file name or
 * a number of blocks call MarkdownToManuscript themselves. Several then hand the source to
 * BuildImage, to show that the builder accepts what the converter writes or that its errors lead
 * back to the Markdown.
 */
#include "markdown/markdown_converter.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "markdown/markdown_tree.h"
#include "publish/image_builder.h"

namespace {

// Splits at line feeds. A final line feed starts no further line, so "a\n" gives one line and
// "a\n\n" gives two, the second empty.
std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < text.size()) {
    // Without another line feed end is npos; end - pos is then larger than what is left, and
    // substr stops at the end of the text.
    const size_t end = text.find('\n', pos);
    lines.emplace_back(text.substr(pos, end - pos));
    if (end == std::string_view::npos) break;
    pos = end + 1;
  }
  return lines;
}

// A conversion taken apart for comparison. The whole manuscript stays in m, since its
// markdown_lines also count the settings and the "---" that body leaves out.
struct Converted {
  std::vector<std::string> settings, body;
  MarkdownManuscript m;
  std::vector<SourceError> errors;
  bool ok = false;
};

// Converts with default options. The file name is therefore empty, and Markdown without a heading
// gets no title setting.
Converted Convert(std::string_view markdown) {
  Converted c;
  c.ok = MarkdownToManuscript(markdown, &c.m, &c.errors);
  bool body = false;
  for (const std::string& l : Lines(c.m.source)) {
    // Only the first "---" divides the settings from the body; a later one is kept as a body line.
    if (!body && l == "---") {
      body = true;
      continue;
    }
    // Without a blocks setting the builder takes as few blocks as the text needs.
    if (!body && l == "blocks: auto") continue;
    (body ? c.body : c.settings).push_back(l);
  }
  return c;
}

// Ends every line with a line feed, the last one too, so a single empty line gives "\n" and
// differs from no lines at all, which give "".
std::string Joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\n";
  return s;
}

// One construct per row: the Markdown and the body lines of the manuscript it gives.
struct Construct {
  // Names the row in a failure message.
  const char* what;
  const char* markdown;
  // The complete body, not an excerpt. Highlights are written {A}, {B} and {C} with their closing
  // tags, which take no columns on the page.
  const char* body;
};
// A row should not repeat a heading level, or "@section" lines would join its body. Widths are
// chosen at the limit: the first paragraph's first line is exactly 80 columns, and the long
// emphasis breaks after 79 because another word would make 84. In the code rows, tabs count from
// the edge of the code, so "a", a tab and "b" put b at column 8 whatever the indent.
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
    {"highlighted words and the blanks between them", "a *b c* d (`e f`) g\n",
     "a {A}b c{/A} d ({B}e f{/B}) g\n"},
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
    {"code block indented, tabs to stops of 8 from its edge", "```\na\tb\n  c\n\nd\n```\n",
     "  {B}a       b{/B}\n  {B}  c{/B}\n\n  {B}d{/B}\n"},
    {"leading tabs of code lines to stops of 8 too, in a quote as well",
     "```\n\tx\ty\n  \tz\n```\n\n> ```\n> \tq\n> ```\n",
     "  {B}        x       y{/B}\n  {B}        z{/B}\n\n│   {B}        q{/B}\n"},
    {"indented code in a list", "- item\n\n      code\n", "• item\n\n    {B}code{/B}\n"},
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
    {"address after the word a link ends in", "[foo](/u)bar and [a](/b).\n",
     "foobar </u> and a </b>.\n"},
    {"footnotes numbered, listed at the end of the section",
     "One[^1] and two[^b], [^none].\n\n[^1]: The *first*.\n[^b]: Second.\n",
     "One[1] and two[2], [^none].\n\n[1] The {A}first{/A}.\n[2] Second.\n"},
    {"a footnote whose text reads as a link's address", "See[^u].\n\n[^u]: http://a.org\n",
     "See[1].\n\n[1] http://a.org\n"},
    {"alerts", "> [!NOTE]\n> Read this.\n\n> [!caution] Hot.\n",
     "│ {C}Note:{/C}\n│ Read this.\n\n│ {C}Caution:{/C}\n│ Hot.\n"},
    {"heading levels 3 to 6 apart", "### Three\n\n#### Four\n\n##### Five\n\n###### Six\n",
     "{C}Three{/C}\n─────\n\n{C}Four{/C}\n\n{A}Five{/A}\n\n  {A}Six{/A}\n"},
    {"image", "![a diagram](d.png)\n", "[a diagram]\n"},
    {"strikethrough", "~~old~~ new\n", "~~old~~ new\n"},
    {"characters of code page 437 and stand-ins", "café ÀÉ ő Ł œ “q” ‘s’ – — … © ™ •\n",
     "café AÉ o L oe \"q\" 's' - -- ... (c) (TM) •\n"},
    {"entities", "&amp; &lt; &copy; &#233; &#x2192; &check; &frac34; &bogus;\n",
     "& < (c) é → √ 3/4 &bogus;\n"},
    {"HTML: text kept, tags left out", "<div>\nblock\n</div>\n\ntext <b>bold</b> <span>x</span>\n",
     "block\n\ntext {C}bold{/C} x\n"},
    {"braces and a line that reads as a directive", "{x}\n\n@home\n", "{{x}\n\n@@home\n"},
    {"text that reads as a program or screen-only line", "![Xray](x.png)\n\n-C- not\n",
     "{A}{/A}[Xray]\n\n{A}{/A}-C- not\n"},
};

// The checks are EXPECT, so a row that fails does not keep the later rows from running.
TEST(Markdown, EachConstructGivesItsManuscriptLines) {
  for (const Construct& c : kConstructs) {
    const Converted got = Convert(c.markdown);
    EXPECT_TRUE(got.ok) << c.what;
    EXPECT_EQ(Joined(got.body), c.body) << c.what;
  }
}

// InputPiece clips a pointer and a size to the input they point into. With six characters of
// input, a piece of five from offset 4 keeps two, and one from offset 6 keeps none. Text outside
// the input passes at its full size.
TEST(Markdown, APieceOfTextNeverReachesPastTheInput) {
  const std::string input = "abcdef";
  // An array of its own, so that its address lies outside the input's buffer.
  const char own[] = "\n";
  struct Case {
    const char* what;
    const char* text;
    size_t size;
    size_t shown;
  };
  const Case kCases[] = {
      {"within", input.data() + 1, 3, 3},
      {"reaching past the end", input.data() + 4, 5, 2},
      {"starting at the end", input.data() + 6, 1, 0},
      {"the parser's own", own, 1, 1},
  };
  for (const Case& k : kCases) {
    const std::string_view piece = InputPiece(input, k.text, k.size);
    // Both sides are const char*, so this compares addresses and not characters: a clipped piece,
    // even an empty one, must still start where it was given.
    EXPECT_EQ(piece.data(), k.text) << k.what;
    EXPECT_EQ(piece.size(), k.shown) << k.what;
  }
}

// Input nested 20,000 deep must convert without failing, and the innermost text must survive. The
// bound shows as sixteen bars for the quotes and eight bullets for the lists, the bullets
// repeating in a cycle of three.
TEST(Markdown, NestingBeyondTheBoundIsLaidOutAtItWithOneWarning) {
  struct Case {
    const char* what;
    std::string markdown;
    const char* last;
  };
  const Case kCases[] = {
      {"20,000 quotes", std::string(20000, '>') + " deep\n",
       "│ │ │ │ │ │ │ │ │ │ │ │ │ │ │ │ deep"},
      {"20,000 list items",
       [] {
         std::string s;
         for (int i = 0; i < 20000; ++i) s += "- ";
         return s + "deep\n";
       }(),
       "• ∙ - • ∙ - • ∙ deep"},
  };
  for (const Case& k : kCases) {
    const Converted c = Convert(k.markdown);
    ASSERT_TRUE(c.ok) << k.what;
    EXPECT_EQ(c.body.back(), k.last) << k.what;
    // One warning for the whole document, not one for every level beyond the bound.
    ASSERT_EQ(c.m.warnings.size(), 1u) << k.what;
    EXPECT_NE(c.m.warnings[0].message.find("nest more than 16 deep"), std::string::npos);
  }
}

// Level 2 occurs twice here and level 1 once, so the level 2 headings start the sections while the
// level 1 heading gives the title.
TEST(Markdown, TitleFromTheFirstLevelOneHeadingAndSectionsFromTheRepeatedLevel) {
  const Converted c = Convert(
      "Intro line\n\n"
      "# A title that is longer than thirty characters\n\n"
      "## First part\n\ntext\n\n"
      "### Deeper\n\n"
      "## A second part whose heading is far longer than forty characters\n\nmore\n");
  ASSERT_TRUE(c.ok);
  // The cut falls between words: "A title that is longer than" has 27 characters, and the next
  // word would make it 34, past the limit of 30.
  EXPECT_EQ(c.settings, std::vector<std::string>{"title: A title that is longer than"});
  std::vector<std::string> sections;
  for (const std::string& l : c.body)
    if (l.starts_with("@section ")) sections.push_back(l);
  // The text before the first section is a section of its own, named with the title.
  EXPECT_EQ(sections,
            (std::vector<std::string>{"@section A title that is longer than", "@section First part",
                                      "@section A second part whose heading is far"}));
  // The section line comes before the intro text, so no text stands outside a section.
  EXPECT_EQ(c.body.front(), sections.front());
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
  // The other two headings still make level 2 a repeated one, so sections exist and only the empty
  // heading is passed over.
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
  // Three headings, but each level occurs once, and a level must occur twice to start sections.
  const Converted c = Convert("# One\n\n## Two\n\n### Three\n");
  ASSERT_TRUE(c.ok);
  for (const std::string& l : c.body) EXPECT_FALSE(l.starts_with("@section")) << l;
}

TEST(Markdown, FrontMatterGivesTheSettings) {
  // "layout" is no manuscript setting and must be left out with a warning, while the settings
  // around it keep their order. The title given here wins over the level 1 heading.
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
  EXPECT_NE(c.m.warnings[0].message.find("'layout' is not a manuscript setting; left out"),
            std::string::npos);
  // Seventy columns of text beside a margin of ten; line numbers count the front matter.
  EXPECT_EQ(c.body.back(), "word word");
  // Six lines of front matter, then the heading, a blank and the paragraph.
  EXPECT_EQ(c.m.markdown_lines.back(), 9);
}

TEST(Markdown, AFrontMatterOfAnyShapeGivesTheSettingsItKnows) {
  // Mixes the shapes YAML allows: a quoted value, an indented list, a list at the margin and a
  // nested block. None of them may make the reader take the front matter for Markdown.
  const Converted c = Convert(
      "---\n"
      "title: \"Quoted title\"\n"
      "tags:\n"
      "  - one\n"
      "  - two\n"
      "authors:\n"
      "- me\n"
      "heading:\n"
      "  nested: value\n"
      "left-margin: 4\n"
      "layout: post\n"
      "---\n"
      "text\n");
  ASSERT_TRUE(c.ok);
  // "heading" is a known setting, yet it is dropped: its own value is empty and the next line is
  // an indented part of it, not a setting.
  EXPECT_EQ(c.settings, (std::vector<std::string>{"title: Quoted title", "left-margin: 4"}));
  ASSERT_EQ(c.m.warnings.size(), 1u);
  EXPECT_EQ(c.m.warnings[0].line, 3);
  // Four names are left out, of which the message spells out two; the others are "heading" and
  // "layout". The warning stands at the first of them.
  EXPECT_EQ(c.m.warnings[0].message,
            "'tags', 'authors' and 2 more are not manuscript settings; left out");
  EXPECT_EQ(c.body, std::vector<std::string>{"text"});
}

TEST(Markdown, MarkdownThatShowsNothingGivesOneEmptyLine) {
  // One input has no text at all, the other has text that shows nothing.
  for (const char* markdown : {"", "<!-- a comment -->\n"}) {
    const Converted c = Convert(markdown);
    ASSERT_TRUE(c.ok);
    EXPECT_EQ(c.body, std::vector<std::string>{""}) << markdown;
    BuildResult result;
    std::vector<SourceError> errors;
    // The builder has to accept the result, which is what the single empty line is for.
    EXPECT_TRUE(BuildImage(c.m.source, &result, &errors)) << markdown;
  }
}

TEST(Markdown, AnUncompressedLineThatWouldStartARunLineGetsAnEmptyHighlight) {
  // The same text is converted both ways, because the arrow needs the empty highlight in front of
  // it only when compression is off.
  for (const bool compressed : {true, false}) {
    const Converted c = Convert(std::string("---\ncompressed: ") + (compressed ? "on" : "off") +
                                "\n---\n\u2190 back\n");
    ASSERT_TRUE(c.ok);
    EXPECT_EQ(c.body.back(), compressed ? "\u2190 back" : "{A}{/A}\u2190 back");
    BuildResult result;
    std::vector<SourceError> errors;
    // The message after << is evaluated only when the check fails, so errors.front() is not read
    // after a success, when the list may be empty.
    EXPECT_TRUE(BuildImage(c.m.source, &result, &errors))
        << compressed << ": " << errors.front().message;
  }
}

TEST(Markdown, ARuleAtTheTopIsNoFrontMatter) {
  // The line above the second rule makes a heading, which gives the title.
  const Converted c = Convert("---\nJust text, no settings.\n---\n\nmore\n");
  // The text between the rules is neither "name: value" nor another form of YAML, so nothing is
  // taken as front matter and the Markdown is read from its first line.
  ASSERT_TRUE(c.ok);
  EXPECT_EQ(c.settings, std::vector<std::string>{"title: Just text, no settings."});
  EXPECT_TRUE(c.m.warnings.empty());
}

TEST(Markdown, ThePageBreakIsACharacterTheTextDoesNotShow) {
  // '~' is the first choice and needs no setting, so text without it gives none.
  EXPECT_TRUE(Convert("plain\n").settings.empty());
  EXPECT_EQ(Convert("a ~ b\n").settings, std::vector<std::string>{"page-break: #28"});
  // The second glyph is the one byte 28 shows as, so the choice moves on to the next candidate,
  // 31.
  EXPECT_EQ(Convert("a ~ b ∟\n").settings, std::vector<std::string>{"page-break: #31"});
}

TEST(Markdown, CharactersWithoutAStandInGiveOneWarningWithCountsAndFirstLines) {
  const Converted c = Convert("smile 😀\n\nagain 😀 and Жук\n");
  ASSERT_TRUE(c.ok);
  // Five characters become '?', but the warning below speaks of four: it counts different
  // characters, and the face occurs twice.
  EXPECT_EQ(Joined(c.body), "smile ?\n\nagain ? and ???\n");
  ASSERT_EQ(c.m.warnings.size(), 1u);
  EXPECT_EQ(c.m.warnings[0].line, 1);
  const std::string& m = c.m.warnings[0].message;
  // Position 0 means that the message starts with the count; the next two checks leave the place
  // open.
  EXPECT_EQ(m.find("4 characters have no stand-in"), 0u) << m;
  EXPECT_NE(m.find("(U+1F600) 2 times, first on line 1"), std::string::npos) << m;
  EXPECT_NE(m.find("(U+0416) 1 time, first on line 3"), std::string::npos) << m;
}

// The first nine glyphs belong to bytes that act as controls in a document, so they must be
// spelled out or replaced even though the code page can draw them. The last item is an 'e'
// followed by a combining accent, which is dropped.
TEST(Markdown, GlyphsThatAreControlBytesOfTheFormatAndCommonSymbolsHaveStandIns) {
  const Converted c = Convert("♥ ♦ ♣ ♠ ♀ ♪ ► ◄ ○ ✓ ✔ ✅ ✗ ❌ ★ ⚠ → … e\u0301\n");
  ASSERT_TRUE(c.ok);
  EXPECT_EQ(Joined(c.body),
            "(hearts) (diamonds) (clubs) (spades) (f) (note) > < o √ √ √ x x * ! → ... e\n");
  EXPECT_TRUE(c.m.warnings.empty());
}

TEST(Markdown, HtmlKeepsItsTextWithOneWarningAndCommentsSilently) {
  const Converted c = Convert(
      "<p align=\"center\">A tagline <b>here</b></p>\n\n"
      "one<br>two\n\n"
      "<img src=\"x.png\" alt=\"logo\"> and <a href=\"http://a.org\">site</a>\n\n"
      "<details>\n<summary>More</summary>\n\nhidden text\n</details>\n\n"
      "<table>\n<tr><th>A</th><th>B</th></tr>\n<tr><td>1</td><td>2</td></tr>\n</table>\n");
  ASSERT_TRUE(c.ok);
  // Tags with a meaning keep it: bold and table heads become highlight C, a break starts a new
  // line, an image shows its alternative text and a link its address. The cells of a table row are
  // joined with " | ".
  EXPECT_EQ(Joined(c.body),
            "A tagline {C}here{/C}\n\none\ntwo\n\n[logo] and site <http://a.org>\n\n"
            "{C}More{/C}\n\nhidden text\n\n{C}A{/C} | {C}B{/C}\n1 | 2\n");
  ASSERT_EQ(c.m.warnings.size(), 1u);
  EXPECT_EQ(c.m.warnings[0].line, 1);
  EXPECT_NE(c.m.warnings[0].message.find("23 HTML tags simplified"), std::string::npos)
      << c.m.warnings[0].message;

  std::string comments;
  // Many comments in a row must leave neither blank lines nor warnings, and the inline comment
  // must leave a single blank between its neighbours.
  for (int i = 0; i < 2000; ++i) comments += "<!-- note " + std::to_string(i) + " -->\n";
  const Converted quiet = Convert(comments + "\ntext <!-- inline --> here\n");
  EXPECT_EQ(Joined(quiet.body), "text here\n");
  EXPECT_TRUE(quiet.m.warnings.empty());
}

TEST(Markdown, TheTitleFromTheFirstHeadingThatGivesOne) {
  struct Case {
    const char* markdown;
    const char* title;
  };
  // The rows go down the order of preference: a level 1 heading, even after a level 2 one; an HTML
  // heading of level 1, without its inner tags; the first heading of whatever level; and last the
  // file's name without folder and extension.
  constexpr Case kCases[] = {
      {"## Second\n\n# First\n\n<h1>Html</h1>\n", "title: First"},
      {"## Second\n\n<h1>Html <i>one</i></h1>\n", "title: Html one"},
      {"text\n\n### Third\n\n## Second\n", "title: Third"},
      {"no heading at all\n", "title: notes"},
  };
  for (const Case& k : kCases) {
    MarkdownManuscript m;
    std::vector<SourceError> errors;
    MarkdownOptions options;
    options.name = "docs/notes.md";
    ASSERT_TRUE(MarkdownToManuscript(k.markdown, &m, &errors, options)) << k.markdown;
    // Without front matter the title is the first setting written, so it is the first line of the
    // source.
    EXPECT_EQ(Lines(m.source).front(), k.title) << k.markdown;
  }
}

TEST(Markdown, ARunBlockOfMoreThanOneLineStaysCode) {
  // A run line holds one command, so a block of two falls back to code lines, with a warning at
  // the line of the opening fence.
  const Converted c = Convert("```run\nmake\nmake install\n```\n");
  ASSERT_TRUE(c.ok);
  EXPECT_EQ(Joined(c.body), "  {B}make{/B}\n  {B}make install{/B}\n");
  ASSERT_EQ(c.m.warnings.size(), 1u);
  EXPECT_EQ(c.m.warnings[0].line, 1);
}

TEST(Markdown, ACodeLineWiderThanThePageGoesOnInContinuationLines) {
  std::string wide;
  // The letters run through the alphabet, so a piece lost, repeated or out of order shows when the
  // pieces are joined.
  for (int i = 0; i < 332; ++i) wide += static_cast<char>('a' + i % 26);
  const Converted c = Convert("fine\n\n```\nshort\n" + wide + "\n```\n");
  ASSERT_TRUE(c.ok);
  EXPECT_TRUE(c.m.warnings.empty());
  // Each cut piece ends in the marker; joined, the pieces are the line.
  std::string joined;
  int pieces = 0;
  // The first three body lines are "fine", a blank and "short"; the wide line's pieces follow up
  // to the end.
  for (size_t i = 3; i < c.body.size(); ++i) {
    std::string l = c.body[i];
    ASSERT_TRUE(l.starts_with("  {B}")) << l;
    const bool cut = l.ends_with("{/B}\u00BB");
    // Drops the marker by its size in bytes, since it takes more than one in UTF-8.
    if (cut) l.resize(l.size() - std::string("\u00BB").size());
    EXPECT_EQ(cut, i + 1 < c.body.size()) << l;
    // What is left is two blanks, "{B}", the piece and "{/B}", that is 9 bytes around the code.
    // The page's 80 columns less the indent of 2 leave 78.
    EXPECT_LE(l.size() - 9, 78u) << l;
    joined += l.substr(5, l.size() - 9);
    ++pieces;
    EXPECT_EQ(c.m.markdown_lines[c.m.markdown_lines.size() - c.body.size() + i], 5);
  }
  EXPECT_EQ(joined, wide);
  // Four pieces of 78 hold at most 312 of the 332 letters, so a fifth is needed.
  EXPECT_EQ(pieces, 5);
  // A word that long in a paragraph is cut to the page instead, without a marker.
  const Converted p = Convert(wide + "\n");
  EXPECT_TRUE(p.ok);
  EXPECT_EQ(p.body.size(), 5u);
  EXPECT_EQ(p.body[0], wide.substr(0, 80));
}

TEST(Markdown, TheManuscriptBuildsAndItsErrorsNameMarkdownLines) {
  const Converted c = Convert("# Doc\n\n## A\n\n| t |\n|---|\n| x |\n\n## B\n\n```run\nls\n```\n");
  ASSERT_TRUE(c.ok);
  BuildResult result;
  std::vector<SourceError> errors;
  ASSERT_TRUE(BuildImage(c.m.source, &result, &errors)) << errors.front().message;
  EXPECT_EQ(result.stats.manuscript_lines, static_cast<int>(c.body.size()) - 3);

  // Beyond what an image holds: the builder's error, at the Markdown line it comes from.
  std::string lines;
  // Each paragraph gives its line and a blank one, 16,999 lines in all, which is beyond the
  // builder's limit of 16,800.
  for (int i = 0; i < 8500; ++i) lines += "p\n\n";
  const Converted big = Convert(lines);
  ASSERT_TRUE(big.ok);
  errors.clear();
  ASSERT_FALSE(BuildImage(big.m.source, &result, &errors));
  // The builder counts manuscript lines, and here "blocks: auto" and "---" come before the body.
  // The conversion takes that shift out again.
  ToMarkdownLines(big.m, &errors);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].line, 16801);
  EXPECT_NE(errors[0].message.find("at most 16800"), std::string::npos) << errors[0].message;
}

TEST(Markdown, AWideTableWrapsItsCellsThenPansThenBecomesAListOfRows) {
  std::string words;
  for (int i = 0; i < 30; ++i) words += "word" + std::to_string(i) + " ";
  // Single words of 70 letters have no place to wrap, which forces the wider layouts below.
  const std::string a(70, 'a'), b(70, 'b');
  // Wrapped: the widest columns lose width until the table fits the page's 80 columns.
  const Converted wrapped =
      Convert("| Name | Notes |\n|---|---|\n| x | " + words + "|\n| y<br>z | short |\n");
  ASSERT_TRUE(wrapped.ok);
  EXPECT_TRUE(wrapped.m.warnings.empty());
  const std::vector<std::string> expected = {
      "┌──────┬───────────────────────────────────────────────────────────────────────┐",
      "│ {C}Name{/C} │ {C}Notes{/C}                                                                "
      " │",
      "├──────┼───────────────────────────────────────────────────────────────────────┤",
      "│ x    │ word0 word1 word2 word3 word4 word5 word6 word7 word8 word9 word10    │",
      "│      │ word11 word12 word13 word14 word15 word16 word17 word18 word19 word20 │",
      "│      │ word21 word22 word23 word24 word25 word26 word27 word28 word29        │",
      "├──────┼───────────────────────────────────────────────────────────────────────┤",
      "│ y    │ short                                                                 │",
      "│ z    │                                                                       │",
      "└──────┴───────────────────────────────────────────────────────────────────────┘",
  };
  // Columns of 4 and 69 with 7 for borders and blanks make exactly 80. Since cells take several
  // lines, a rule separates the rows; the break in "y<br>z" puts z on a second line of the same
  // cell.
  EXPECT_EQ(wrapped.body, expected);
  // Panned: words too long to wrap, the table as wide as they need.
  const Converted panned = Convert("| A | B |\n|---|---|\n| " + a + " | " + b + " |\n");
  ASSERT_TRUE(panned.ok);
  // The first row of data comes after the top border, the head and the rule below it.
  EXPECT_EQ(panned.body[3], "│ " + a + " │ " + b + " │");
  ASSERT_EQ(panned.m.warnings.size(), 1u);
  EXPECT_EQ(panned.m.warnings[0].line, 1);
  // Two columns of 70 and 7 for borders and blanks. Four such columns would need 280 + 13 = 293,
  // too wide for a line of 255, hence the list in the next case.
  EXPECT_NE(panned.m.warnings[0].message.find("147 columns wide"), std::string::npos);
  // Beyond a line of 255: a list of rows under their heads.
  const Converted listed = Convert("| A | B | C | D |\n|---|---|---|---|\n| " + a + " | " + b +
                                   " | " + a + " | " + b + " |\n| 1 | 2 | 3 | 4 |\n");
  ASSERT_TRUE(listed.ok);
  EXPECT_EQ(Joined(listed.body), "{C}A{/C}: " + a + "\n{C}B{/C}: " + b + "\n{C}C{/C}: " + a +
                                     "\n{C}D{/C}: " + b +
                                     "\n\n{C}A{/C}: 1\n{C}B{/C}: 2\n{C}C{/C}: 3\n{C}D{/C}: 4\n");
  ASSERT_EQ(listed.m.warnings.size(), 1u);
  EXPECT_NE(listed.m.warnings[0].message.find("list of rows"), std::string::npos);
}

TEST(Markdown, TheFewestTextBlocksThatHoldTheText) {
  // Words that hardly compress: more than one block's worth of text.
  std::string text;
  uint32_t seed = 1;
  for (int line = 0; line < 3000; ++line) {
    for (int w = 0; w < 8; ++w) {
      for (int k = 0; k < 6; ++k) {
        // Unsigned arithmetic wraps around, so the sequence is the same on every run and platform,
        // and the number of blocks expected below stays valid. The letter comes from the upper
        // bits, which vary better than the low ones in such a generator.
        seed = seed * 1103515245 + 12345;
        text += static_cast<char>('a' + (seed >> 16) % 26);
      }
      text += ' ';
    }
    text += "\n\n";
  }
  struct Case {
    std::string front;
    int option;
    const char* setting;  // the blocks setting of the manuscript
    int blocks;           // the image's, 0 when the text does not fit them
  };
  // Asking for "auto" in the front matter equals saying nothing. A fixed number is kept even when
  // the text does not fit it, and the build then fails. The option replaces the front matter's
  // number, and its 5 blocks are used although 3 would do.
  const Case kCases[] = {
      {"", 0, "blocks: auto", 3},
      {"---\nblocks: auto\n---\n", 0, "blocks: auto", 3},
      {"---\nblocks: 1\n---\n", 0, "blocks: 1", 0},
      {"---\nblocks: 1\n---\n", 5, "blocks: 5", 5},
  };
  for (const Case& k : kCases) {
    MarkdownManuscript m;
    std::vector<SourceError> errors;
    MarkdownOptions options;
    options.blocks = k.option;
    ASSERT_TRUE(MarkdownToManuscript(k.front + text, &m, &errors, options));
    std::vector<std::string> settings;
    for (const std::string& l : Lines(m.source)) {
      // Stops at the end of the settings, so that text in the body cannot be taken for one.
      if (l == "---") break;
      if (l.starts_with("blocks")) settings.push_back(l);
    }
    EXPECT_EQ(settings, std::vector<std::string>{k.setting}) << k.front << k.option;
    BuildResult result;
    EXPECT_EQ(BuildImage(m.source, &result, &errors), k.blocks > 0) << k.front << k.option;
    // The statistics are looked at only after a build that should succeed.
    if (k.blocks > 0) {
      EXPECT_EQ(result.stats.blocks, k.blocks) << k.front << k.option;
    }
  }
  // A short text takes one block.
  BuildResult result;
  std::vector<SourceError> errors;
  // The default "auto" shrinks to what the text needs as well as growing with it.
  ASSERT_TRUE(BuildImage(Convert("short\n").m.source, &result, &errors));
  EXPECT_EQ(result.stats.blocks, 1);
}

// Seventy headings meet a menu of 56 entries. An introduction takes one of the entries, so the
// last section is then Part 55 instead of Part 56.
TEST(Markdown, HeadingsBeyondTheMenuAreFoldedIntoTheLastSection) {
  for (const bool intro : {false, true}) {
    std::string many = intro ? "# Many parts\n\nBefore.\n\n" : "";
    for (int i = 1; i <= 70; ++i) many += "## Part " + std::to_string(i) + "\n\ntext\n\n";
    const Converted c = Convert(many);
    ASSERT_TRUE(c.ok);
    std::vector<std::string> sections;
    for (const std::string& l : c.body)
      if (l.starts_with("@section ")) sections.push_back(l);
    ASSERT_EQ(sections.size(), 56u);
    EXPECT_EQ(sections.front(), intro ? "@section Many parts" : "@section Part 1");
    EXPECT_EQ(sections.back(), intro ? "@section Part 55" : "@section Part 56");
    ASSERT_EQ(c.m.warnings.size(), 1u);
    // The line of the first heading that gets no section. A part takes four lines, and so does the
    // introduction: Part 57 starts at 56 * 4 + 1 = 225, and with the introduction Part 56 starts
    // at 4 + 55 * 4 + 1, again 225.
    EXPECT_EQ(c.m.warnings[0].line, (intro ? 4 : 0) + (intro ? 55 : 56) * 4 + 1);
    EXPECT_NE(c.m.warnings[0].message.find("the menu holds 56 sections"), std::string::npos);
    // Folding takes away the menu entry but not the text: the last heading is still in the body.
    EXPECT_NE(Joined(c.body).find("{C}Part 70{/C}\n"), std::string::npos);
    BuildResult result;
    std::vector<SourceError> errors;
    EXPECT_TRUE(BuildImage(c.m.source, &result, &errors)) << errors.front().message;
  }
}

}  // namespace
