#include "markdown/markdown_layout.h"

#include <algorithm>
#include <map>
#include <string_view>
#include <unordered_map>

#include "document/cp437.h"
#include "document/doc_header.h"
#include "document/line_text.h"

namespace {

// An address longer than this is not written into the text but listed at the end of its
// section, under a number.
constexpr size_t kInlineAddressLimit = 30;
// The narrowest text column, however deep lists and quotes nest.
constexpr int kMinWidth = 20;
constexpr size_t kSectionTitleLimit = 40;
// A code block stands two columns in from the text around it.
constexpr int kCodeIndent = 2;
constexpr int kTabStop = 8;
// Ends the piece of a code line that is cut at the page's width; the rest follows below.
constexpr char32_t kContinued = U'\u00BB';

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

// A letter or digit: a link's address is not written into the word it stands before.
bool IsWordChar(char32_t c) {
  return (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') ||
         (c >= 0xC0 && c < kLinkMark && c != U'\u00D7' && c != U'\u00F7');
}

// The words of a text, split at blanks and breaks.
std::vector<MdText> Words(const MdText& text) {
  std::vector<MdText> words(1);
  for (const MdChar& c : text) {
    if (c.c == U' ' || c.c == kHardBreak) {
      if (!words.back().empty()) words.emplace_back();
    } else {
      words.back().push_back(c);
    }
  }
  return words;
}

// The columns a line takes in the manuscript's stored form, where each change of highlight
// takes one.
int MarkupWidth(const MdText& text) {
  int width = 0;
  Highlight current = Highlight::kNone;
  for (const MdChar& c : text) {
    if (c.highlight != current) {
      current = c.highlight;
      ++width;
    }
    width += c.c == U'\t' ? 8 : 1;
  }
  return width + (current != Highlight::kNone ? 1 : 0);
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
    int sections = 0;
    for (size_t i = 0; i < blocks.size(); ++i) {
      if (i > 0) blank_pending_ = true;
      const MdBlock& b = blocks[i];
      if (b.kind == MdKind::kHeading && b.level == options_.section_level) {
        // The text before the first section is a section of its own, so the menu reaches it.
        if (sections == 0 && any_line_) {
          result_->lines.insert(result_->lines.begin(), {"@section " + Utf8(options_.intro_title),
                                                         result_->lines.front().source_line});
          ++sections;
        }
        if (sections < kMaxSectionTitles) {
          SectionStart(b);
        } else if (sections == kMaxSectionTitles) {
          result_->warnings.push_back({b.line, 0,
                                       "the menu holds " + std::to_string(kMaxSectionTitles) +
                                           " sections: this and the later headings of level " +
                                           std::to_string(options_.section_level) +
                                           " are headings in the text of the last section"});
        }
        ++sections;
      }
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
    const MdText* note;  // the note's text instead of an address
    int line;
  };

  int PrefixWidth() const {
    int w = 0;
    for (const Prefix& p : prefixes_) w += Width(p.rest);
    return w;
  }

  int ContentWidth() const { return std::max(options_.width - PrefixWidth(), kMinWidth); }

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
  // address is long; without addresses (headings), the text alone. What follows a link is
  // written after the word the link ends in, so that no word is split.
  MdText Expand(const MdText& text, bool addresses) {
    MdText out, pending;
    for (const MdChar& c : text) {
      if (c.c < kLinkMark) {
        if (!pending.empty() && !IsWordChar(c.c)) {
          Append(&out, pending);
          pending.clear();
        }
        out.push_back(c);
        continue;
      }
      if (c.c >= kNoteMark) {
        Append(&pending, Chars(U"[" + Number(NoteNumber(c.c - kNoteMark, c.line)) + U"]", c.line));
        continue;
      }
      const MdLink& link = doc_.links[c.c - kLinkMark];
      if (!addresses || link.is_text || link.address.empty() || link.address.front() == U'#')
        continue;
      if (link.address.size() <= kInlineAddressLimit) {
        Append(&pending, Chars(U" <" + link.address + U">", c.line));
        continue;
      }
      Append(&pending, Chars(U" [" + Number(AddressNumber(link.address, c.line)) + U"]", c.line));
    }
    Append(&out, pending);
    return out;
  }

  static std::u32string Number(int n) {
    std::u32string s;
    for (char ch : std::to_string(n)) s.push_back(static_cast<char32_t>(ch));
    return s;
  }

  // The number of a long address: the one it already has in this section, else the next.
  int AddressNumber(const std::u32string& address, int line) {
    const auto [it, added] = reference_numbers_.try_emplace(address, reference_count_ + 1);
    if (added) {
      ++reference_count_;
      references_.push_back({it->second, address, nullptr, line});
    }
    return it->second;
  }

  int NoteNumber(size_t note, int line) {
    const auto [it, added] = note_numbers_.try_emplace(note, reference_count_ + 1);
    if (added) {
      ++reference_count_;
      references_.push_back({it->second, {}, &doc_.notes[note].text, line});
    }
    return it->second;
  }

  void Heading(const MdBlock& b) {
    MdText text = Expand(b.text, false);
    // Levels 1 to 3 are underlined, 4 stands in highlight C alone, 5 in A, 6 in A indented.
    if (b.level >= 5)
      for (MdChar& c : text)
        if (c.highlight == Highlight::kC) c.highlight = Highlight::kA;
    const int indent = b.level == 6 ? 2 : 0;
    std::vector<MdText> lines = Wrap(text, ContentWidth() - indent);
    int width = 0;
    for (MdText& l : lines) {
      if (indent > 0) l.insert(l.begin(), indent, {U' ', Highlight::kNone, b.line});
      Emit(l, b.line);
      width = std::max(width, Width(l));
    }
    const bool section = options_.section_level != 0 && b.level <= options_.section_level;
    if (width > 0 && (section || b.level <= 3))
      Emit(Chars(std::u32string(static_cast<size_t>(width), section ? U'\u2550' : U'\u2500'),
                 b.line),
           b.line);
  }

  void Code(const MdBlock& b) {
    std::vector<MdText> lines(1);
    for (const MdChar& c : b.text) {
      if (c.c == U'\n') {
        lines.emplace_back();
      } else if (c.c == U'\t') {
        // Tab stops count from the block's own left edge.
        const size_t to = (lines.back().size() / kTabStop + 1) * kTabStop;
        lines.back().resize(to, {U' ', c.highlight, c.line});
      } else {
        lines.back().push_back(c);
      }
    }
    if (lines.size() > 1 && lines.back().empty()) lines.pop_back();
    if (b.run) {
      const MdText command = Trimmed(lines.front());
      const bool plain =
          std::none_of(command.begin(), command.end(), [](const MdChar& c) { return c.c == U']'; });
      // The command is written twice, as the program and as its caption.
      const bool fits = 2 * Width(command) + 4 <= kMaxLineText - PrefixWidth();
      if (lines.size() == 1 && !command.empty() && plain && fits)
        return ProgramLine(command, b.line);
      // b.line is the block's first line of text; the fence stands before it.
      result_->warnings.push_back({b.text.empty() ? b.line : b.line - 1, 0,
                                   "a run block is one line without ']' of at most " +
                                       std::to_string((kMaxLineText - 4) / 2) +
                                       " characters; this one is shown as code"});
    }
    const int width = std::max(ContentWidth() - kCodeIndent, 2);
    const MdText indent = Chars(std::u32string(kCodeIndent, U' '), b.line);
    for (size_t i = 0; i < lines.size(); ++i) {
      const int line = lines[i].empty() ? b.line + static_cast<int>(i) : lines[i].front().line;
      if (lines[i].empty()) {
        Emit({}, line);
        continue;
      }
      // A line wider than the page goes on in continuation lines, each cut one ending in the
      // marker; a code line is never reflowed.
      for (size_t at = 0; at < lines[i].size();) {
        const size_t rest = lines[i].size() - at;
        const size_t take = rest <= static_cast<size_t>(width) ? rest : width - 1;
        MdText piece = indent;
        piece.insert(piece.end(), lines[i].begin() + static_cast<std::ptrdiff_t>(at),
                     lines[i].begin() + static_cast<std::ptrdiff_t>(at + take));
        at += take;
        if (at < lines[i].size()) piece.push_back({kContinued, Highlight::kNone, line});
        Emit(piece, line);
      }
    }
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
    Grid g;
    for (const MdBlock& row : b.children) {
      g.cells.emplace_back();
      g.head.push_back(row.head);
      g.lines.push_back(row.line);
      for (size_t c = 0; c < row.children.size(); ++c) {
        g.cells.back().push_back(Trimmed(Expand(row.children[c].text, true)));
        if (g.natural.size() <= c) {
          g.natural.push_back(1);
          g.narrowest.push_back(1);
          g.aligns.push_back(row.children[c].align);
        }
        const MdText& cell = g.cells.back().back();
        for (const MdText& l : Wrap(cell, 1 << 20)) g.natural[c] = std::max(g.natural[c], Width(l));
        for (const MdText& word : Words(cell))
          g.narrowest[c] = std::max(g.narrowest[c], Width(word));
      }
    }
    if (g.natural.empty()) return;
    // Cells wrap until the table fits the page; a table that cannot is panned sideways as long
    // as its lines fit the viewer's, and beyond that it becomes a list of rows.
    std::vector<int> widths = Narrowed(g, ContentWidth());
    if (FrameWidth(widths) > ContentWidth()) {
      widths = Narrowed(g, kMaxLineText - PrefixWidth());
      std::vector<MdText> drawn = DrawTable(g, widths, b.line);
      const bool fits = FrameWidth(widths) <= kMaxLineText - PrefixWidth() &&
                        std::all_of(drawn.begin(), drawn.end(), [&](const MdText& l) {
                          return MarkupWidth(l) + PrefixWidth() <= kMaxLineText;
                        });
      if (!fits) {
        result_->warnings.push_back(
            {b.line, 0,
             "this table is too wide for a line even with its cells wrapped; it is written as a "
             "list of rows"});
        return RowList(g);
      }
      result_->warnings.push_back({b.line, 0,
                                   "this table is " + std::to_string(FrameWidth(widths)) +
                                       " columns wide, wider than the page; the reader pans "
                                       "sideways to see it"});
      for (size_t i = 0; i < drawn.size(); ++i) Emit(drawn[i], drawn[i].front().line);
      return;
    }
    for (const MdText& l : DrawTable(g, widths, b.line)) Emit(l, l.front().line);
  }

  // A table's cells and what each column needs.
  struct Grid {
    std::vector<std::vector<MdText>> cells;
    std::vector<bool> head;
    std::vector<int> lines;
    std::vector<int> natural;    // each column's widest cell
    std::vector<int> narrowest;  // each column's longest word
    std::vector<MdAlign> aligns;
  };

  static int FrameWidth(const std::vector<int>& widths) {
    int w = 1;
    for (int c : widths) w += c + 3;
    return w;
  }

  // The column widths, the widest column narrowed a column at a time until the table fits
  // `limit`, or until no column can lose more without cutting a word.
  static std::vector<int> Narrowed(const Grid& g, int limit) {
    std::vector<int> widths = g.natural;
    while (FrameWidth(widths) > limit) {
      size_t widest = widths.size();
      for (size_t c = 0; c < widths.size(); ++c)
        if (widths[c] > g.narrowest[c] && (widest == widths.size() || widths[c] > widths[widest]))
          widest = c;
      if (widest == widths.size()) break;
      // Down to the next widest column at once, then the widest ones a column at a time.
      int next = 0;
      for (size_t c = 0; c < widths.size(); ++c)
        if (c != widest) next = std::max(next, std::min(widths[c], widths[widest]));
      const int step = std::max(1, std::min(FrameWidth(widths) - limit, widths[widest] - next));
      widths[widest] -= std::min(step, widths[widest] - g.narrowest[widest]);
    }
    return widths;
  }

  std::vector<MdText> DrawTable(const Grid& g, const std::vector<int>& widths, int line) {
    std::vector<MdText> out;
    auto rule = [&](char32_t left, char32_t middle, char32_t right, int at) {
      std::u32string s(1, left);
      for (size_t c = 0; c < widths.size(); ++c) {
        s.append(static_cast<size_t>(widths[c]) + 2, U'\u2500');
        s.push_back(c + 1 < widths.size() ? middle : right);
      }
      out.push_back(Chars(s, at));
    };
    // Rows of more than one line are ruled off from each other, or they would run together.
    std::vector<std::vector<std::vector<MdText>>> wrapped(g.cells.size());
    bool tall = false;
    for (size_t r = 0; r < g.cells.size(); ++r)
      for (size_t c = 0; c < widths.size(); ++c) {
        wrapped[r].push_back(c < g.cells[r].size() ? Wrap(g.cells[r][c], widths[c])
                                                   : std::vector<MdText>(1));
        tall = tall || wrapped[r].back().size() > 1;
      }
    rule(U'\u250C', U'\u252C', U'\u2510', line);
    for (size_t r = 0; r < g.cells.size(); ++r) {
      const int at = g.lines[r];
      size_t height = 1;
      for (const auto& cell : wrapped[r]) height = std::max(height, cell.size());
      for (size_t k = 0; k < height; ++k) {
        MdText text = Chars(U"\u2502", at);
        for (size_t c = 0; c < widths.size(); ++c) {
          const MdText part = k < wrapped[r][c].size() ? wrapped[r][c][k] : MdText{};
          const int gap = widths[c] - Width(part);
          const int before = g.aligns[c] == MdAlign::kRight    ? gap
                             : g.aligns[c] == MdAlign::kCentre ? gap / 2
                                                               : 0;
          Append(&text, Chars(std::u32string(static_cast<size_t>(before) + 1, U' '), at));
          Append(&text, part);
          Append(&text, Chars(std::u32string(static_cast<size_t>(gap - before) + 1, U' '), at));
          Append(&text, Chars(U"\u2502", at));
        }
        out.push_back(std::move(text));
      }
      const bool last = r + 1 == g.cells.size();
      if (!last && ((g.head[r] && !g.head[r + 1]) || tall))
        rule(U'\u251C', U'\u253C', U'\u2524', at);
    }
    rule(U'\u2514', U'\u2534', U'\u2518', g.lines.back());
    return out;
  }

  // Each row of the body as "head: cell" lines, the rows apart by a blank line.
  void RowList(const Grid& g) {
    const std::vector<MdText>* head = nullptr;
    for (size_t r = 0; r < g.cells.size(); ++r) {
      if (g.head[r]) {
        head = &g.cells[r];
        continue;
      }
      blank_pending_ = true;
      for (size_t c = 0; c < g.cells[r].size(); ++c) {
        MdText text;
        if (head != nullptr && c < head->size() && !(*head)[c].empty()) {
          text = (*head)[c];
          Append(&text, Chars(U": ", g.lines[r], Highlight::kNone));
        }
        Append(&text, g.cells[r][c]);
        for (const MdText& l : Wrap(text, ContentWidth())) Emit(l, g.lines[r]);
      }
    }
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
      // One warning for them all, at the first.
      if (cut_titles_++ == 0) {
        first_cut_title_ = Utf8(title);
        result_->warnings.push_back({b.line, 0,
                                     "the section title is cut to " +
                                         std::to_string(kSectionTitleLimit) + " characters: '" +
                                         first_cut_title_ + "'"});
        cut_title_warning_ = result_->warnings.size() - 1;
      } else {
        result_->warnings[cut_title_warning_].message =
            std::to_string(cut_titles_) + " section titles are cut to " +
            std::to_string(kSectionTitleLimit) + " characters, the first here: '" +
            first_cut_title_ + "'";
      }
    }
    if (title.empty()) {  // a menu entry would be blank: the text goes on in the section before
      result_->warnings.push_back({b.line, 0, "a heading without text starts no section"});
      return;
    }
    result_->lines.push_back({"@section " + Utf8(title), b.line});
  }

  // The long addresses and the notes of the section, each under its number.
  void References() {
    if (references_.empty()) return;
    blank_pending_ = true;
    // A note may refer to more: those join the list as it goes.
    for (size_t k = 0; k < references_.size(); ++k) {
      const Reference r = references_[k];
      const std::u32string mark = U"[" + Number(r.number) + U"] ";
      const int width = std::max(ContentWidth() - static_cast<int>(mark.size()), 1);
      const std::vector<MdText> pieces = r.note != nullptr
                                             ? Wrap(Expand(*r.note, true), width)
                                             : Pieces(Chars(r.address, r.line), width);
      for (size_t i = 0; i < pieces.size(); ++i) {
        MdText line = Chars(i == 0 ? mark : std::u32string(mark.size(), U' '), r.line);
        Append(&line, pieces[i]);
        Emit(line, r.line);
      }
    }
    references_.clear();
    reference_numbers_.clear();
    note_numbers_.clear();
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
  std::vector<Reference> references_;  // the long addresses and notes of the current section
  std::unordered_map<std::u32string, int> reference_numbers_;  // each address's number
  std::unordered_map<size_t, int> note_numbers_;               // each note's number
  int reference_count_ = 0;
  int bullet_depth_ = 0;
  int cut_titles_ = 0;            // section titles cut to the limit
  size_t cut_title_warning_ = 0;  // the warning that counts them
  std::string first_cut_title_;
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
