// The examples of the CommonMark and GitHub Markdown specifications (Debian's cmark-gfm
// package): the visible text of each example's HTML survives the conversion, in order. Where
// the manuscript differs on purpose, the example is listed under a named difference, and a
// listed example that no longer differs fails too, so that the list stays true.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "document/cp437.h"
#include "markdown/markdown_charset.h"
#include "markdown/markdown_converter.h"
#include "markdown/markdown_html.h"

namespace {

constexpr const char* kExamplesFile = "/usr/share/doc/cmark-gfm/spec.txt.gz";

struct Example {
  int number = 0;
  int line = 0;  // in the examples file
  std::string markdown, html;
};

std::string Unpacked(const char* path) {
  const std::string command = std::string("gzip -dc '") + path + "' 2>/dev/null";
  std::string text;
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return text;
  char buf[1 << 16];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) text.append(buf, n);
  pclose(pipe);
  return text;
}

// "→" stands for a tab in the examples.
std::string Tabs(std::string s) {
  for (size_t at; (at = s.find("\u2192")) != std::string::npos;) s.replace(at, 3, "\t");
  return s;
}

std::vector<Example> Examples(const std::string& text) {
  constexpr std::string_view kFence = "````````````````````````````````";
  std::vector<Example> out;
  Example* open = nullptr;
  bool in_html = false;
  int line = 0;
  for (size_t pos = 0; pos < text.size();) {
    const size_t end = std::min(text.find('\n', pos), text.size());
    const std::string_view l(text.data() + pos, end - pos);
    pos = end + 1;
    ++line;
    if (open == nullptr) {
      if (l.starts_with(kFence) && l.find(" example") != std::string_view::npos) {
        open = &out.emplace_back();
        open->number = static_cast<int>(out.size());
        open->line = line;
        in_html = false;
      }
      continue;
    }
    if (l == kFence) {
      open->markdown = Tabs(open->markdown);
      open->html = Tabs(open->html);
      open = nullptr;
    } else if (l == "." && !in_html) {
      in_html = true;
    } else {
      (in_html ? open->html : open->markdown).append(l).append("\n");
    }
  }
  return out;
}

bool IsBlank(char32_t c) { return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r'; }

// The words a reader sees in the expected HTML, in the characters a document shows.
std::vector<std::u32string> VisibleWords(const std::string& html) {
  std::u32string text;
  auto add = [&](std::u32string_view s) {
    for (char32_t c : s) AppendDocumentChar(IsBlank(c) ? U' ' : c, &text);
  };
  bool hidden = false;  // inside a script or a style, which a browser does not show
  for (const HtmlPiece& p : SplitHtml(html)) {
    if (p.kind == HtmlPiece::kTag) {
      text += U' ';
      if (p.name == "img") add(std::u32string(p.alt.begin(), p.alt.end()));
      if (p.name == "script" || p.name == "style") hidden = !p.closing;
      continue;
    }
    if (p.kind != HtmlPiece::kText || hidden) continue;
    for (size_t pos = 0; pos < p.text.size();) {
      if (p.text[pos] == '&') {
        const size_t semi = p.text.find(';', pos);
        if (semi != std::string_view::npos && semi - pos < 40) {
          add(DecodeEntity(p.text.substr(pos, semi + 1 - pos)));
          pos = semi + 1;
          continue;
        }
      }
      char32_t c;
      if (!NextUtf8(p.text, &pos, &c)) c = 0xFFFD;
      add(std::u32string(1, c));
    }
    text += U' ';
  }
  std::vector<std::u32string> words(1);
  for (char32_t c : text) {
    if (c != U' ')
      words.back().push_back(c);
    else if (!words.back().empty())
      words.emplace_back();
  }
  if (words.back().empty()) words.pop_back();
  return words;
}

// The text of the manuscript's body without its markup.
std::u32string ShownText(const std::string& source) {
  std::u32string out;
  const size_t body = source.find("\n---\n");
  const std::string_view s =
      std::string_view(source).substr(body == std::string::npos ? 0 : body + 5);
  for (size_t pos = 0; pos < s.size();) {
    if (s[pos] == '{') {
      if (s.substr(pos).starts_with("{{")) {
        out += U'{';
        pos += 2;
        continue;
      }
      const size_t close = s.find('}', pos);
      pos = close == std::string_view::npos ? s.size() : close + 1;
      continue;
    }
    char32_t c;
    if (!NextUtf8(s, &pos, &c)) c = 0xFFFD;
    out += c == U'\n' ? U' ' : c;
  }
  return out;
}

// The first expected word that is not found after the ones before it; empty when all are.
std::u32string MissingWord(const Example& e) {
  MarkdownManuscript m;
  std::vector<SourceError> errors;
  if (!MarkdownToManuscript(e.markdown, &m, &errors)) return U"(no manuscript)";
  const std::u32string shown = ShownText(m.source);
  size_t at = 0;
  for (const std::u32string& w : VisibleWords(e.html)) {
    const size_t found = shown.find(w, at);
    if (found == std::u32string::npos) return w;
    at = found + w.size();
  }
  return {};
}

// The examples whose text the manuscript shows otherwise, by why.
struct Difference {
  const char* why;
  std::vector<int> examples;
};
const std::vector<Difference> kDifferences = {
    // md4c takes a delimiter row with fewer cells than the head for a table's; cmark-gfm
    // reads the lines as a paragraph. The cells' text is all there, without the bars.
    {"a table where cmark-gfm reads a paragraph", {203}},
    // HTML's alt attribute flattens links to their source text; the manuscript shows the
    // link's text and address instead.
    {"links within an image's text", {528}},
    // GitHub's tag filter writes some tags (<title>, <style>, ...) out as text; the
    // manuscript leaves every tag out.
    {"tags GitHub shows as text", {653}},
};

std::string Utf8(std::u32string_view s) {
  std::string out;
  for (char32_t c : s) AppendUtf8(c, &out);
  return out;
}

TEST(MarkdownExamples, EveryExamplesTextSurvivesOrDiffersForANamedReason) {
  if (!std::filesystem::exists(kExamplesFile)) {
    GTEST_SKIP() << kExamplesFile << " is missing: install cmark-gfm";
  }
  const std::vector<Example> examples = Examples(Unpacked(kExamplesFile));
  ASSERT_GT(examples.size(), 600u);
  std::map<int, const char*> expected;
  for (const Difference& d : kDifferences)
    for (int n : d.examples) expected[n] = d.why;
  int held = 0;
  for (const Example& e : examples) {
    const std::u32string missing = MissingWord(e);
    const auto it = expected.find(e.number);
    if (it == expected.end()) {
      EXPECT_TRUE(missing.empty()) << "example " << e.number << " (line " << e.line << "): '"
                                   << Utf8(missing) << "' is missing from\n"
                                   << e.markdown;
    } else {
      EXPECT_FALSE(missing.empty()) << "example " << e.number << " is listed as '" << it->second
                                    << "' but its text now survives";
    }
    held += missing.empty();
  }
  std::printf("%d of %zu examples keep their text\n", held, examples.size());
}

}  // namespace
