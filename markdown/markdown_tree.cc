#include "markdown/markdown_tree.h"

#include <md4c.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <utility>

#include "document/cp437.h"
#include "publish/line_markup.h"
#include "markdown/markdown_charset.h"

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

  MdBlock* Open(MdKind kind) {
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
    } else if (!AppendDocumentChar(c, &shown) && warned_.insert(c).second) {
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
      // A control character is named by its code alone: written out it would act.
      const std::string name =
          c < 0x20 || c == 0x7F ? "the control character " + std::string(code) : DescribeChar(c);
      doc_->warnings.push_back({line, 0, name + " has no code page 437 form; it is shown as '?'"});
    }
    for (char32_t s : shown) b->text.push_back({s, Current(), line});
  }

  void AppendAll(std::u32string_view text, int line) {
    for (char32_t c : text) Append(c, line);
  }

  void Html(int line) {
    if (html_warned_.insert(line).second)
      doc_->warnings.push_back({line, 0, "raw HTML is left out"});
  }

  std::string_view text_;
  int first_line_;
  MdDocument* doc_;
  std::vector<size_t> line_starts_;
  int last_line_;
  std::vector<MdBlock*> open_;
  std::vector<Highlight> highlights_;
  Highlight base_ = Highlight::kNone;  // the highlight of a heading or head cell's text
  bool in_head_ = false;               // inside the table's head
  bool in_html_ = false;               // inside a raw HTML block
  // The open links: each one's index and the text position where it began.
  std::vector<std::pair<size_t, size_t>> open_links_;
  std::set<char32_t> warned_;
  std::set<int> html_warned_;
};

int Reader::EnterBlock(MD_BLOCKTYPE type, void* detail) {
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
    case MD_BLOCK_CODE: {
      const auto* d = static_cast<MD_BLOCK_CODE_DETAIL*>(detail);
      std::string_view info(d->info.text ? d->info.text : "", d->info.size);
      while (!info.empty() && (info.back() == ' ' || info.back() == '\t')) info.remove_suffix(1);
      Open(MdKind::kCode)->run = d->fence_char != 0 && info == "run";
      highlights_.push_back(Highlight::kB);
      break;
    }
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
    case MD_BLOCK_TD: {
      const MD_ALIGN a = static_cast<MD_BLOCK_TD_DETAIL*>(detail)->align;
      Open(MdKind::kTableCell)->align = a == MD_ALIGN_CENTER  ? MdAlign::kCentre
                                        : a == MD_ALIGN_RIGHT ? MdAlign::kRight
                                                              : MdAlign::kLeft;
      if (type == MD_BLOCK_TH) base_ = Highlight::kC;
      break;
    }
  }
  return 0;
}

int Reader::LeaveBlock(MD_BLOCKTYPE type) {
  // A block without text (an empty code block, say) is placed at the line read last.
  if (open_.back()->line == 0) open_.back()->line = last_line_;
  switch (type) {
    case MD_BLOCK_DOC:
    case MD_BLOCK_TBODY:
      break;
    case MD_BLOCK_HTML:
      in_html_ = false;
      break;
    case MD_BLOCK_THEAD:
      in_head_ = false;
      break;
    case MD_BLOCK_CODE:
      highlights_.clear();
      open_.pop_back();
      break;
    case MD_BLOCK_H:
    case MD_BLOCK_TH:
    case MD_BLOCK_TD:
      base_ = Highlight::kNone;
      highlights_.clear();
      open_.pop_back();
      break;
    default:
      highlights_.clear();
      open_.pop_back();
      break;
  }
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
    case MD_SPAN_A: {
      const auto* d = static_cast<MD_SPAN_A_DETAIL*>(detail);
      MdLink link;
      for (char32_t c : AttributeText(d->href)) AppendDocumentChar(c, &link.address);
      open_links_.push_back({doc_->links.size(), TextBlock()->text.size()});
      doc_->links.push_back(link);
      break;
    }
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
    case MD_SPAN_A: {
      if (open_links_.empty()) break;
      const auto [index, start] = open_links_.back();
      open_links_.pop_back();
      MdBlock* b = TextBlock();
      MdLink& link = doc_->links[index];
      const std::u32string shown = PlainText(
          MdText(b->text.begin() + static_cast<std::ptrdiff_t>(std::min(start, b->text.size())),
                 b->text.end()));
      link.is_text = shown == link.address || U"mailto:" + shown == link.address;
      b->text.push_back({kLinkMark + static_cast<char32_t>(index), Current(), last_line_});
      break;
    }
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
  // A piece of the input never reaches past its end, whatever length the parser gives it
  // (one past the end has been seen under the fuzzer).
  const char* const end = text_.data() + text_.size();
  if (text >= text_.data() && text < end && size > static_cast<size_t>(end - text))
    size = static_cast<MD_SIZE>(end - text);
  const std::string_view s(text, size);
  if (in_html_ || type == MD_TEXT_HTML) {
    Html(line);
    return 0;
  }
  switch (type) {
    case MD_TEXT_NULLCHAR:
      Append(0xFFFD, line);
      break;
    case MD_TEXT_BR:
      if (open_.back()->kind == MdKind::kTableCell)
        Append(U' ', line);
      else
        TextBlock()->text.push_back({kHardBreak, Current(), line});
      break;
    case MD_TEXT_SOFTBR:
      Append(U' ', line);
      break;
    case MD_TEXT_ENTITY:
      AppendAll(DecodeEntity(s), line);
      break;
    default: {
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
  return md_parse(text.data(), static_cast<MD_SIZE>(text.size()), &parser, &reader) == 0;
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
