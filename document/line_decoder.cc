#include "document/line_decoder.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "document/dictionary.h"

namespace {

// An ordinary line is decoded through two tables indexed by the stored byte: what it stands
// for, padded to eight characters so that every byte is written as one 8-byte store, and how
// many of those characters count. One text table per setting of dictionary expansion (a
// compressed image's ordinary line, or a literal line or an uncompressed image) and one length
// table per setting of expansion and of keepCodes.
constexpr int kStoreWidth = 8;

struct PaddedText {
  char chars[kStoreWidth];
};

struct DecodeTables {
  std::array<std::array<PaddedText, 256>, 2> text;  // [expand][byte]
  std::array<std::array<uint8_t, 256>, 4> length;   // [expand * 2 + keepCodes][byte]
};

DecodeTables BuildDecodeTables() {
  DecodeTables t{};
  for (int expand = 0; expand < 2; ++expand) {
    for (int c = 0; c < 256; ++c) {
      const uint8_t byte = static_cast<uint8_t>(c);
      PaddedText& text = t.text[expand][c];
      int length = 1;
      if (byte == kTab) {
        std::memset(text.chars, ' ', kStoreWidth);
        length = kStoreWidth;
      } else if (expand && IsDictionaryCode(byte)) {
        const std::string_view e = Expansion(byte);
        std::memcpy(text.chars, e.data(), e.size());  // at most six characters
        length = static_cast<int>(e.size());
      } else {
        text.chars[0] = static_cast<char>(byte);
      }
      for (int keep = 0; keep < 2; ++keep)
        t.length[expand * 2 + keep][c] =
            static_cast<uint8_t>(!keep && IsAttributeCode(byte) ? 0 : length);
    }
  }
  return t;
}

const DecodeTables& Tables() {
  static const DecodeTables tables = BuildDecodeTables();
  return tables;
}

// The text of an ordinary line from src up to its terminator, the end of the block (end) or
// the 255th character, whichever comes first, into out (255 characters). Returns the length.
int DecodeOrdinary(const uint8_t* src, const uint8_t* end, bool expand, bool keepCodes,
                   char* out) {
  const DecodeTables& tables = Tables();
  const PaddedText* text = tables.text[expand].data();
  const uint8_t* length = tables.length[expand * 2 + keepCodes].data();
  // While a whole store fits in the text: chunks of bytes so many that even eight characters
  // each keep the store inside, so that the loop tests only for the terminator.
  constexpr int kLastWholeStore = kMaxLineText - kStoreWidth;
  int n = 0;
  while (n <= kLastWholeStore && src != end) {
    const int fit = (kLastWholeStore - n) / kStoreWidth + 1;
    const uint8_t* const stop = src + std::min<ptrdiff_t>(end - src, fit);
    for (; src != stop; ++src) {
      const uint8_t c = *src;
      if (c == kLineEnd) return n;
      std::memcpy(out + n, text[c].chars, kStoreWidth);
      n += length[c];
    }
  }
  // The last few characters, each expansion cut to what still fits.
  for (; n < kMaxLineText && src != end; ++src) {
    const uint8_t c = *src;
    if (c == kLineEnd) break;
    const int count = std::min<int>(length[c], kMaxLineText - n);
    std::memcpy(out + n, text[c].chars, count);
    n += count;
  }
  return n;
}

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
  doc.decode.block = BlockOfLine(doc.image.header, doc.image.block_count, n);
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
  // The line never leaves its block: a position at or past the block's end reads as a
  // terminator, as ByteAt does.
  if (static_cast<size_t>(p) >= kBlockSize) return text;
  const uint8_t* block = doc.image.blocks[s.block - 1];
  text.length = static_cast<uint8_t>(DecodeOrdinary(block + p, block + kBlockSize,
                                                    compressed && !s.Literal, keepCodes,
                                                    text.chars));
  return text;
}
