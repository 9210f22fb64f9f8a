#include "markdown/markdown_converter.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "document/cp437.h"
#include "markdown/markdown_charset.h"
#include "markdown/markdown_layout.h"
#include "markdown/markdown_tree.h"
#include "publish/manuscript_settings.h"
#include "publish/run_coder.h"

namespace {

constexpr int kPageColumns = 80;
constexpr size_t kTitleLimit = 30;

// Page-break characters in order of preference: '~', else a glyph that prose hardly uses.
// The document's page-break character cannot stand in its text, so the first one the text
// does not show is taken.
constexpr uint8_t kPageBreaks[] = {'~', 28, 31, 30, 29, 23, 22, 19, 18, 15, 14, 11, 8, 2};

std::string_view TrimEnd(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

struct FrontMatter {
  std::vector<std::pair<std::string, int>> settings;  // "name: value" and its Markdown line
  bool has_title = false;
  bool has_page_break = false;
  int left_margin = 0;
  bool compressed = true;
  int closing_line = 0;  // the line of the closing "---"; 0 when there is no front matter
  size_t body_offset = 0;
};

// The front matter: lines between a "---" on the first line and the next "---" (or "...").
FrontMatter ReadFrontMatter(std::string_view text, std::vector<SourceError>* warnings) {
  FrontMatter f;
  std::vector<std::pair<std::string_view, size_t>> lines;  // each line and the offset after it
  for (size_t pos = 0; pos < text.size();) {
    const size_t end = text.find('\n', pos);
    const size_t next = end == std::string_view::npos ? text.size() : end + 1;
    lines.push_back(
        {TrimEnd(text.substr(pos, (end == std::string_view::npos ? next : end) - pos)), next});
    pos = next;
    if (lines.size() == 1 && lines[0].first != "---") return f;
    if (lines.size() > 1 && (lines.back().first == "---" || lines.back().first == "...")) break;
  }
  size_t close = 1;
  while (close < lines.size() && lines[close].first != "---" && lines[close].first != "...")
    ++close;
  if (lines.empty() || close >= lines.size()) return f;
  // Only "name: value" lines make a front matter; anything else is Markdown that happens to
  // start with a rule.
  for (size_t i = 1; i < close; ++i) {
    const std::string_view l = lines[i].first;
    if (l.find_first_not_of(" \t") == std::string_view::npos || l.starts_with('#')) continue;
    const size_t colon = l.find(':');
    const bool named =
        colon != std::string_view::npos && colon > 0 &&
        std::all_of(l.begin(), l.begin() + static_cast<std::ptrdiff_t>(colon), [](char c) {
          return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
        });
    if (!named) return f;
  }
  for (size_t i = 1; i < close; ++i) {
    const std::string_view l = lines[i].first;
    const int line = static_cast<int>(i) + 1;
    if (l.find_first_not_of(" \t") == std::string_view::npos || l.starts_with('#')) continue;
    const size_t colon = l.find(':');
    const std::string_view key = l.substr(0, colon);
    const ManuscriptSetting* setting = FindSetting(key);
    if (setting == nullptr) {
      warnings->push_back({line, 0,
                           "'" + std::string(key.substr(0, 40)) +
                               "' is not a manuscript setting; the line is left out"});
      continue;
    }
    std::string_view value = l.substr(colon + 1);
    if (value.starts_with(' ')) value.remove_prefix(1);
    int v = 0;
    if (key == "title") {
      // A title written for another tool may be longer than a document's; it is cut.
      f.has_title = true;
      std::u32string title;
      for (size_t pos = 0; pos < value.size();) {
        char32_t c;
        if (!NextUtf8(value, &pos, &c)) c = U'?';
        AppendDocumentChar(c, &title);
      }
      std::string shown;
      for (char32_t c : CutAtWord(title, kTitleLimit)) AppendUtf8(c, &shown);
      if (title.size() > kTitleLimit)
        warnings->push_back({line, 0,
                             "the title is cut to " + std::to_string(kTitleLimit) +
                                 " characters: '" + shown + "'"});
      f.settings.push_back({"title: " + shown, line});
      continue;
    }
    if (key == "page-break") f.has_page_break = true;
    if (key == "left-margin" && ParseByteSetting(*setting, value, &v)) f.left_margin = v;
    if (key == "compressed" && ParseByteSetting(*setting, value, &v)) f.compressed = v != 0;
    f.settings.push_back({std::string(l), line});
  }
  f.closing_line = static_cast<int>(close) + 1;
  f.body_offset = lines[close].second;
  return f;
}

// The text of the first level-1 heading, cut to the title's limit.
bool TitleFromHeading(const MdBlock& root, std::string* title, int* line,
                      std::vector<SourceError>* warnings) {
  for (const MdBlock& b : root.children) {
    if (b.kind != MdKind::kHeading || b.level != 1) continue;
    std::u32string text = PlainText(b.text);
    while (!text.empty() && text.back() == U' ') text.pop_back();
    while (!text.empty() && text.front() == U' ') text.erase(0, 1);
    const bool cut = text.size() > kTitleLimit;
    if (cut) text = CutAtWord(text, kTitleLimit);
    title->clear();
    for (char32_t c : text) AppendUtf8(c, title);
    *line = b.line;
    if (cut)
      warnings->push_back(
          {b.line, 0,
           "the title is cut to " + std::to_string(kTitleLimit) + " characters: '" + *title + "'"});
    return true;
  }
  return false;
}

}  // namespace

bool IsMarkdownPath(std::string_view path) {
  return path.ends_with(".md") || path.ends_with(".markdown");
}

bool MarkdownToManuscript(std::string_view markdown, MarkdownManuscript* out,
                          std::vector<SourceError>* errors) {
  *out = MarkdownManuscript{};
  if (markdown.starts_with("\xEF\xBB\xBF")) markdown.remove_prefix(3);
  const FrontMatter front = ReadFrontMatter(markdown, &out->warnings);

  MdDocument doc;
  if (!ReadMarkdown(markdown.substr(front.body_offset), front.closing_line + 1, &doc)) {
    errors->push_back({0, 0, "md4c could not read the Markdown text"});
    return false;
  }
  LayoutOptions options;
  options.width = kPageColumns - front.left_margin;
  options.compressed = front.compressed;
  options.section_level = SectionLevel(doc.root);
  LayoutResult layout;
  LayOutMarkdown(doc, options, &layout);

  auto add = [out](std::string text, int line) {
    out->source += text;
    out->source += '\n';
    out->markdown_lines.push_back(line);
  };
  for (const auto& [text, line] : front.settings) add(text, line);
  std::string title;
  int title_line = 0;
  if (!front.has_title && TitleFromHeading(doc.root, &title, &title_line, &out->warnings))
    add("title: " + title, title_line);
  if (!front.has_page_break) {
    const uint8_t* free = std::find_if(std::begin(kPageBreaks), std::end(kPageBreaks),
                                       [&](uint8_t b) { return !layout.used_bytes[b]; });
    if (free != std::end(kPageBreaks) && *free != '~')
      add("page-break: #" + std::to_string(*free), 0);
  }
  add("---", front.closing_line);
  for (ManuscriptLine& l : layout.lines) add(std::move(l.text), l.source_line);
  // A document needs a line; Markdown that shows nothing (only HTML, say) gets an empty one.
  if (layout.lines.empty()) add("", front.closing_line + 1);

  out->warnings.insert(out->warnings.end(), doc.warnings.begin(), doc.warnings.end());
  out->warnings.insert(out->warnings.end(), layout.warnings.begin(), layout.warnings.end());
  std::stable_sort(out->warnings.begin(), out->warnings.end(),
                   [](const SourceError& a, const SourceError& b) { return a.line < b.line; });
  errors->insert(errors->end(), layout.errors.begin(), layout.errors.end());
  return layout.errors.empty();
}

void ToMarkdownLines(const MarkdownManuscript& manuscript, std::vector<SourceError>* errors) {
  for (SourceError& e : *errors) {
    const size_t n = static_cast<size_t>(e.line);
    e.line = n >= 1 && n <= manuscript.markdown_lines.size() ? manuscript.markdown_lines[n - 1] : 0;
    e.column = 0;
  }
}
