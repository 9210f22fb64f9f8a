/*
 * Lays out a document image in memory: a header, then the text blocks with their stored lines.
 * WriteImage checks the plan's counts, fills the bytes with padding, builds the header in a local
 * DocHeader, places the lines and copies the header in last. PlaceLines writes into that header as
 * well, so it must run after FillHeader, which overwrites the whole structure. Each step returns
 * false with its reason in *error, and the first failure ends the attempt.
 */
#include "document/image_writer.h"

#include <algorithm>
#include <cstring>

namespace {

template <int N>
bool PutString(PString<N>& field, const std::string& text, const std::string& what,
               std::string* error) {
  // The length is kept in one byte, so N must not exceed 255. A text of exactly N characters fits;
  // the bytes after a shorter one keep the filler that FillHeader set.
  if (text.size() > static_cast<size_t>(N)) {
    *error = what + " is " + std::to_string(text.size()) + " characters, at most " +
             std::to_string(N) + " fit";
    return false;
  }
  field.length = static_cast<uint8_t>(text.size());
  std::memcpy(field.text, text.data(), text.size());
  return true;
}

// Why a line finds no room in `blocks` full text blocks.
std::string BlocksFull(int blocks) {
  if (blocks == 1) return "the text block is full (64,512 bytes)";
  if (blocks == 2) return "both text blocks are full (2 x 64,512 bytes)";
  return "all " + std::to_string(blocks) + " text blocks are full (" + std::to_string(blocks) +
         " x 64,512 bytes)";
}

bool CheckCount(size_t count, size_t limit, const char* what, std::string* error) {
  if (count <= limit) return true;
  *error = std::string("too many ") + what + ": " + std::to_string(count) + ", at most " +
           std::to_string(limit);
  return false;
}

// Why the plan cannot be laid out at all, before a byte is written.
bool CheckPlan(const ImageSpec& layout_plan, size_t total, std::string* error) {
  if (layout_plan.blocks < 1 || layout_plan.blocks > kMaxBlocks) {
    *error = "an image has 1 to " + std::to_string(kMaxBlocks) + " text blocks, not " +
             std::to_string(layout_plan.blocks);
    return false;
  }
  if (layout_plan.lines.empty()) {
    *error = "the manuscript has no lines";
    return false;
  }
  // Manuscript and backdrop lines share one line index, so their sum is limited. The backdrop also
  // has its own limit of 255 because its count is stored in one byte.
  return CheckCount(total, kMaxLines, "lines (manuscript and backdrop)", error) &&
         CheckCount(layout_plan.backdrop.size(), 255, "backdrop lines", error) &&
         CheckCount(layout_plan.Headings.size(), kMaxHeadings, "headings", error) &&
         CheckCount(layout_plan.sections.size(), kMaxSectionTitles, "sections", error) &&
         CheckCount(layout_plan.InfoLines.size(), kMaxInfoLines, "info lines", error);
}

// The header's fields that come straight from the plan; the line index and block ends are
// filled once the lines are placed.
bool FillHeader(const ImageSpec& layout_plan, DocHeader& h, std::string* error) {
  std::memset(&h, kFiller, sizeof h);
  h.BlockCount = static_cast<uint8_t>(layout_plan.blocks);
  h.LeftMargin = layout_plan.LeftMargin;
  h.ColourScheme = layout_plan.ColourScheme;
  h.DocBarAttr = layout_plan.DocBarAttr;
  h.DocNormalAttr = layout_plan.DocNormalAttr;
  h.DocCode6Attr = layout_plan.DocCode6Attr;
  h.DocCode16Attr = layout_plan.DocCode16Attr;
  h.DocCode3Attr = layout_plan.DocCode3Attr;
  h.DocMenuAttr = layout_plan.DocMenuAttr;
  h.DocMenuBarAttr = layout_plan.DocMenuBarAttr;
  if (!PutString(h.Title, layout_plan.Title, "the title", error)) return false;
  h.HeadingCount = static_cast<uint8_t>(layout_plan.Headings.size());
  for (size_t k = 0; k < layout_plan.Headings.size(); ++k)
    if (!PutString(h.Headings[k], layout_plan.Headings[k], "heading " + std::to_string(k + 1),
                   error))
      return false;
  h.MenuStyle = layout_plan.MenuStyle;
  h.SectionCount = static_cast<uint8_t>(layout_plan.sections.size());
  h.SectionStartCount = static_cast<uint8_t>(layout_plan.sections.size());
  for (size_t i = 0; i < layout_plan.sections.size(); ++i) {
    if (!PutString(h.SectionTitles[i], layout_plan.sections[i].title,
                   "section title " + std::to_string(i + 1), error))
      return false;
    h.SectionStart[i].set(layout_plan.sections[i].start);
  }
  h.Compressed = layout_plan.Compressed;
  h.InfoLineCount = static_cast<uint8_t>(layout_plan.InfoLines.size());
  for (size_t k = 0; k < layout_plan.InfoLines.size(); ++k)
    if (!PutString(h.InfoLines[k], layout_plan.InfoLines[k], "info line " + std::to_string(k + 1),
                   error))
      return false;
  h.OutputPermission = layout_plan.OutputPermission;
  h.PageBreakChar = layout_plan.PageBreakChar;
  h.BackdropOn = layout_plan.BackdropOn;
  h.BackdropLines = static_cast<uint8_t>(layout_plan.backdrop.size());
  // Manuscript lines only: the backdrop's index entries follow from LineCount + 1 on, which
  // GetLineText refuses to read.
  h.LineCount.set(static_cast<uint16_t>(layout_plan.lines.size()));
  // WriteImage sets entries only for the blocks in use; without this the others would keep the
  // filler.
  std::fill(std::begin(h.BlockLastLine), std::end(h.BlockLastLine), Word{0, 0});
  return true;
}

// Place the lines in order, each block filled before the next, and index them in the header.
bool PlaceLines(const ImageSpec& layout_plan, size_t total, DocHeader& h, ImageLayout* layout,
                std::string* error) {
  std::vector<uint8_t>& out = layout->bytes;
  const int last_block = layout_plan.blocks - 1;
  int block = 0;
  size_t pos = 0;
  for (size_t n = 0; n < total; ++n) {
    const std::string& line = n < layout_plan.lines.size()
                                  ? layout_plan.lines[n]
                                  : layout_plan.backdrop[n - layout_plan.lines.size()];
    // A reader stops at the first terminator, so one inside the text would cut the line short.
    // Numbers in the messages run on into the backdrop: after 100 manuscript lines its first line
    // is 101.
    if (line.find(static_cast<char>(kLineEnd)) != std::string::npos) {
      *error = "line " + std::to_string(n + 1) + " holds a stored carriage return";
      return false;
    }
    // Every line after the last BlockLastLine entry is read from the last block, so the
    // backdrop always starts there.
    const bool backdrop_starts = layout_plan.blocks >= 2 && n == layout_plan.lines.size() && n > 0;
    // The 1 is the terminator. In a block of 64,512 bytes with pos at 64,500, a line of 11 bytes
    // fits exactly, while one of 12 opens the next block. Lines are never split, and the rest of
    // the old block stays padding.
    if (pos + line.size() + 1 > kBlockSize || (backdrop_starts && block < last_block)) {
      // A line longer than a whole block fits in none.
      if (block >= last_block || n == 0 || line.size() + 1 > kBlockSize) {
        *error =
            "line " + std::to_string(n + 1) + " does not fit: " + BlocksFull(layout_plan.blocks);
        return false;
      }
      // The backdrop may skip blocks: with four blocks and a manuscript ending in the second, it
      // starts at the top of the fourth.
      block = backdrop_starts ? last_block : block + 1;
      pos = 0;
    }
    uint8_t* area = out.data() + kHeaderSize + kBlockSize * block;
    std::memcpy(area + pos, line.data(), line.size());
    area[pos + line.size()] = kLineEnd;
    // The offset counts from the start of the block, not of the image; a reader needs the block
    // ends to know which block it belongs to.
    h.LineIndex[n].set(static_cast<uint16_t>(pos));
    pos += line.size() + 1;
    layout->stored_bytes[block] = pos;
    // Backdrop lines are left out, so a block holding nothing else keeps 0 here until WriteImage
    // fills it in.
    if (n < layout_plan.lines.size()) layout->block_last_line[block] = static_cast<int>(n + 1);
  }
  return true;
}

}  // namespace

bool WriteImage(const ImageSpec& layout_plan, ImageLayout* layout, std::string* error) {
  if (layout_plan.blocks == kAutoBlocks) {
    ImageSpec fixed = layout_plan;
    // Tries each count from the smallest. The layout is cleared before every attempt, because
    // block ends left by a failed one would pass for real ones.
    for (fixed.blocks = 1; fixed.blocks < kMaxBlocks; ++fixed.blocks) {
      *layout = ImageLayout{};
      // A failed smaller attempt leaves its message in *error even when a later one succeeds, so
      // *error has meaning only after false.
      if (WriteImage(fixed, layout, error)) return true;
    }
    *layout = ImageLayout{};
    // The loop ends with fixed.blocks at kMaxBlocks, so this last attempt supplies the error the
    // caller sees.
    return WriteImage(fixed, layout, error);
  }
  const size_t total = layout_plan.lines.size() + layout_plan.backdrop.size();
  if (!CheckPlan(layout_plan, total, error)) return false;

  layout->blocks = layout_plan.blocks;
  std::vector<uint8_t>& out = layout->bytes;
  out.assign(ImageSize(layout_plan.blocks), kFiller);
  std::fill(out.begin() + kHeaderSize, out.end(), kBlockPad);
  DocHeader h;
  if (!FillHeader(layout_plan, h, error)) return false;
  if (!PlaceLines(layout_plan, total, h, layout, error)) return false;
  // A block that holds no manuscript line ends where the one before it ends.
  for (int k = 1; k < layout_plan.blocks; ++k)
    if (layout->block_last_line[k] == 0)
      layout->block_last_line[k] = layout->block_last_line[k - 1];
  for (int k = 0; k < layout_plan.blocks; ++k)
    h.BlockLastLine[k].set(static_cast<uint16_t>(layout->block_last_line[k]));
  std::memcpy(out.data(), &h, kHeaderSize);
  return true;
}
