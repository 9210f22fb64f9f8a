#include "view/render_line.h"

#include <algorithm>

#include "document/dictionary.h"

namespace {

// The row being drawn, with the text position (in the line's plain text) of each column.
class RowOut {
 public:
  RowOut(Cell* row, int16_t* text_index) : row_(row), index_(text_index) {}

  // count cells of ch from column col; the text positions run on from ti (-1: none). The
  // columns on the row are found first (a row's blank tail is one fill).
  void Fill(int col, int count, uint8_t ch, uint8_t attr, int ti = -1) {
    const int from = std::max(col, 1), to = std::min(col + count - 1, kScreenColumns);
    if (from > to) return;
    std::fill(row_ + from - 1, row_ + to, Cell{ch, attr});
    if (!index_) return;
    for (int c = from; c <= to; ++c) {
      const int t = ti < 0 ? -1 : ti + (c - col);
      index_[c - 1] = static_cast<int16_t>(t < kMaxLineText ? t : -1);
    }
  }
  void Put(int col, uint8_t ch, uint8_t attr, int ti) {
    if (col < 1 || col > kScreenColumns) return;
    row_[col - 1] = Cell{ch, attr};
    if (index_) index_[col - 1] = static_cast<int16_t>(ti < kMaxLineText ? ti : -1);
  }

 private:
  Cell* row_;
  int16_t* index_;
};

bool StartsWith(const Document& doc, int p, const char* s) {
  for (int i = 0; s[i]; ++i)
    if (doc.Byte(p + i) != static_cast<uint8_t>(s[i])) return false;
  return true;
}

// Characters a stored byte stands for in the plain text (keepCodes false).
int TextWidth(uint8_t c, bool expand) {
  if (c == kTab) return 8;
  if (expand && IsDictionaryCode(c)) return static_cast<int>(Expansion(c).size());
  return IsAttributeCode(c) ? 0 : 1;
}

// The colour an attribute code switches to; a marked block keeps its own instead.
uint8_t CodeAttr(const RenderInputs& in, uint8_t c) {
  switch (c) {
    case kCode6:
      return in.Code6Attr;
    case kCode16:
      return in.Code16Attr;
    case kCode3:
      return in.Code3Attr;
    default:
      return in.NormalAttr;
  }
}

// What is known of the line once its start is read, the same for every step that draws it.
struct LineForm {
  bool in_block;
  bool expand;  // dictionary codes stand for their expansions
  bool run_line;
  uint8_t page_break;
};

// Steps past a "-C-" or "[X...]" lead, which is not drawn but counts in the plain text;
// returns the width that stands before the text (the left margin; none on a run line).
int SkipLead(Document& doc, const LineForm& f, int& p, int& ti) {
  if (f.run_line) {
    ++p;
    return 0;
  }
  if (StartsWith(doc, p, "-C-")) {
    p += 3;
    ti = 3;
  } else if (StartsWith(doc, p, "[X")) {
    for (p += 2, ti = 2; doc.Byte(p) != kLineEnd && doc.Byte(p) != ']'; ++p)
      ti += TextWidth(doc.Byte(p), f.expand);
    if (doc.Byte(p) == ']') ++p, ++ti;
  }
  return doc.header().LeftMargin;
}

// Walks p to the first stored byte right of the horizontal offset and draws the part of it
// that shows; false when the whole line lies left of the offset.
bool SkipToOffset(Document& doc, const RenderInputs& in, const LineForm& f, int w0, RowOut& out,
                  int& p, int& ti, int& col) {
  const int offset = in.view->ColOffset;
  DecodeState& s = doc.decode;
  int q = p, w = w0;
  uint8_t c;
  while ((c = doc.Byte(q)) != kLineEnd && w <= offset) {
    if (f.run_line) {
      ReadRun(doc, q, in.NormalAttr);
      w += s.RunCount;
      ti += s.RunCount;
      continue;
    }
    ti += TextWidth(c, f.expand);
    if (c != f.page_break || c == kTab || (f.expand && IsDictionaryCode(c)))
      w += IsAttributeCode(c) ? 0 : TextWidth(c, f.expand);
    ++q;
  }
  if (doc.Byte(q) == kLineEnd && w <= offset) {
    col = 1;
    return false;
  }
  p = q;
  col = w - offset + 1;
  // The visible end of a tab, expansion or run that crosses the edge; in a block it keeps
  // the block colour like the rest of the row.
  out.Fill(1, col - 1, s.RunChar, f.in_block ? in.BlockAttr : s.RunAttr, ti - (col - 1));
  return true;
}

// Draws the stored bytes from p at col until the line or the row ends, with the right
// marker where text goes on past the row; col and the colour a end where the text ends.
void DrawText(Document& doc, const RenderInputs& in, const LineForm& f, RowOut& out, int p, int ti,
              int& col, uint8_t& a) {
  DecodeState& s = doc.decode;
  const int margin = doc.header().LeftMargin;
  if (!f.run_line) out.Fill(1, margin < kScreenColumns ? margin : kScreenColumns, ' ', a);
  uint8_t c;
  while ((c = doc.Byte(p)) != kLineEnd) {
    if (f.run_line) {
      ReadRun(doc, p, in.NormalAttr);
      if (col <= kScreenColumns) {
        int k = s.RunCount;
        if (col + k > kScreenColumns) k = kScreenColumns + 1 - col;
        if (f.in_block) s.RunAttr = in.BlockAttr;
        out.Fill(col, k, s.RunChar, s.RunAttr, ti);
        col += k;
      }
      ti += s.RunCount;
      continue;
    }
    if (IsAttributeCode(c)) {
      if (!f.in_block) a = CodeAttr(in, c);
    } else if (c == kTab) {
      const int k = col > kScreenColumns ? 0 : (8 < 81 - col ? 8 : 81 - col);
      out.Fill(col, k, ' ', a, ti);
      col += 8;
      ti += 8;
    } else if (f.expand && IsDictionaryCode(c)) {
      const std::string_view e = Expansion(c);
      const int fit = col <= kScreenColumns ? kScreenColumns + 1 - col : 0;
      const int k = static_cast<int>(e.size()) <= fit ? static_cast<int>(e.size()) : fit;
      for (int i = 0; i < k; ++i) out.Put(col + i, static_cast<uint8_t>(e[i]), a, ti + i);
      col += k;
      // An expansion cut at the edge ends the drawing, as a character that does not fit.
      if (k < static_cast<int>(e.size())) break;
      ti += k;
    } else if (col > kScreenColumns) {
      break;
    } else {
      if (c != f.page_break) {
        out.Put(col, c == kFormFeed ? static_cast<uint8_t>(' ') : c, a, ti);
        ++col;
      }
      ++ti;
    }
    ++p;
  }
  if (col > kScreenColumns && doc.Byte(p) != kLineEnd) out.Put(kScreenColumns, kRightMarker, a, -1);
}

}  // namespace

void RenderLine(Document& doc, const RenderInputs& in, uint16_t n, Cell row[kScreenColumns],
                int16_t* text_index) {
  const ViewState& v = *in.view;
  const DocHeader& h = doc.header();
  DecodeState& s = doc.decode;
  RowOut out(row, text_index);
  const bool in_block = v.Marking && v.BlockFirst <= n && n <= v.BlockLast;
  uint8_t a = in_block ? in.BlockAttr : in.NormalAttr;
  s.RunAttr = a;
  s.RunChar = ' ';
  if ((n > in.LineCount && !in.ShowBeyondEnd) || n == 0 || n > kMaxLines) {
    out.Fill(1, kScreenColumns, ' ', a);
    return;
  }

  SelectBlock(doc, n);
  int p = h.LineIndexOf(n);
  const bool compressed = h.Compressed != 0;
  const bool literal = compressed && doc.Byte(p) == kLiteralMark;
  if (literal) ++p;
  ClassifyLine(doc, p);
  const LineForm f{in_block, compressed && !literal, s.LineKind.RunLine, h.PageBreakChar};
  int ti = 0;  // position in the plain text of what is drawn next
  const int w0 = SkipLead(doc, f, p, ti);

  int col = f.run_line ? 1 : h.LeftMargin + 1;
  const bool shown = v.ColOffset <= 0 || SkipToOffset(doc, in, f, w0, out, p, ti, col);
  if (shown) DrawText(doc, in, f, out, p, ti, col, a);
  if (col > kScreenColumns + 1) col = kScreenColumns + 1;
  out.Fill(col, kScreenColumns + 1 - col, ' ', a);
  if (v.ColOffset > 0) out.Put(1, kLeftMarker, a, -1);
}
