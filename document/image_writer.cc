#include "document/image_writer.h"

#include <algorithm>
#include <cstring>

namespace {

template <int N>
bool PutString(PString<N>& field, const std::string& text, const std::string& what,
               std::string* error) {
  if (text.size() > static_cast<size_t>(N)) {
    *error = what + " is " + std::to_string(text.size()) + " characters, at most " +
             std::to_string(N) + " fit";
    return false;
  }
  field.length = static_cast<uint8_t>(text.size());
  std::memcpy(field.text, text.data(), text.size());
  return true;
}

bool CheckCount(size_t count, size_t limit, const char* what, std::string* error) {
  if (count <= limit) return true;
  *error = std::string("too many ") + what + ": " + std::to_string(count) + ", at most " +
           std::to_string(limit);
  return false;
}

}  // namespace

bool WriteImage(const ImageSpec& spec, ImageLayout* layout, std::string* error) {
  if (spec.blocks != 1 && spec.blocks != 2) {
    *error = "an image has one or two text blocks, not " + std::to_string(spec.blocks);
    return false;
  }
  const size_t total = spec.lines.size() + spec.backdrop.size();
  if (spec.lines.empty()) {
    *error = "the manuscript has no lines";
    return false;
  }
  if (!CheckCount(total, kMaxLines, "lines (manuscript and backdrop)", error) ||
      !CheckCount(spec.backdrop.size(), 255, "backdrop lines", error) ||
      !CheckCount(spec.Headings.size(), kMaxHeadings, "headings", error) ||
      !CheckCount(spec.sections.size(), kMaxSectionTitles, "sections", error) ||
      !CheckCount(spec.InfoLines.size(), kMaxInfoLines, "info lines", error))
    return false;

  std::vector<uint8_t>& out = layout->bytes;
  out.assign(ImageSize(spec.blocks), kFiller);
  std::fill(out.begin() + kHeaderSize, out.end(), kBlockPad);
  DocHeader h;
  std::memset(&h, kFiller, sizeof h);
  h.BlockCount = static_cast<uint8_t>(spec.blocks);
  h.LeftMargin = spec.LeftMargin;
  h.ColourScheme = spec.ColourScheme;
  h.DocBarAttr = spec.DocBarAttr;
  h.DocNormalAttr = spec.DocNormalAttr;
  h.DocCode6Attr = spec.DocCode6Attr;
  h.DocCode16Attr = spec.DocCode16Attr;
  h.DocCode3Attr = spec.DocCode3Attr;
  h.DocMenuAttr = spec.DocMenuAttr;
  h.DocMenuBarAttr = spec.DocMenuBarAttr;
  if (!PutString(h.Title, spec.Title, "the title", error)) return false;
  h.HeadingCount = static_cast<uint8_t>(spec.Headings.size());
  for (size_t k = 0; k < spec.Headings.size(); ++k)
    if (!PutString(h.Headings[k], spec.Headings[k], "heading " + std::to_string(k + 1), error))
      return false;
  h.MenuStyle = spec.MenuStyle;
  h.SectionCount = static_cast<uint8_t>(spec.sections.size());
  h.SectionStartCount = static_cast<uint8_t>(spec.sections.size());
  for (size_t i = 0; i < spec.sections.size(); ++i) {
    if (!PutString(h.SectionTitles[i], spec.sections[i].title,
                   "section title " + std::to_string(i + 1), error))
      return false;
    h.SectionStart[i].set(spec.sections[i].start);
  }
  h.Compressed = spec.Compressed;
  h.InfoLineCount = static_cast<uint8_t>(spec.InfoLines.size());
  for (size_t k = 0; k < spec.InfoLines.size(); ++k)
    if (!PutString(h.InfoLines[k], spec.InfoLines[k], "info line " + std::to_string(k + 1), error))
      return false;
  h.OutputPermission = spec.OutputPermission;
  h.PageBreakChar = spec.PageBreakChar;
  h.BackdropOn = spec.BackdropOn;
  h.BackdropLines = static_cast<uint8_t>(spec.backdrop.size());
  h.LineCount.set(static_cast<uint16_t>(spec.lines.size()));
  std::fill(std::begin(h.BlockLastLine), std::end(h.BlockLastLine), Word{0, 0});

  // Place the lines: block 1 in order, then block 2 once block 1 is full.
  int block = 0;
  size_t pos = 0;
  for (size_t n = 0; n < total; ++n) {
    const std::string& line =
        n < spec.lines.size() ? spec.lines[n] : spec.backdrop[n - spec.lines.size()];
    if (line.find(static_cast<char>(kLineEnd)) != std::string::npos) {
      *error = "line " + std::to_string(n + 1) + " holds a stored carriage return";
      return false;
    }
    // In a two-block image every line after BlockLastLine[1] is read from block 2, so the
    // backdrop always starts there.
    const bool backdrop_starts = spec.blocks == 2 && n == spec.lines.size() && n > 0;
    if (pos + line.size() + 1 > kBlockSize || (backdrop_starts && block == 0)) {
      // A line longer than a whole block fits in none.
      if (block + 1 >= spec.blocks || n == 0 || line.size() + 1 > kBlockSize) {
        *error = "line " + std::to_string(n + 1) + " does not fit: " +
                 (spec.blocks == 1 ? "the text block is full (64,512 bytes)"
                                   : "both text blocks are full (2 x 64,512 bytes)");
        return false;
      }
      ++block;
      pos = 0;
    }
    uint8_t* area = out.data() + kHeaderSize + kBlockSize * block;
    std::memcpy(area + pos, line.data(), line.size());
    area[pos + line.size()] = kLineEnd;
    h.LineIndex[n].set(static_cast<uint16_t>(pos));
    pos += line.size() + 1;
    layout->stored_bytes[block] = pos;
    if (n < spec.lines.size()) layout->block_last_line[block] = static_cast<int>(n + 1);
  }
  // A block that holds no manuscript line ends where the one before it ends.
  if (spec.blocks == 2 && layout->block_last_line[1] == 0)
    layout->block_last_line[1] = layout->block_last_line[0];
  for (int k = 0; k < spec.blocks; ++k)
    h.BlockLastLine[k].set(static_cast<uint16_t>(layout->block_last_line[k]));
  std::memcpy(out.data(), &h, kHeaderSize);
  return true;
}
