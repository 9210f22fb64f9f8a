/*
 * Feeds small pieces of Markdown to MarkdownToManuscript and compares the manuscript body that
 * comes back, line for line, with the text expected for each. Convert makes the call and splits
 * the result into settings and body, and Joined turns the body back into one string for the
 * comparison. The rows of the table share no state, since every one gets a fresh Converted, so a
 * new construct needs only a new row.
 */
#include "tools/markdown_converter.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tools/image_builder.h"

namespace {

// A final newline ends the last line and adds no empty one, while blank lines inside are kept:
// "a\n\nb\n" gives "a", "" and "b". Empty text gives no lines.
std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t end = text.find('\n', pos);
    lines.emplace_back(text.substr(pos, end - pos));
    // Text without a final newline ends here: the substr above has already taken everything up to
    // the end.
    if (end == std::string_view::npos) break;
    pos = end + 1;
  }
  return lines;
}

struct Converted {
  // The source lines before and after the first "---", which itself goes into neither.
  std::vector<std::string> settings, body;
  MarkdownManuscript m;
  std::vector<SourceError> errors;
  bool ok = false;
};

// Only the first "---" separates; a later one is kept as a body line. Without one, every line
// lands in settings and body stays empty, so the row fails on its body text.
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

// Puts a newline after each line, the last included, so the expected bodies must end in one even
// if the manuscript does not.
std::string Joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\n";
  return s;
}

// One construct per row: the Markdown and the body lines of the manuscript it gives.
struct Construct {
  // Printed when a check fails, as the only sign of which row it was.
  const char* what;
  const char* markdown;
  const char* body;
};
// Lines fill to 80 columns, counting only what shows: the highlighted row holds sixteen
// four-letter words, 16 * 5 - 1 = 79 columns, before it breaks, its {A} and {/A} left out of the
// count. In the table, "c" centred in 4 columns has 3 to spare, 1 going left and 2 right. A long
// address used twice shares the number [1]. The last row expects an empty {A}{/A} in front, so
// that the line no longer begins with "[X" or "-C-", leads that RenderLine does not draw.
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
    {"characters of code page 437 and stand-ins",
     "café ÀÉ “q” ‘s’ – — … © ™ •\n", "café AÉ \"q\" 's' - -- ... (c) (TM) •\n"},
    {"entities", "&amp; &lt; &copy; &#233; &#x2192;\n", "& < (c) é →\n"},
    {"raw HTML left out", "<div>\nblock\n</div>\n\ntext <b>bold</b>\n", "text bold\n"},
    {"braces and a line that reads as a directive", "{x}\n\n@home\n", "{{x}\n\n@@home\n"},
    {"text that reads as a program or screen-only line", "![Xray](x.png)\n\n-C- not\n",
     "{A}{/A}[Xray]\n\n{A}{/A}-C- not\n"},
};

// EXPECT rather than ASSERT lets the remaining rows run after a failure.
TEST(Markdown, EachConstructGivesItsManuscriptLines) {
  for (const Construct& c : kConstructs) {
    const Converted got = Convert(c.markdown);
    EXPECT_TRUE(got.ok) << c.what;
    EXPECT_EQ(Joined(got.body), c.body) << c.what;
  }
}

}  // namespace
