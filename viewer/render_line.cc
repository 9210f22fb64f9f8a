/*
 * Decodes one stored line into a full row of character and colour cells. It settles the base
 * colour, steps over marks at the line's start, skips what a panned view hides, then draws up to
 * the right edge and blanks the remainder. The decode state belongs to the document and is shared:
 * SelectBlock comes before the line's first byte is read, and ReadRun leaves each run in RunCount,
 * RunChar and RunAttr.
 */
#include "viewer/render_line.h"

#include "document/dictionary.h"

namespace {

// Writes count copies of ch from column col (1-based), within the row.
void Fill(Cell* row, int col, int count, uint8_t ch, uint8_t attr) {
  for (int c = col; c < col + count && c <= kScreenColumns; ++c)
    if (c >= 1) row[c - 1] = Cell{ch, attr};
}

bool StartsWith(const Document& doc, int p, const char* s) {
  for (int i = 0; s[i]; ++i)
    if (doc.Byte(p + i) != static_cast<uint8_t>(s[i])) return false;
  return true;
}

}  // namespace

void RenderLine(Document& doc, const RenderInputs& in, uint16_t n, Cell row[kScreenColumns]) {
  const ViewState& v = *in.view;
  const DocHeader& h = doc.header();
  DecodeState& s = doc.decode;
  const bool in_block = v.Marking && v.BlockFirst <= n && n <= v.BlockLast;
  uint8_t a = in_block ? in.BlockAttr : in.NormalAttr;
  s.RunAttr = a;
  s.RunChar = ' ';
  // Such a row is still filled, in the block colour if the marked block reaches it.
  if ((n > in.LineCount && !in.ShowBeyondEnd) || n == 0 || n > kMaxLines) {
    Fill(row, 1, kScreenColumns, ' ', a);
    return;
  }

  SelectBlock(doc, n);
  int p = h.LineIndexOf(n);
  const bool compressed = h.Compressed != 0;
  const bool literal = compressed && doc.Byte(p) == kLiteralMark;
  if (literal) ++p;
  ClassifyLine(doc, p);
  const bool run_line = s.LineKind.RunLine;
  int w0 = 0;
  if (run_line) {
    ++p;
  } else {
    if (StartsWith(doc, p, "-C-")) {
      p += 3;
    } else if (StartsWith(doc, p, "[X")) {
      p += 2;
      while (doc.Byte(p) != kLineEnd && doc.Byte(p) != ']') ++p;
      if (doc.Byte(p) == ']') ++p;
    }
    w0 = h.LeftMargin;
  }
  // A literal mark turns off dictionary expansion for this line only; tabs and attribute codes
  // keep their effect.
  const bool expand = compressed && !literal;
  const uint8_t page_break = h.PageBreakChar;

  int col;
  bool hidden = false;
  if (v.ColOffset > 0) {
    int q = p, w = w0;
    uint8_t c;
    // Skips one column more than ColOffset because the left marker takes column 1. At offset 8,
    // nine plain characters are passed, w is 9 and drawing starts in column 2. A tab met at w 8
    // gives 16 instead, so it starts in column 9 behind eight filled cells.
    while ((c = doc.Byte(q)) != kLineEnd && w <= v.ColOffset) {
      if (run_line) {
        ReadRun(doc, q, in.NormalAttr);
        w += s.RunCount;
        continue;
      }
      if (c == kTab)
        w += 8;
      else if (expand && IsDictionaryCode(c))
        w += static_cast<int>(Expansion(c).size());
      else if (!IsAttributeCode(c) && c != page_break)
        w += 1;
      ++q;
    }
    if (doc.Byte(q) == kLineEnd && w <= v.ColOffset) {
      hidden = true;
      col = 1;
    } else {
      p = q;
      col = w - v.ColOffset + 1;
      // The visible part of a run that crosses the edge keeps the block colour in a block.
      Fill(row, 1, col - 1, s.RunChar, in_block ? in.BlockAttr : s.RunAttr);
    }
  } else {
    col = run_line ? 1 : h.LeftMargin + 1;
  }

  if (!hidden) {
    if (!run_line) Fill(row, 1, h.LeftMargin < kScreenColumns ? h.LeftMargin : kScreenColumns,
                        ' ', a);
    uint8_t c;
    while ((c = doc.Byte(p)) != kLineEnd) {
      if (run_line) {
        ReadRun(doc, p, in.NormalAttr);
        // Runs past the right edge are still read, so the loop ends at the line end and a run line
        // never gets the right marker.
        if (col <= kScreenColumns) {
          int k = s.RunCount;
          if (col + k > kScreenColumns) k = kScreenColumns + 1 - col;
          if (in_block) s.RunAttr = in.BlockAttr;
          Fill(row, col, k, s.RunChar, s.RunAttr);
          col += k;
        }
        continue;
      }
      if (IsAttributeCode(c)) {
        // Inside a block the codes are consumed without changing the block colour.
        if (!in_block) {
          switch (c) {
            case kCode6: a = in.Code6Attr; break;
            case kCode16: a = in.Code16Attr; break;
            case kCode3: a = in.Code3Attr; break;
            default: a = in.NormalAttr; break;
          }
        }
      } else if (c == kTab) {
        // A tab is eight columns wide wherever it stands. At column 78 only three cells are
        // filled, yet col moves on to 86.
        const int k = col > kScreenColumns ? 0 : (8 < 81 - col ? 8 : 81 - col);
        Fill(row, col, k, ' ', a);
        col += 8;
      } else if (expand && IsDictionaryCode(c)) {
        const std::string_view e = Expansion(c);
        const int fit = col <= kScreenColumns ? kScreenColumns + 1 - col : 0;
        const int k = static_cast<int>(e.size()) <= fit ? static_cast<int>(e.size()) : fit;
        for (int i = 0; i < k; ++i) row[col - 1 + i] = Cell{static_cast<uint8_t>(e[i]), a};
        col += k;
        // An expansion cut at the edge ends the drawing, as a character that does not fit.
        if (k < static_cast<int>(e.size())) break;
      } else if (col > kScreenColumns) {
        break;
      } else if (c != page_break) {
        row[col - 1] = Cell{c == kFormFeed ? static_cast<uint8_t>(' ') : c, a};
        ++col;
      }
      ++p;
    }
    // The breaks above leave p on the byte that did not fit. A line of exactly 80 characters
    // leaves it on the end mark instead and gets no marker.
    if (col > kScreenColumns && doc.Byte(p) != kLineEnd)
      row[kScreenColumns - 1] = Cell{kRightMarker, a};
  }
  if (col > kScreenColumns + 1) col = kScreenColumns + 1;
  Fill(row, col, kScreenColumns + 1 - col, ' ', a);
  if (v.ColOffset > 0) row[0] = Cell{kLeftMarker, a};
}
