#include "markdown/markdown_tree.h"

#include <md4c.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <utility>

#include "document/cp437.h"
#include "markdown/markdown_alerts.h"
#include "markdown/markdown_charset.h"
#include "markdown/markdown_footnotes.h"
#include "markdown/markdown_html.h"
#include "publish/line_markup.h"

namespace {

constexpr unsigned kFlags = MD_FLAG_TABLES | MD_FLAG_STRIKETHROUGH | MD_FLAG_TASKLISTS;

std::u32string Decode(std::string_view utf8) {
  std::u32string out;
  for (size_t pos = 0; pos < utf8.size();) {
    char32_t c;
    if (!NextUtf8(utf8, &pos, &c)) c = 0xFFFD;
    out.push_back(c);
  }
  return out;
}

// An attribute's text with its entities resolved.
std::u32string AttributeText(const MD_ATTRIBUTE& a) {
  std::u32string out;
  for (unsigned i = 0; a.text != nullptr && a.substr_offsets[i] < a.size; ++i) {
    const std::string_view part(a.text + a.substr_offsets[i],
                                a.substr_offsets[i + 1] - a.substr_offsets[i]);
    out += a.substr_types[i] == MD_TEXT_ENTITY ? DecodeEntity(part) : Decode(part);
  }
  return out;
}

class Reader {
 public:
  Reader(std::string_view text, int first_line, MdDocument* doc)
      : text_(text), first_line_(first_line), doc_(doc) {
    line_starts_.push_back(0);
    for (size_t i = 0; i < text.size(); ++i)
      if (text[i] == '\n') line_starts_.push_back(i + 1);
    last_line_ = first_line;
    doc_->root = MdBlock{};
    open_.push_back(&doc_->root);
  }

  int EnterBlock(MD_BLOCKTYPE type, void* detail);
  int LeaveBlock(MD_BLOCKTYPE type);
  int EnterSpan(MD_SPANTYPE type, void* detail);
  int LeaveSpan(MD_SPANTYPE type);
  int Text(MD_TEXTTYPE type, const MD_CHAR* text, MD_SIZE size);

 private:
  // The Markdown line of a piece of text md4c hands over; text of its own (such as the
  // blank of a soft break) counts as the line read last.
  int LineOf(const char* p) {
    if (p >= text_.data() && p < text_.data() + text_.size()) {
      const size_t offset = static_cast<size_t>(p - text_.data());
      const auto it = std::upper_bound(line_starts_.begin(), line_starts_.end(), offset);
      last_line_ = first_line_ + static_cast<int>(it - line_starts_.begin()) - 1;
      for (MdBlock* b : open_)
        if (b->line == 0) b->line = last_line_;
    }
    return last_line_;
  }

  bool PastMaxNesting(MD_BLOCKTYPE type);

  MdBlock* Open(MdKind kind) {
    opened_.back() = true;
    MdBlock& b = open_.back()->children.emplace_back();
    b.kind = kind;
    open_.push_back(&b);
    return &b;
  }

  // The block that takes text: the innermost open one, or a paragraph of a tight item.
  MdBlock* TextBlock() {
    MdBlock* b = open_.back();
    if (b->kind != MdKind::kItem) return b;
    if (b->children.empty() || !b->children.back().implicit) {
      MdBlock& p = b->children.emplace_back();
      p.kind = MdKind::kParagraph;
      p.implicit = true;
      p.line = last_line_;
    }
    return &b->children.back();
  }

  Highlight Current() const { return highlights_.empty() ? base_ : highlights_.back(); }

  void Append(char32_t c, int line) {
    MdBlock* b = TextBlock();
    std::u32string shown;
    if (c == U'\t' && b->kind == MdKind::kCode) {
      shown = U"\t";
    } else if (c == U'\n' && b->kind == MdKind::kCode) {
      shown = U"\n";
    } else if (c == U'\t' || c == U'\n') {
      shown = U" ";
    } else if (!AppendDocumentChar(c, &shown)) {
      auto [it, added] = unshown_.try_emplace(c, Unshown{0, line, unshown_.size()});
      ++it->second.count;
    }
    for (char32_t s : shown) b->text.push_back({s, Current(), line});
  }

  void AppendAll(std::u32string_view text, int line) {
    for (char32_t c : text) Append(c, line);
  }

  void StartLink(std::u32string_view address) {
    MdLink link;
    for (char32_t c : address) AppendDocumentChar(c, &link.address);
    open_links_.push_back({doc_->links.size(), TextBlock()->text.size()});
    doc_->links.push_back(link);
  }

  void EndLink() {
    if (open_links_.empty()) return;
    const auto [index, start] = open_links_.back();
    open_links_.pop_back();
    MdBlock* b = TextBlock();
    MdLink& link = doc_->links[index];
    const std::u32string shown = PlainText(
        MdText(b->text.begin() + static_cast<std::ptrdiff_t>(std::min(start, b->text.size())),
               b->text.end()));
    link.is_text = shown == link.address || U"mailto:" + shown == link.address;
    // "[^label]: address" reads as a link's definition; the reference is a footnote still.
    if (shown.size() > 1 && shown.front() == U'^' && shown.find(U' ') == std::u32string::npos &&
        b->text.size() - start == shown.size()) {
      const int line = b->text[start].line;
      b->text.resize(start);
      MdText note;
      for (char32_t c : link.address) note.push_back({c, Highlight::kNone, line});
      b->text.push_back({kNoteMark + static_cast<char32_t>(doc_->notes.size()), Current(), line});
      doc_->notes.push_back({shown.substr(1), std::move(note)});
      return;
    }
    b->text.push_back({kLinkMark + static_cast<char32_t>(index), Current(), last_line_});
  }

  // HTML text with its entities resolved; blanks and line ends are one blank each.
  void HtmlText(std::string_view text, int line) {
    for (size_t pos = 0; pos < text.size();) {
      const size_t amp = text.find('&', pos);
      const size_t semi = amp == std::string_view::npos ? amp : text.find(';', amp);
      const size_t end = amp == std::string_view::npos ? text.size() : amp;
      for (char32_t c : Decode(text.substr(pos, end - pos))) {
        Append(c == U'\n' || c == U'\r' || c == U'\t' ? U' ' : c, line);
        if (c == U'\n') ++line;
      }
      if (amp == std::string_view::npos) break;
      if (semi != std::string_view::npos && semi - amp <= 40) {
        AppendAll(DecodeEntity(text.substr(amp, semi + 1 - amp)), line);
        pos = semi + 1;
      } else {
        Append(U'&', line);
        pos = amp + 1;
      }
    }
  }

  void HtmlInlineTag(const HtmlPiece& tag, int line);
  void HtmlBlock();
  void HtmlBlockTag(const HtmlPiece& tag, int line);
  void CloseHtmlBlock();
  // Whether a piece is a tag; those that lose something when shown are counted.
  bool HtmlCounted(const HtmlPiece& piece, int line);

 public:
  // One warning for the whole document for each kind of loss: the characters shown as '?',
  // and how much of its HTML was simplified.
  void Finish() {
    while (!open_links_.empty()) EndLink();
    if (!unshown_.empty()) {
      std::vector<std::pair<char32_t, Unshown>> list(unshown_.begin(), unshown_.end());
      std::sort(list.begin(), list.end(),
                [](const auto& a, const auto& b) { return a.second.order < b.second.order; });
      constexpr size_t kListed = 8;
      std::string message = std::to_string(list.size()) + " character" +
                            (list.size() == 1 ? " has" : "s have") +
                            " no stand-in in code page 437 and show as '?':";
      for (size_t i = 0; i < list.size() && i < kListed; ++i) {
        const auto& [c, u] = list[i];
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
        // A control character is named by its code alone: written out it would act.
        message += (i == 0 ? " " : ", ") +
                   (c < 0x20 || c == 0x7F ? "the control character " + std::string(code)
                                          : DescribeChar(c)) +
                   " " + std::to_string(u.count) + (u.count == 1 ? " time" : " times") +
                   ", first on line " + std::to_string(u.first_line);
      }
      if (list.size() > kListed)
        message += ", and " + std::to_string(list.size() - kListed) + " more";
      doc_->warnings.push_back({list.front().second.first_line, 0, message});
    }
    if (html_simplified_ > 0)
      doc_->warnings.push_back(
          {html_first_line_, 0,
           std::to_string(html_simplified_) + " HTML tag" + (html_simplified_ == 1 ? "" : "s") +
               " simplified: the text is kept, the tags are left out (the first on this line)"});
  }

 private:
  std::string_view text_;
  int first_line_;
  MdDocument* doc_;
  std::vector<size_t> line_starts_;
  int last_line_;
  std::vector<MdBlock*> open_;
  // The indentation of a code line, written as the source does (its tabs kept): the last
  // `columns` columns, counted as md4c counts them, before the text at `at`.
  std::string Indentation(const char* at, size_t columns) const {
    const size_t offset = static_cast<size_t>(at - text_.data());
    const size_t start = *(std::upper_bound(line_starts_.begin(), line_starts_.end(), offset) - 1);
    std::vector<size_t> col(offset - start + 1, 0);  // the column before each byte
    for (size_t i = start; i < offset; ++i)
      col[i - start + 1] = text_[i] == '\t' ? (col[i - start] / 4 + 1) * 4 : col[i - start] + 1;
    if (col.back() < columns) return std::string(columns, ' ');
    const size_t edge = col.back() - columns;
    size_t i = start;
    while (col[i - start + 1] <= edge) ++i;
    // A tab across the block's edge gives the columns past the edge as blanks.
    std::string out;
    if (col[i - start] < edge) out.assign(col[i++ - start + 1] - edge, ' ');
    for (; i < offset; ++i) {
      if (text_[i] != ' ' && text_[i] != '\t') return std::string(columns, ' ');
      out += text_[i];
    }
    return out;
  }

  std::vector<bool> opened_;  // for each block md4c has entered: whether it opened one here
  int nesting_ = 0;           // lists, items and quotes open
  size_t indent_ = 0;         // the blanks md4c gave before the code line to come
  bool nesting_warned_ = false;
  std::vector<Highlight> highlights_;
  Highlight base_ = Highlight::kNone;  // the highlight of a heading or head cell's text
  bool in_head_ = false;               // inside the table's head
  bool in_html_ = false;               // inside a raw HTML block
  // The open links: each one's index and the text position where it began.
  std::vector<std::pair<size_t, size_t>> open_links_;
  struct Unshown {
    int count;
    int first_line;
    size_t order;  // the characters are listed in the order they first occur
  };
  std::map<char32_t, Unshown> unshown_;  // the characters shown as '?'
  // A raw HTML block as read so far, and the Markdown line of each of its bytes.
  std::string html_;
  std::vector<int> html_lines_;
  bool html_open_ = false;   // the innermost open block was opened by an HTML block's tag
  int html_cells_ = 0;       // the cells of the HTML table row read so far
  int html_skip_ = 0;        // inside <script> or <style>, whose text is not shown
  int html_simplified_ = 0;  // the tags read so far
  int html_first_line_ = 0;
};

// Lists and quotes nested deeper than this are read as if they stood at this depth: the tree
// and its layout stay shallow however deep the input nests.
constexpr int kMaxNesting = 16;

// Counts a list, item or quote into the nesting; true (warned once) for one past the
// deepest kept, which opens nothing so that its content joins the block around it.
bool Reader::PastMaxNesting(MD_BLOCKTYPE type) {
  const bool container =
      type == MD_BLOCK_QUOTE || type == MD_BLOCK_UL || type == MD_BLOCK_OL || type == MD_BLOCK_LI;
  if (!container) return false;
  if (nesting_ < kMaxNesting) {
    ++nesting_;
    return false;
  }
  if (!nesting_warned_) {
    nesting_warned_ = true;
    doc_->warnings.push_back({last_line_, 0,
                              "lists and quotes nest more than " + std::to_string(kMaxNesting) +
                                  " deep here; the deeper ones are laid out at that depth"});
  }
  return true;
}

// A fenced code block whose info string is "run" (trailing blanks aside).
bool IsRunFence(const MD_BLOCK_CODE_DETAIL& d) {
  std::string_view info(d.info.text ? d.info.text : "", d.info.size);
  while (!info.empty() && (info.back() == ' ' || info.back() == '\t')) info.remove_suffix(1);
  return d.fence_char != 0 && info == "run";
}

// A table cell's alignment as md4c gives it, left where none is given.
MdAlign CellAlign(MD_ALIGN a) {
  return a == MD_ALIGN_CENTER  ? MdAlign::kCentre
         : a == MD_ALIGN_RIGHT ? MdAlign::kRight
                               : MdAlign::kLeft;
}

int Reader::EnterBlock(MD_BLOCKTYPE type, void* detail) {
  opened_.push_back(false);
  if (PastMaxNesting(type)) return 0;
  switch (type) {
    case MD_BLOCK_DOC:
      break;
    case MD_BLOCK_QUOTE:
      Open(MdKind::kQuote);
      break;
    case MD_BLOCK_UL:
      Open(MdKind::kBulletList)->tight = static_cast<MD_BLOCK_UL_DETAIL*>(detail)->is_tight;
      break;
    case MD_BLOCK_OL: {
      const auto* d = static_cast<MD_BLOCK_OL_DETAIL*>(detail);
      MdBlock* b = Open(MdKind::kNumberedList);
      b->tight = d->is_tight;
      b->start = d->start;
      break;
    }
    case MD_BLOCK_LI: {
      const auto* d = static_cast<MD_BLOCK_LI_DETAIL*>(detail);
      MdBlock* b = Open(MdKind::kItem);
      if (d->is_task) b->task = d->task_mark == ' ' ? 0 : 1;
      break;
    }
    case MD_BLOCK_HR:
      Open(MdKind::kRule)->line = last_line_ + 1;
      break;
    case MD_BLOCK_H:
      Open(MdKind::kHeading)->level =
          static_cast<int>(static_cast<MD_BLOCK_H_DETAIL*>(detail)->level);
      base_ = Highlight::kC;
      break;
    case MD_BLOCK_CODE:
      Open(MdKind::kCode)->run = IsRunFence(*static_cast<MD_BLOCK_CODE_DETAIL*>(detail));
      highlights_.push_back(Highlight::kB);
      break;
    case MD_BLOCK_HTML:
      in_html_ = true;
      break;
    case MD_BLOCK_P:
      Open(MdKind::kParagraph);
      break;
    case MD_BLOCK_TABLE:
      Open(MdKind::kTable);
      break;
    case MD_BLOCK_THEAD:
      in_head_ = true;
      break;
    case MD_BLOCK_TBODY:
      break;
    case MD_BLOCK_TR:
      Open(MdKind::kTableRow)->head = in_head_;
      break;
    case MD_BLOCK_TH:
    case MD_BLOCK_TD:
      Open(MdKind::kTableCell)->align = CellAlign(static_cast<MD_BLOCK_TD_DETAIL*>(detail)->align);
      if (type == MD_BLOCK_TH) base_ = Highlight::kC;
      break;
  }
  return 0;
}

int Reader::LeaveBlock(MD_BLOCKTYPE type) {
  const bool opened = opened_.back();
  opened_.pop_back();
  indent_ = 0;
  switch (type) {
    case MD_BLOCK_HTML:
      in_html_ = false;
      HtmlBlock();
      break;
    case MD_BLOCK_THEAD:
      in_head_ = false;
      break;
    case MD_BLOCK_H:
    case MD_BLOCK_TH:
    case MD_BLOCK_TD:
      base_ = Highlight::kNone;
      break;
    case MD_BLOCK_QUOTE:
    case MD_BLOCK_UL:
    case MD_BLOCK_OL:
    case MD_BLOCK_LI:
      if (opened) --nesting_;
      break;
    default:
      break;
  }
  if (!opened) return 0;
  // A block without text (an empty code block, say) is placed at the line read last.
  if (open_.back()->line == 0) open_.back()->line = last_line_;
  highlights_.clear();
  open_.pop_back();
  return 0;
}

int Reader::EnterSpan(MD_SPANTYPE type, void* detail) {
  switch (type) {
    case MD_SPAN_EM:
      highlights_.push_back(Highlight::kA);
      break;
    case MD_SPAN_STRONG:
      highlights_.push_back(Highlight::kC);
      break;
    case MD_SPAN_CODE:
      highlights_.push_back(Highlight::kB);
      break;
    case MD_SPAN_A:
      StartLink(AttributeText(static_cast<MD_SPAN_A_DETAIL*>(detail)->href));
      break;
    case MD_SPAN_IMG:
      AppendAll(U"[", last_line_);
      break;
    case MD_SPAN_DEL:
      AppendAll(U"~~", last_line_);
      break;
    default:
      break;
  }
  return 0;
}

int Reader::LeaveSpan(MD_SPANTYPE type) {
  switch (type) {
    case MD_SPAN_EM:
    case MD_SPAN_STRONG:
    case MD_SPAN_CODE:
      if (!highlights_.empty()) highlights_.pop_back();
      break;
    case MD_SPAN_A:
      EndLink();
      break;
    case MD_SPAN_IMG:
      AppendAll(U"]", last_line_);
      break;
    case MD_SPAN_DEL:
      AppendAll(U"~~", last_line_);
      break;
    default:
      break;
  }
  return 0;
}

int Reader::Text(MD_TEXTTYPE type, const MD_CHAR* text, MD_SIZE size) {
  const int line = LineOf(text);
  const std::string_view s = InputPiece(text_, text, size);
  if (in_html_) {
    // Kept whole, to be read once the block ends: a tag may span lines.
    int l = line;
    for (char c : s) {
      html_ += c;
      html_lines_.push_back(l);
      if (c == '\n') ++l;
    }
    if (type != MD_TEXT_HTML || !s.ends_with('\n')) {
      html_ += '\n';
      html_lines_.push_back(l);
    }
    return 0;
  }
  if (type == MD_TEXT_HTML) {
    for (const HtmlPiece& p : SplitHtml(s))
      if (p.kind == HtmlPiece::kText)
        HtmlText(p.text, line);
      else if (HtmlCounted(p, line))
        HtmlInlineTag(p, line);
    return 0;
  }
  switch (type) {
    case MD_TEXT_NULLCHAR:
      Append(0xFFFD, line);
      break;
    case MD_TEXT_BR:
      TextBlock()->text.push_back({kHardBreak, Current(), line});
      break;
    case MD_TEXT_SOFTBR:
      Append(U' ', line);
      break;
    case MD_TEXT_ENTITY:
      AppendAll(DecodeEntity(s), line);
      break;
    default: {
      const bool code = type == MD_TEXT_CODE && open_.back()->kind == MdKind::kCode;
      const bool own = s.data() < text_.data() || s.data() >= text_.data() + text_.size();
      // md4c gives a code line's indentation as blanks of its own, tabs counted to stops of
      // 4; the layout's stops are 8, so the indentation is taken as written.
      if (code && own && !s.empty() && s.find_first_not_of(' ') == std::string_view::npos) {
        indent_ = s.size();
        return 0;
      }
      if (code && indent_ > 0) {
        const std::string indent = own ? std::string(indent_, ' ') : Indentation(s.data(), indent_);
        for (char c : indent) Append(static_cast<unsigned char>(c), line);
        indent_ = 0;
      }
      // Verbatim code keeps its line ends; each line of it counts from its own source line.
      int l = line;
      for (char32_t c : Decode(s)) {
        Append(c, l);
        if (c == U'\n') ++l;
      }
      break;
    }
  }
  return 0;
}

bool Blank(const MdText& text) {
  return std::all_of(text.begin(), text.end(), [](const MdChar& c) { return c.c == U' '; });
}

int HeadingLevel(const std::string& name) {
  return name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6' ? name[1] - '0' : 0;
}

Highlight InlineHighlight(const std::string& name) {
  if (name == "b" || name == "strong") return Highlight::kC;
  if (name == "i" || name == "em") return Highlight::kA;
  if (name == "code" || name == "kbd" || name == "tt") return Highlight::kB;
  return Highlight::kNone;
}

bool Reader::HtmlCounted(const HtmlPiece& piece, int line) {
  if (piece.kind == HtmlPiece::kComment) return false;
  const bool kept = piece.name == "br" || InlineHighlight(piece.name) != Highlight::kNone;
  if (!kept && html_simplified_++ == 0) html_first_line_ = line;
  return true;
}

// A tag within a paragraph: a line break, an image's text, a link or a highlight; any other
// is left out.
void Reader::HtmlInlineTag(const HtmlPiece& tag, int line) {
  const Highlight h = InlineHighlight(tag.name);
  if (tag.name == "br" && !tag.closing) {
    TextBlock()->text.push_back({kHardBreak, Current(), line});
  } else if (tag.name == "img" && !tag.alt.empty()) {
    AppendAll(U"[", line);
    HtmlText(tag.alt, line);
    AppendAll(U"]", line);
  } else if (tag.name == "a") {
    if (tag.closing)
      EndLink();
    else if (!tag.href.empty())
      StartLink(Decode(tag.href));
  } else if (h != Highlight::kNone) {
    if (!tag.closing)
      highlights_.push_back(h);
    else if (!highlights_.empty())
      highlights_.pop_back();
  }
}

void Reader::CloseHtmlBlock() {
  while (!open_links_.empty()) EndLink();
  if (!html_open_) return;
  html_open_ = false;
  base_ = Highlight::kNone;
  highlights_.clear();
  open_.pop_back();
  // An element that showed nothing leaves nothing.
  std::vector<MdBlock>& siblings = open_.back()->children;
  if (Blank(siblings.back().text)) siblings.pop_back();
}

// A tag of an HTML block: headings, paragraphs, a summary, table rows and cells start or end
// blocks of their own; the rest is as within a paragraph.
void Reader::HtmlBlockTag(const HtmlPiece& tag, int line) {
  const std::string& n = tag.name;
  if (n == "script" || n == "style") {
    html_skip_ = tag.closing ? 0 : 1;
    return;
  }
  auto open = [&](MdKind kind) {
    CloseHtmlBlock();
    MdBlock& b = open_.back()->children.emplace_back();
    b.kind = kind;
    b.line = line;
    open_.push_back(&b);
    html_open_ = true;
    return &b;
  };
  if (const int level = HeadingLevel(n); level > 0) {
    if (tag.closing) return CloseHtmlBlock();
    MdBlock* b = open(MdKind::kHeading);
    b->level = level;
    b->html = true;
    base_ = Highlight::kC;
  } else if (n == "summary") {
    if (tag.closing) return CloseHtmlBlock();
    open(MdKind::kParagraph);
    base_ = Highlight::kC;
  } else if (n == "table") {
    if (tag.closing) return CloseHtmlBlock();
    open(MdKind::kParagraph);
    html_cells_ = 0;
  } else if (n == "tr") {
    if (tag.closing || !html_open_) return;
    html_cells_ = 0;
    if (!Blank(open_.back()->text)) open_.back()->text.push_back({kHardBreak, Current(), line});
  } else if (n == "td" || n == "th") {
    if (!html_open_) open(MdKind::kParagraph);
    if (tag.closing) {
      if (n == "th") base_ = Highlight::kNone;
      return;
    }
    if (html_cells_++ > 0) AppendAll(U" | ", line);
    if (n == "th") base_ = Highlight::kC;
  } else if (n == "p" || n == "div" || n == "li" || n == "ul" || n == "ol" || n == "details" ||
             n == "blockquote" || n == "center" || n == "section" || n == "hr" || n == "dl" ||
             n == "dt" || n == "dd" || n == "pre" || n == "picture") {
    // A table's text stays in the table's block.
    if (html_open_ && html_cells_ > 0) return;
    CloseHtmlBlock();
    if (n == "li" && !tag.closing) {
      open(MdKind::kParagraph);
      AppendAll(U"\u2022 ", line);
    }
  } else {
    if (!html_open_ && (n == "br" || (n == "img" && !tag.alt.empty()) || n == "a"))
      open(MdKind::kParagraph);
    if (html_open_) HtmlInlineTag(tag, line);
  }
}

void Reader::HtmlBlock() {
  for (const HtmlPiece& p : SplitHtml(html_)) {
    const int line = html_lines_[p.offset];
    if (p.kind == HtmlPiece::kText) {
      if (html_skip_ > 0) continue;
      if (!html_open_) {
        if (p.text.find_first_not_of(" \t\r\n") == std::string_view::npos) continue;
        MdBlock& b = open_.back()->children.emplace_back();
        b.kind = MdKind::kParagraph;
        b.line = line;
        open_.push_back(&b);
        html_open_ = true;
      }
      HtmlText(p.text, line);
    } else if (HtmlCounted(p, line)) {
      HtmlBlockTag(p, line);
    }
  }
  CloseHtmlBlock();
  html_.clear();
  html_lines_.clear();
  html_skip_ = 0;
}
}  // namespace

bool ReadMarkdown(std::string_view text, int first_line, MdDocument* doc) {
  *doc = MdDocument{};
  Reader reader(text, first_line, doc);
  MD_PARSER parser{};
  parser.flags = kFlags;
  parser.enter_block = [](MD_BLOCKTYPE t, void* d, void* r) {
    return static_cast<Reader*>(r)->EnterBlock(t, d);
  };
  parser.leave_block = [](MD_BLOCKTYPE t, void*, void* r) {
    return static_cast<Reader*>(r)->LeaveBlock(t);
  };
  parser.enter_span = [](MD_SPANTYPE t, void* d, void* r) {
    return static_cast<Reader*>(r)->EnterSpan(t, d);
  };
  parser.leave_span = [](MD_SPANTYPE t, void*, void* r) {
    return static_cast<Reader*>(r)->LeaveSpan(t);
  };
  parser.text = [](MD_TEXTTYPE t, const MD_CHAR* s, MD_SIZE n, void* r) {
    return static_cast<Reader*>(r)->Text(t, s, n);
  };
  if (md_parse(text.data(), static_cast<MD_SIZE>(text.size()), &parser, &reader) != 0) return false;
  reader.Finish();
  ReadFootnotes(doc);
  MarkAlerts(&doc->root);
  return true;
}

std::string_view InputPiece(std::string_view input, const char* text, size_t size) {
  // Compared as addresses: a piece of md4c's own (a blank, a line end) lies elsewhere.
  const auto at = reinterpret_cast<uintptr_t>(text);
  const auto begin = reinterpret_cast<uintptr_t>(input.data());
  const uintptr_t end = begin + input.size();
  if (at >= begin && at <= end) size = std::min<size_t>(size, end - at);
  return std::string_view(text, size);
}

std::u32string PlainText(const MdText& text) {
  std::u32string out;
  for (const MdChar& c : text)
    if (c.c < kLinkMark) out.push_back(c.c == kHardBreak ? U' ' : c.c);
  return out;
}

std::u32string CutAtWord(std::u32string text, size_t limit) {
  if (text.size() <= limit) return text;
  const size_t blank = text.rfind(U' ', limit);
  text.resize(blank != std::u32string::npos && blank >= limit / 2 ? blank : limit);
  while (!text.empty() && text.back() == U' ') text.pop_back();
  return text;
}
