#include "markdown/markdown_layout.h"

#include <algorithm>
#include <map>
#include <string_view>

#include "document/cp437.h"
#include "document/line_text.h"

namespace {

// An address longer than this is not written into the text but listed at the end of its
// section, under a number.
constexpr size_t kInlineAddressLimit = 30;
// The narrowest text column, however deep lists and quotes nest.
constexpr int kMinWidth = 20;
constexpr size_t kSectionTitleLimit = 40;

constexpr std::string_view kOpen[] = {"", "{A}", "{B}", "{C}"};
constexpr std::string_view kClose[] = {"", "{/A}", "{/B}", "{/C}"};

// Bullets by nesting depth: a bullet, a small bullet, a dash.
constexpr char32_t kBullets[] = {U'\u2022', U'\u2219', U'-'};

MdText Chars(std::u32string_view s, int line, Highlight h = Highlight::kNone) {
  MdText t;
  for (char32_t c : s) t.push_back({c, h, line});
  return t;
}

void Append(MdText* to, const MdText& more) { to->insert(to->end(), more.begin(), more.end()); }

int Width(const MdText& t) {
  int w = 0;
  for (const MdChar& c : t) w += c.c == U'\t' ? 8 : c.c < kLinkMark ? 1 : 0;
  return w;
}

// A text as its code page 437 characters in UTF-8, for directives and messages.
std::string Utf8(std::u32string_view s) {
  std::string out;
  for (char32_t c : s) AppendUtf8(c, &out);
  return out;
}

MdText Trimmed(MdText t) {
  while (!t.empty() && t.back().c == U' ') t.pop_back();
  size_t lead = 0;
  while (lead < t.size() && t[lead].c == U' ') ++lead;
  t.erase(t.begin(), t.begin() + static_cast<std::ptrdiff_t>(lead));
  return t;
}

// Splits a word wider than the column into pieces of the column's width.
std::vector<MdText> Pieces(const MdText& word, int width) {
  std::vector<MdText> pieces(1);
  for (const MdChar& c : word) {
    if (Width(pieces.back()) + (c.c == U'\t' ? 8 : 1) > width && !pieces.back().empty())
      pieces.emplace_back();
    pieces.back().push_back(c);
  }
  return pieces;
}

// Fills lines of at most `width` columns with the words of the text; a hard break ends a line.
std::vector<MdText> Wrap(const MdText& text, int width) {
  std::vector<MdText> lines;
  MdText line, word;
  Highlight space = Highlight::kNone;  // the highlight of the blank before the word
  auto place_word = [&] {
    if (word.empty()) return;
    const int w = Width(word);
    if (!line.empty() && Width(line) + 1 + w <= width) {
      line.push_back({U' ', space, word.front().line});
      Append(&line, word);
    } else {
      if (!line.empty()) lines.push_back(std::move(line));
      std::vector<MdText> pieces = Pieces(word, width);
      for (size_t i = 0; i + 1 < pieces.size(); ++i) lines.push_back(std::move(pieces[i]));
      line = std::move(pieces.back());
    }
    word.clear();
  };
  for (const MdChar& c : text) {
    if (c.c == U' ') {
      // The first blank after a word is the one that goes before the next word.
      if (!word.empty()) {
        place_word();
        space = c.highlight;
      }
    } else if (c.c == kHardBreak) {
      place_word();
      lines.push_back(std::move(line));
      line.clear();
    } else {
      word.push_back(c);
    }
  }
  place_word();
  if (!line.empty() || lines.empty()) lines.push_back(std::move(line));
  return lines;
}

class Layout {
 public:
  Layout(const MdDocument& doc, const LayoutOptions& options, LayoutResult* result)
      : doc_(doc), options_(options), result_(result) {}

  void Run() {
    const std::vector<MdBlock>& blocks = doc_.root.children;
    for (size_t i = 0; i < blocks.size(); ++i) {
      if (i > 0) blank_pending_ = true;
      const MdBlock& b = blocks[i];
      if (b.kind == MdKind::kHeading && b.level == options_.section_level) SectionStart(b);
      Block(b);
    }
    References();
  }

 private:
  // What stands before the text of each line inside a list item or a quote: the item's
  // marker on its first line, blanks of the same width on the others.
  struct Prefix {
    MdText first, rest;
    bool used = false;
  };

  struct Reference {
    int number;
    std::u32string address;
    int line;
  };

  int ContentWidth() const {
    int w = options_.width;
    for (const Prefix& p : prefixes_) w -= Width(p.rest);
    return std::max(w, kMinWidth);
  }

  void Blocks(const std::vector<MdBlock>& blocks, bool tight) {
    for (size_t i = 0; i < blocks.size(); ++i) {
      if (i > 0 && !tight) blank_pending_ = true;
      Block(blocks[i]);
    }
  }

  void Block(const MdBlock& b) {
    switch (b.kind) {
      case MdKind::kParagraph:
        for (const MdText& l : Wrap(Expand(b.text, true), ContentWidth()))
          Emit(l, l.empty() ? b.line : l.front().line);
        break;
      case MdKind::kHeading:
        Heading(b);
        break;
      case MdKind::kRule:
        Emit(Chars(std::u32string(static_cast<size_t>(ContentWidth()), U'\u2500'), b.line), b.line);
        break;
      case MdKind::kCode:
        Code(b);
        break;
      case MdKind::kQuote:
        FlushBlank();  // the blank line before the quote has no bar
        prefixes_.push_back({Chars(U"\u2502 ", b.line), Chars(U"\u2502 ", b.line)});
        Blocks(b.children, false);
        prefixes_.pop_back();
        break;
      case MdKind::kBulletList:
      case MdKind::kNumberedList:
        List(b);
        break;
      case MdKind::kTable:
        Table(b);
        break;
      default:
        Blocks(b.children, false);
        break;
    }
  }

  // The text with its links: the address after the text, or a reference number when the
  // address is long; without addresses (headings), the text alone.
  MdText Expand(const MdText& text, bool addresses) {
    MdText out;
    for (const MdChar& c : text) {
      if (c.c < kLinkMark) {
        out.push_back(c);
        continue;
      }
      const MdLink& link = doc_.links[c.c - kLinkMark];
      if (!addresses || link.is_text || link.address.empty() || link.address.front() == U'#')
        continue;
      if (link.address.size() <= kInlineAddressLimit) {
        Append(&out, Chars(U" <" + link.address + U">", c.line));
        continue;
      }
      int number = 0;
      for (const Reference& r : references_)
        if (r.address == link.address) number = r.number;
      if (number == 0) {
        number = ++reference_count_;
        references_.push_back({number, link.address, c.line});
      }
      std::u32string mark = U" [";
      for (char ch : std::to_string(number)) mark.push_back(static_cast<char32_t>(ch));
      Append(&out, Chars(mark + U"]", c.line));
    }
    return out;
  }

  void Heading(const MdBlock& b) {
    const std::vector<MdText> lines = Wrap(Expand(b.text, false), ContentWidth());
    int width = 0;
    for (const MdText& l : lines) {
      Emit(l, b.line);
      width = std::max(width, Width(l));
    }
    const bool section = options_.section_level != 0 && b.level <= options_.section_level;
    if (width > 0)
      Emit(Chars(std::u32string(static_cast<size_t>(width), section ? U'\u2550' : U'\u2500'),
                 b.line),
           b.line);
  }

  void Code(const MdBlock& b) {
    std::vector<MdText> lines(1);
    for (const MdChar& c : b.text) {
      if (c.c == U'\n')
        lines.emplace_back();
      else
        lines.back().push_back(c);
    }
    if (lines.size() > 1 && lines.back().empty()) lines.pop_back();
    if (b.run) {
      const MdText command = Trimmed(lines.front());
      const bool plain = std::none_of(command.begin(), command.end(),
                                      [](const MdChar& c) { return c.c == U']' || c.c == U'\t'; });
      if (lines.size() == 1 && !command.empty() && plain) return ProgramLine(command, b.line);
      // b.line is the block's first line of text; the fence stands before it.
      result_->warnings.push_back({b.text.empty() ? b.line : b.line - 1, 0,
                                   "a run block is one line without ']' or tabs; this one is "
                                   "shown as code"});
    }
    for (size_t i = 0; i < lines.size(); ++i)
      Emit(lines[i], lines[i].empty() ? b.line + static_cast<int>(i) : lines[i].front().line);
  }

  // [X:command]command: the reader sees the command and can start it from the program menu.
  void ProgramLine(MdText command, int line) {
    for (MdChar& c : command) c.highlight = Highlight::kNone;
    FlushBlank();
    for (Prefix& p : prefixes_) p.used = true;
    MdText text = Chars(U"[X:", line);
    Append(&text, command);
    Append(&text, Chars(U"]", line));
    Append(&text, command);
    Write(text, line, false);
  }

  void List(const MdBlock& b) {
    const bool numbered = b.kind == MdKind::kNumberedList;
    const char32_t bullet = kBullets[bullet_depth_ % std::size(kBullets)];
    const size_t widest = std::to_string(b.start + b.children.size() - 1).size() + 2;
    if (!numbered) ++bullet_depth_;
    FlushBlank();
    for (size_t i = 0; i < b.children.size(); ++i) {
      const MdBlock& item = b.children[i];
      if (i > 0 && !b.tight) blank_pending_ = true;
      std::u32string marker;
      if (numbered) {
        for (char ch : std::to_string(b.start + i) + ".")
          marker.push_back(static_cast<char32_t>(ch));
        marker.resize(widest, U' ');
      }
      if (item.task >= 0)
        marker += item.task ? U"[\u221A] " : U"[ ] ";
      else if (!numbered)
        marker += std::u32string{bullet, U' '};
      const MdText first = Chars(marker, item.line);
      prefixes_.push_back({first, Chars(std::u32string(marker.size(), U' '), item.line)});
      Blocks(item.children, b.tight);
      if (!prefixes_.back().used) Emit({}, item.line);
      prefixes_.pop_back();
    }
    if (!numbered) --bullet_depth_;
  }

  void Table(const MdBlock& b) {
    std::vector<std::vector<MdText>> cells;
    std::vector<int> widths;
    std::vector<MdAlign> aligns;
    for (const MdBlock& row : b.children) {
      cells.emplace_back();
      for (size_t c = 0; c < row.children.size(); ++c) {
        cells.back().push_back(Trimmed(Expand(row.children[c].text, true)));
        if (widths.size() <= c) {
          widths.push_back(1);
          aligns.push_back(row.children[c].align);
        }
        widths[c] = std::max(widths[c], Width(cells.back().back()));
      }
    }
    auto rule = [&](char32_t left, char32_t middle, char32_t right) {
      std::u32string s(1, left);
      for (size_t c = 0; c < widths.size(); ++c) {
        s.append(static_cast<size_t>(widths[c]) + 2, U'\u2500');
        s.push_back(c + 1 < widths.size() ? middle : right);
      }
      Emit(Chars(s, b.line), b.line);
    };
    rule(U'\u250C', U'\u252C', U'\u2510');
    for (size_t r = 0; r < cells.size(); ++r) {
      const MdBlock& row = b.children[r];
      MdText line = Chars(U"\u2502", row.line);
      for (size_t c = 0; c < widths.size(); ++c) {
        const MdText cell = c < cells[r].size() ? cells[r][c] : MdText{};
        const int gap = widths[c] - Width(cell);
        const int before = aligns[c] == MdAlign::kRight    ? gap
                           : aligns[c] == MdAlign::kCentre ? gap / 2
                                                           : 0;
        Append(&line, Chars(std::u32string(static_cast<size_t>(before) + 1, U' '), row.line));
        Append(&line, cell);
        Append(&line, Chars(std::u32string(static_cast<size_t>(gap - before) + 1, U' '), row.line));
        Append(&line, Chars(U"\u2502", row.line));
      }
      Emit(line, row.line);
      if (row.head && (r + 1 == cells.size() || !b.children[r + 1].head))
        rule(U'\u251C', U'\u253C', U'\u2524');
    }
    rule(U'\u2514', U'\u2534', U'\u2518');
  }

  void SectionStart(const MdBlock& b) {
    References();
    blank_pending_ = true;
    FlushBlank();
    std::u32string title = PlainText(Expand(b.text, false));
    const MdText trimmed = Trimmed(Chars(title, b.line));
    title = PlainText(trimmed);
    if (title.size() > kSectionTitleLimit) {
      title = CutAtWord(title, kSectionTitleLimit);
      result_->warnings.push_back({b.line, 0,
                                   "the section title is cut to " +
                                       std::to_string(kSectionTitleLimit) + " characters: '" +
                                       Utf8(title) + "'"});
    }
    if (title.empty()) {  // a menu entry would be blank: the text goes on in the section before
      result_->warnings.push_back({b.line, 0, "a heading without text starts no section"});
      return;
    }
    result_->lines.push_back({"@section " + Utf8(title), b.line});
  }

  // The long addresses of the section, each under its number.
  void References() {
    if (references_.empty()) return;
    blank_pending_ = true;
    for (const Reference& r : references_) {
      std::u32string mark = U"[";
      for (char ch : std::to_string(r.number)) mark.push_back(static_cast<char32_t>(ch));
      mark += U"] ";
      const int width = ContentWidth() - static_cast<int>(mark.size());
      const std::vector<MdText> pieces = Pieces(Chars(r.address, r.line), std::max(width, 1));
      for (size_t i = 0; i < pieces.size(); ++i) {
        MdText line = Chars(i == 0 ? mark : std::u32string(mark.size(), U' '), r.line);
        Append(&line, pieces[i]);
        Emit(line, r.line);
      }
    }
    references_.clear();
  }

  void FlushBlank() {
    if (blank_pending_ && any_line_) {
      MdText blank;
      for (const Prefix& p : prefixes_) Append(&blank, p.rest);
      Write(blank, last_line_, true);
    }
    blank_pending_ = false;
  }

  void Emit(const MdText& content, int line) {
    FlushBlank();
    MdText text;
    for (Prefix& p : prefixes_) {
      Append(&text, p.used ? p.rest : p.first);
      p.used = true;
    }
    Append(&text, content);
    Write(text, line, true);
  }

  // One body line in manuscript markup. A line that would read as a directive, a program
  // line or a screen-only line gets an escape or an empty highlight first.
  void Write(MdText text, int line, bool guard) {
    while (!text.empty() && text.back().c == U' ') text.pop_back();
    std::string s;
    int width = 0;
    Highlight current = Highlight::kNone;
    for (const MdChar& c : text) {
      if (c.highlight != current) {
        s += c.highlight == Highlight::kNone ? kClose[static_cast<int>(current)]
                                             : kOpen[static_cast<int>(c.highlight)];
        current = c.highlight;
        ++width;
      }
      if (c.c == U'{') {
        s += "{{";
      } else {
        AppendUtf8(c.c, &s);
      }
      width += c.c == U'\t' ? 8 : 1;
      const int b = UnicodeToCp437(c.c);
      if (b >= 0) result_->used_bytes[static_cast<size_t>(b)] = true;
    }
    if (current != Highlight::kNone) {
      s += kClose[static_cast<int>(current)];
      ++width;
    }
    if (guard) {
      if (s.starts_with("[X") || s.starts_with("-C-") ||
          (!options_.compressed && s.starts_with("\u2190"))) {
        s = "{A}{/A}" + s;
        width += 2;
      } else if (s.starts_with('@')) {
        s = "@" + s;
      }
    }
    if (width > kMaxLineText)
      result_->errors.push_back({line, 0,
                                 "this line is " + std::to_string(width) +
                                     " characters wide once laid out (a highlight code counts "
                                     "one); a line holds at most " +
                                     std::to_string(kMaxLineText)});
    result_->lines.push_back({std::move(s), line});
    any_line_ = true;
    last_line_ = line;
  }

  const MdDocument& doc_;
  const LayoutOptions& options_;
  LayoutResult* result_;
  std::vector<Prefix> prefixes_;
  std::vector<Reference> references_;  // the long addresses of the current section
  int reference_count_ = 0;
  int bullet_depth_ = 0;
  bool blank_pending_ = false;  // a blank line goes before the next line
  bool any_line_ = false;
  int last_line_ = 0;
};

}  // namespace

int SectionLevel(const MdBlock& root) {
  std::map<int, int> count;
  for (const MdBlock& b : root.children)
    if (b.kind == MdKind::kHeading) ++count[b.level];
  for (const auto& [level, n] : count)
    if (n >= 2) return level;
  return 0;
}

void LayOutMarkdown(const MdDocument& doc, const LayoutOptions& options, LayoutResult* result) {
  *result = LayoutResult{};
  Layout(doc, options, result).Run();
}
