#include "document/line_decoder.h"

#include "document/dictionary.h"

namespace {

// The value of the escape 0, 0, d inside a run.
uint8_t EscapedValue(uint8_t d) {
  switch (d) {
    case '1': return 9;
    case '2': return 10;
    case '3': return 13;
    case '4': return 26;
    case '5': return 27;
    default: return 0;
  }
}

// Reads one run value at p. A plain terminator is stepped over but leaves *value as it was
// when keep_on_line_end is set.
void ReadValue(Document& doc, int& p, uint8_t* value, bool keep_on_line_end) {
  uint8_t b = doc.Byte(p);
  if (b == 0 && doc.Byte(p + 1) == 0) {
    *value = EscapedValue(doc.Byte(p + 2));
    p += 3;
    doc.decode.consumed += 3;
    return;
  }
  if (!(keep_on_line_end && b == kLineEnd)) *value = b;
  p += 1;
  doc.decode.consumed += 1;
}

}  // namespace

bool BindDocument(std::span<const uint8_t> bytes, Document* doc) {
  if (!BindImage(bytes, &doc->image)) return false;
  doc->decode = DecodeState{};
  return true;
}

uint16_t SelectBlock(Document& doc, uint16_t n) {
  doc.decode.block =
      (doc.image.block_count == 2 && n > doc.image.header.BlockLastLineOf(1)) ? 2 : 1;
  return n;
}

void ClassifyLine(Document& doc, int p) {
  uint8_t b = doc.Byte(p);
  LineKindFlags& k = doc.decode.LineKind;
  k.RunLineWithAttrs = b == kRunWithAttrsMark;
  k.RunLinePlain = b == kRunPlainMark;
  k.RunLine = k.RunLineWithAttrs || k.RunLinePlain;
}

void ReadRun(Document& doc, int& p, uint8_t normal_attr) {
  DecodeState& s = doc.decode;
  s.consumed = 0;
  if (doc.Byte(p) == kLineEnd) return;
  if (s.LineKind.RunLineWithAttrs)
    ReadValue(doc, p, &s.RunAttr, false);
  else
    s.RunAttr = normal_attr;
  ReadValue(doc, p, &s.RunChar, true);
  ReadValue(doc, p, &s.RunCount, true);
}

LineText GetLineText(Document& doc, uint16_t n, bool keepCodes) {
  LineText text;
  const DocHeader& h = doc.image.header;
  if (n > h.LineCount.get() || n == 0) return text;
  SelectBlock(doc, n);
  int p = h.LineIndexOf(n);
  ClassifyLine(doc, p);
  DecodeState& s = doc.decode;

  if (s.LineKind.RunLine) {
    ++p;
    // Once the text is full nothing more can be added: a broken line whose runs never meet a
    // terminator is not read on to the end of its block for every line of a search. The
    // position never leaves the block (ByteAt).
    while (doc.Byte(p) != kLineEnd && !text.full()) {
      ReadRun(doc, p, s.RunAttr);
      text.append_repeated(s.RunChar < 32 ? ' ' : s.RunChar, s.RunCount);
    }
    return text;
  }

  const bool compressed = h.Compressed != 0;
  s.Literal = compressed && doc.Byte(p) == kLiteralMark;
  if (s.Literal) ++p;
  const bool expand = compressed && !s.Literal;
  for (uint8_t c; (c = doc.Byte(p)) != kLineEnd && !text.full(); ++p) {
    if (c == kTab)
      text.append_repeated(' ', 8);
    else if (expand && IsDictionaryCode(c))
      text.append(Expansion(c));
    else if (keepCodes || !IsAttributeCode(c))
      text.push(c);
  }
  return text;
}
