#include "markdown/markdown_converter.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "document/cp437.h"
#include "document/doc_header.h"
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
  bool has_blocks = false;  // a number of blocks; "blocks: auto" leaves it to the builder
  int left_margin = 0;
  bool compressed = true;
  int closing_line = 0;  // the line of the closing "---"; 0 when there is no front matter
  size_t body_offset = 0;
};

bool IsKeyChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
}

// The name of a "name: value" line, empty when the line is none.
std::string_view KeyOf(std::string_view l) {
  const size_t colon = l.find(':');
  if (colon == std::string_view::npos || colon == 0) return {};
  const std::string_view key = l.substr(0, colon);
  return std::all_of(key.begin(), key.end(), IsKeyChar) ? key : std::string_view();
}

// What a line of YAML holds besides "name: value": a blank, a comment, an indented part of the
// value above, an item of a list.
bool IsYamlOther(std::string_view l) {
  return l.find_first_not_of(" \t") == std::string_view::npos || l.starts_with('#') ||
         l.starts_with(' ') || l.starts_with('\t') || l == "-" || l.starts_with("- ");
}

// A value without the quotes YAML may write around it.
std::string_view Unquoted(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

std::string TitleSetting(std::string_view value, int line, std::vector<SourceError>* warnings) {
  // A title written for another tool may be longer than a document's; it is cut.
  std::u32string title;
  for (size_t pos = 0; pos < value.size();) {
    char32_t c;
    if (!NextUtf8(value, &pos, &c)) c = U'?';
    AppendDocumentChar(c, &title);
  }
  std::string shown;
  for (char32_t c : CutAtWord(title, kTitleLimit)) AppendUtf8(c, &shown);
  if (title.size() > kTitleLimit)
    warnings->push_back(
        {line, 0,
         "the title is cut to " + std::to_string(kTitleLimit) + " characters: '" + shown + "'"});
  return "title: " + shown;
}

// The front matter: lines between a "---" on the first line and the next "---" (or "..."),
// YAML of any shape; the settings a manuscript knows are taken, the rest left out.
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
  // Only YAML makes a front matter; anything else is Markdown that starts with a rule.
  bool any_key = false;
  for (size_t i = 1; i < close; ++i) {
    const std::string_view l = lines[i].first;
    if (!KeyOf(l).empty()) {
      any_key = true;
    } else if (!IsYamlOther(l)) {
      return f;
    }
  }
  if (!any_key) return f;
  std::vector<std::string> left_out;
  int left_out_line = 0;
  for (size_t i = 1; i < close; ++i) {
    const std::string_view l = lines[i].first;
    const std::string_view key = KeyOf(l);
    if (key.empty()) continue;
    const int line = static_cast<int>(i) + 1;
    std::string_view value = l.substr(key.size() + 1);
    while (value.starts_with(' ') || value.starts_with('\t')) value.remove_prefix(1);
    value = Unquoted(value);
    const ManuscriptSetting* setting = FindSetting(key);
    // A list or a block under a name is no setting's value.
    const bool nested = value.empty() && i + 1 < close && KeyOf(lines[i + 1].first).empty() &&
                        !lines[i + 1].first.empty();
    if (setting == nullptr || nested) {
      if (left_out.empty()) left_out_line = line;
      left_out.emplace_back(key.substr(0, 40));
      continue;
    }
    int v = 0;
    if (key == "title") {
      f.has_title = true;
      f.settings.push_back({TitleSetting(value, line, warnings), line});
      continue;
    }
    if (key == "blocks" && value == "auto") continue;
    if (key == "blocks") f.has_blocks = true;
    if (key == "page-break") f.has_page_break = true;
    if (key == "left-margin" && ParseByteSetting(*setting, value, &v)) f.left_margin = v;
    if (key == "compressed" && ParseByteSetting(*setting, value, &v)) f.compressed = v != 0;
    f.settings.push_back({std::string(key) + ": " + std::string(value), line});
  }
  if (!left_out.empty()) {
    std::string names = "'" + left_out.front() + "'";
    if (left_out.size() == 2) names += " and '" + left_out[1] + "'";
    if (left_out.size() > 2)
      names += ", '" + left_out[1] + "' and " + std::to_string(left_out.size() - 2) + " more";
    warnings->push_back({left_out_line, 0,
                         names +
                             (left_out.size() == 1 ? " is not a manuscript setting"
                                                   : " are not manuscript settings") +
                             "; left out"});
  }
  f.closing_line = static_cast<int>(close) + 1;
  f.body_offset = lines[close].second;
  return f;
}

// The document's title when the front matter gives none: the first level-1 heading, else an
// HTML <h1>, else the first heading of any level; cut to the title's limit.
bool TitleFromHeading(const MdBlock& root, std::string* title, int* line, const MdBlock** heading,
                      std::vector<SourceError>* warnings) {
  const MdBlock* found = nullptr;
  for (int pass = 0; pass < 3 && found == nullptr; ++pass)
    for (const MdBlock& b : root.children)
      if (b.kind == MdKind::kHeading && (pass == 2 || (b.level == 1 && b.html == (pass == 1))) &&
          !PlainText(b.text).empty()) {
        found = &b;
        break;
      }
  if (found == nullptr) return false;
  *heading = found;
  std::u32string text = PlainText(found->text);
  while (!text.empty() && text.back() == U' ') text.pop_back();
  while (!text.empty() && text.front() == U' ') text.erase(0, 1);
  if (text.empty()) return false;
  const bool cut = text.size() > kTitleLimit;
  if (cut) text = CutAtWord(text, kTitleLimit);
  title->clear();
  for (char32_t c : text) AppendUtf8(c, title);
  *line = found->line;
  if (cut)
    warnings->push_back(
        {found->line, 0,
         "the title is cut to " + std::to_string(kTitleLimit) + " characters: '" + *title + "'"});
  return true;
}

// The file's name without its folder and extension, as a title of last resort.
std::string TitleFromName(std::string_view path) {
  const size_t slash = path.find_last_of("/\\");
  if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
  const size_t dot = path.rfind('.');
  if (dot != std::string_view::npos && dot > 0) path = path.substr(0, dot);
  std::u32string title;
  for (size_t pos = 0; pos < path.size();) {
    char32_t c;
    if (!NextUtf8(path, &pos, &c)) c = U'?';
    AppendDocumentChar(c, &title);
  }
  std::string shown;
  for (char32_t c : CutAtWord(title, kTitleLimit)) AppendUtf8(c, &shown);
  return shown;
}

std::u32string Decoded(std::string_view utf8) {
  std::u32string out;
  for (size_t pos = 0; pos < utf8.size();) {
    char32_t c;
    if (!NextUtf8(utf8, &pos, &c)) c = U'?';
    out.push_back(c);
  }
  return out;
}

// A manuscript's settings and body apart, for the blocks setting to go between them.
struct Parts {
  std::vector<std::pair<std::string, int>> settings;  // each line and its Markdown line
  std::string body;
  std::vector<int> body_lines;
  int closing_line;  // of the front matter
};

void Assemble(const Parts& parts, const std::string& blocks, MarkdownManuscript* out) {
  out->source.clear();
  out->markdown_lines.clear();
  for (const auto& [text, line] : parts.settings) {
    out->source += text + '\n';
    out->markdown_lines.push_back(line);
  }
  if (!blocks.empty()) {
    out->source += "blocks: " + blocks + '\n';
    out->markdown_lines.push_back(0);
  }
  out->source += "---\n";
  out->markdown_lines.push_back(parts.closing_line);
  out->source += parts.body;
  out->markdown_lines.insert(out->markdown_lines.end(), parts.body_lines.begin(),
                             parts.body_lines.end());
}

}  // namespace

bool IsMarkdownPath(std::string_view path) {
  return path.ends_with(".md") || path.ends_with(".markdown");
}

bool MarkdownToManuscript(std::string_view markdown, MarkdownManuscript* out,
                          std::vector<SourceError>* errors, const MarkdownOptions& options) {
  *out = MarkdownManuscript{};
  if (markdown.starts_with("\xEF\xBB\xBF")) markdown.remove_prefix(3);
  const FrontMatter front = ReadFrontMatter(markdown, &out->warnings);

  MdDocument doc;
  if (!ReadMarkdown(markdown.substr(front.body_offset), front.closing_line + 1, &doc)) {
    errors->push_back({0, 0, "md4c could not read the Markdown text"});
    return false;
  }
  std::string title;
  int title_line = 0;
  const MdBlock* title_heading = nullptr;
  if (!front.has_title &&
      !TitleFromHeading(doc.root, &title, &title_line, &title_heading, &out->warnings))
    title = TitleFromName(options.name);
  if (front.has_title) {
    for (const auto& [setting, line] : front.settings)
      if (setting.starts_with("title: ")) title = setting.substr(7);
  }

  LayoutOptions layout_options;
  layout_options.width = kPageColumns - front.left_margin;
  layout_options.compressed = front.compressed;
  layout_options.section_level = SectionLevel(doc.root);
  // A title taken from a section's own heading would name two entries of the menu alike.
  const bool title_is_section =
      title_heading != nullptr && title_heading->level == layout_options.section_level;
  if (!title.empty() && !title_is_section) layout_options.intro_title = Decoded(title);
  LayoutResult layout;
  LayOutMarkdown(doc, layout_options, &layout);

  std::vector<std::pair<std::string, int>> settings;
  for (const auto& [text, line] : front.settings)
    if (!(options.blocks > 0 && text.starts_with("blocks:"))) settings.push_back({text, line});
  if (!front.has_title && !title.empty()) settings.push_back({"title: " + title, title_line});
  if (!front.has_page_break) {
    const uint8_t* free = std::find_if(std::begin(kPageBreaks), std::end(kPageBreaks),
                                       [&](uint8_t b) { return !layout.used_bytes[b]; });
    if (free != std::end(kPageBreaks) && *free != '~')
      settings.push_back({"page-break: #" + std::to_string(*free), 0});
  }
  std::string body;
  std::vector<int> body_lines;
  for (ManuscriptLine& l : layout.lines) {
    body += l.text;
    body += '\n';
    body_lines.push_back(l.source_line);
  }
  // A document needs a line; Markdown that shows nothing (only HTML, say) gets an empty one.
  if (layout.lines.empty()) {
    body += '\n';
    body_lines.push_back(front.closing_line + 1);
  }

  Parts parts{std::move(settings), std::move(body), std::move(body_lines), front.closing_line};
  // The builder takes as few text blocks as the text needs, unless told how many.
  Assemble(parts,
           options.blocks > 0 ? std::to_string(options.blocks)
           : front.has_blocks ? ""
                              : "auto",
           out);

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
    // The layout has done all it can: only a smaller document fits.
    if (e.message.find("at most") != std::string::npos ||
        e.message.find("does not fit") != std::string::npos)
      e.message +=
          "; the Markdown document cannot fit an image even laid out to fit: split it "
          "into smaller documents";
  }
}
