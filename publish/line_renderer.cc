/*
 * Rebuilds a source line from stored bytes by trial. A candidate body line is made from the bytes,
 * Reproduces encodes it again, and the candidate is returned only if the encoder gives the same
 * bytes back. RenderStoredLine tries explicit runs or text with markup and falls back to RawLine,
 * while PictureRow offers a stricter form and just reports false when it does not fit. StoredLine
 * cuts the bytes of one line out of the image.
 */
#include "publish/line_renderer.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "document/cp437.h"
#include "document/dictionary.h"
#include "document/line_decoder.h"
#include "publish/run_coder.h"

namespace {

// Text with markup for the characters `text` decodes to.
std::string TextWithMarkup(std::string_view text, const LineContext& context) {
  std::string out;
  for (char ch : text) {
    const uint8_t b = static_cast<uint8_t>(ch);
    bool token = false;
    // The token table is searched before the page break and the other cases, so byte 6 becomes {A}
    // whatever the page-break character is.
    for (const MarkupToken& t : kMarkupTokens)
      if (b == t.byte) {
        out += t.name;
        token = true;
        break;
      }
    if (token) continue;
    if (b == context.page_break)
      out += kPageToken;
    else if (b == kTab)
      out.push_back('\t');
    else if (b == '{')
      out += "{{";
    else if (b == 0 || b == kLineEnd || b == 255)  // no visible character
      out += "{#" + std::to_string(b) + "}";
    else
      AppendUtf8(Cp437ToUnicode(b), &out);
  }
  return out;
}

// The text form of an ordinary line: literal lines and uncompressed images keep their bytes,
// compressed lines expand their codes.
std::string TextForm(std::string_view stored, const LineContext& context) {
  // The literal mark is not part of the text, so it is dropped; the bytes after it are taken as
  // they stand, even where one equals a dictionary code.
  if (context.compressed && !stored.empty() && stored[0] == static_cast<char>(kLiteralMark))
    return TextWithMarkup(stored.substr(1), context);
  if (!context.compressed) return TextWithMarkup(stored, context);
  std::string text;
  for (char ch : stored) {
    const uint8_t b = static_cast<uint8_t>(ch);
    if (IsDictionaryCode(b))
      text += Expansion(b);
    else
      text.push_back(ch);
  }
  return TextWithMarkup(text, context);
}

// A failed encoding counts as a mismatch, and its message is dropped because the caller then
// simply picks another form.
bool Reproduces(const BodyLine& line, const LineContext& context, std::string_view stored) {
  EncodedLine encoded;
  LineError error;
  return EncodeBodyLine(line, context, &encoded, &error) && encoded.stored == stored;
}

}  // namespace

std::string_view StoredLine(std::span<const uint8_t> image, const DocHeader& h, int blocks, int n) {
  const int block = BlockOfLine(h, blocks, n);
  // Blocks count from 1 and follow the header: block 3 starts at kHeaderSize + 2 * kBlockSize.
  const uint8_t* area = image.data() + kHeaderSize + kBlockSize * (block - 1);
  const size_t offset = h.LineIndexOf(n);
  const void* end = std::memchr(area + offset, kLineEnd, kBlockSize - offset);
  const size_t length =
      end ? static_cast<const uint8_t*>(end) - (area + offset) : kBlockSize - offset;
  return {reinterpret_cast<const char*>(area + offset), length};
}

std::string RawLine(std::string_view bytes) {
  std::string out = "@raw";
  // Room for a space, two digits and the terminating null.
  char hex[4];
  for (char c : bytes) {
    std::snprintf(hex, sizeof hex, " %02x", static_cast<uint8_t>(c));
    out += hex;
  }
  return out;
}

bool PictureRow(std::string_view stored, const LineContext& context, PictureForm* form) {
  std::vector<CharRun> runs;
  bool with_attrs = false;
  if (stored.empty() || !ReadStoredRuns(stored, &runs, &with_attrs)) return false;
  BodyLine line;
  line.form = BodyForm::kPicture;
  line.picture_has_attr = with_attrs;
  // The first run sets the attribute for the whole row; a later run with another one makes the row
  // unfit.
  line.picture_attr = runs.empty() ? 0 : runs[0].attr;
  for (const CharRun& r : runs) {
    if (r.attr != line.picture_attr || r.ch < 32) return false;
    for (int i = 0; i < r.count; ++i)
      AppendUtf8(r.ch == 255 ? U'\u00A0' : Cp437ToUnicode(r.ch), &line.text);
  }
  // A row that reads as the end of the block cannot be written in one.
  if (line.text == "@end" || !Reproduces(line, context, stored)) return false;
  form->row = std::move(line.text);
  form->has_attr = with_attrs;
  form->attr = line.picture_attr;
  return true;
}

std::string RenderStoredLine(std::string_view stored, const LineContext& context) {
  // An empty line is given a space as its first byte, which sends it down the text path.
  const uint8_t first = stored.empty() ? 0x20 : static_cast<uint8_t>(stored[0]);
  BodyLine line;
  if (first == kRunPlainMark || first == kRunWithAttrsMark) {
    std::vector<CharRun> runs;
    bool with_attrs = false;
    if (ReadStoredRuns(stored, &runs, &with_attrs)) {
      line.form = with_attrs ? BodyForm::kAttrRuns : BodyForm::kRuns;
      line.text = FormatRunItems(runs, with_attrs);
      if (Reproduces(line, context, stored))
        return std::string(with_attrs ? "@attr-runs" : "@runs") + (line.text.empty() ? "" : " ") +
               line.text;
    }
    return RawLine(stored);
  }
  line.text = TextForm(stored, context);
  // The check runs on the text without the extra @. That sign is doubled only in the output, so
  // text such as "@end" comes out as "@@end".
  if (Reproduces(line, context, stored))
    return line.text.starts_with('@') ? "@" + line.text : line.text;
  return RawLine(stored);
}
