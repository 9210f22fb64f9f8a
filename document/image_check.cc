/*
 * Checks an image's size, header counts, block table and line index, and reports what it finds as
 * faults or warnings. CheckImage goes from the outside in: the size must be right before the
 * header is read, and the line counts must fit before the index is walked, so those failures
 * return at once. Later checks add to the report and go on, which is why each one clamps the
 * counts and entries it uses, even those already reported. Sections come last and give warnings
 * alone.
 */
#include "document/image_check.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "document/doc_header.h"

namespace {

std::string Str(long v) { return std::to_string(v); }

// The length is a byte of the image and can exceed the N positions behind it. A length equal to N
// is a full string and passes.
template <int N>
void CheckString(const PString<N>& s, const std::string& what, std::vector<std::string>* faults) {
  if (s.length > N)
    faults->push_back(what + " has length " + Str(s.length) + ", more than its " + Str(N) +
                      " positions");
}

void CheckHeaderCounts(const DocHeader& h, std::vector<std::string>* faults) {
  struct Count {
    const char* name;
    int value, limit;
  };
  const Count counts[] = {
      {"HeadingCount", h.HeadingCount, kMaxHeadings},
      {"SectionCount", h.SectionCount, kMaxSectionTitles},
      {"SectionStartCount", h.SectionStartCount, kMaxSectionStarts},
      {"InfoLineCount", h.InfoLineCount, kMaxInfoLines},
  };
  // A count equal to its limit fills the table and is allowed.
  for (const Count& c : counts)
    if (c.value > c.limit)
      faults->push_back(std::string(c.name) + " is " + Str(c.value) + ", more than its table of " +
                        Str(c.limit));

  CheckString(h.Title, "Title", faults);
  // Both bounds are needed: the count leaves out unused slots, which may hold filler, and the
  // table size stops a count already reported as too large from indexing past the table.
  for (int k = 1; k <= h.HeadingCount && k <= kMaxHeadings; ++k)
    CheckString(h.Heading(k), "heading " + Str(k), faults);
  for (int i = 1; i <= h.SectionCount && i <= kMaxSectionTitles; ++i)
    CheckString(h.SectionTitle(i), "section title " + Str(i), faults);
  for (int k = 1; k <= h.InfoLineCount && k <= kMaxInfoLines; ++k)
    CheckString(h.InfoLine(k), "info line " + Str(k), faults);
}

void CheckSections(const DocHeader& h, std::vector<std::string>* warnings) {
  const int lines = h.LineCount.get();
  if (h.SectionCount != h.SectionStartCount)
    warnings->push_back("SectionCount " + Str(h.SectionCount) + " differs from SectionStartCount " +
                        Str(h.SectionStartCount));
  // Clamped to the table, since a larger count has been reported as a fault but has not stopped
  // the checks.
  const int n = h.SectionStartCount <= kMaxSectionStarts ? h.SectionStartCount : kMaxSectionStarts;
  for (int i = 1; i <= n; ++i) {
    const int s = h.SectionStartOf(i);
    if (s < 1 || s > lines)
      warnings->push_back("section start " + Str(i) + " is line " + Str(s) +
                          ", outside lines 1.." + Str(lines));
    // Equal starts are reported too. One entry can give both warnings: a second start of 0 after a
    // first of 1 is outside the lines and does not follow.
    if (i > 1 && s <= h.SectionStartOf(i - 1))
      warnings->push_back("section start " + Str(i) + " (line " + Str(s) +
                          ") does not follow section start " + Str(i - 1) + " (line " +
                          Str(h.SectionStartOf(i - 1)) + ")");
  }
}

// From three blocks on, BlockLastLine gives each block's lines: it must climb to LineCount.
void CheckBlockLastLines(const DocHeader& h, int blocks, std::vector<std::string>* faults) {
  const int lines = h.LineCount.get();
  if (h.BlockCount != blocks)
    faults->push_back("BlockCount is " + Str(h.BlockCount) + " in an image of " + Str(blocks) +
                      " blocks");
  // Starting from 1 refuses a first entry of 0. An entry may equal the one before it, which gives
  // that block no lines of its own.
  int previous = 1;
  for (int k = 1; k <= blocks; ++k) {
    const int last = h.BlockLastLineOf(k);
    if (last < previous || last > lines)
      faults->push_back("BlockLastLine[" + Str(k) + "] is " + Str(last) + ", outside lines " +
                        Str(previous) + ".." + Str(lines));
    // The highest entry so far stays the floor, so after 4, 3 a following 4 is accepted. An entry
    // beyond LineCount raises the floor as well: after a 9 in a four-line image, a following 4 is
    // reported too.
    previous = std::max(previous, last);
  }
  if (h.BlockLastLineOf(blocks) != lines)
    faults->push_back("BlockLastLine[" + Str(blocks) + "] is " + Str(h.BlockLastLineOf(blocks)) +
                      ", not LineCount " + Str(lines));
}

// The offset of a text block's last terminator, -1 when it has none. It is looked for from
// `from` on first: the block's last line starts there, a few bytes before it.
int LastTerminatorFrom(const uint8_t* area, int from) {
  // `from` is a raw index entry and may lie beyond the block. The forward search is then skipped
  // and the backward one starts at the block's end.
  if (from < static_cast<int>(kBlockSize)) {
    const void* at = std::memchr(area + from, kLineEnd, kBlockSize - from);
    if (at != nullptr) {
      const uint8_t* p = static_cast<const uint8_t*>(at);
      // Hops from terminator to terminator until none is left. When p is the block's last byte the
      // remaining size is 0 and memchr finds nothing.
      while (const void* next = std::memchr(p + 1, kLineEnd, area + kBlockSize - p - 1))
        p = static_cast<const uint8_t*>(next);
      return static_cast<int>(p - area);
    }
  }
  // Nothing was found from `from` on, so the bytes before it are all that remain to be searched.
  for (int p = std::min<int>(from, kBlockSize) - 1; p >= 0; --p)
    if (area[p] == kLineEnd) return p;
  // Below any offset, so each line of such a block that starts inside it gets the warning.
  return -1;
}

}  // namespace

ImageReport CheckImage(std::span<const uint8_t> bytes) {
  ImageReport r;
  r.blocks = BlocksOfImageSize(bytes.size());
  if (r.blocks == 0) {
    r.faults.push_back("image is " + Str(static_cast<long>(bytes.size())) + " bytes, not " +
                       Str(ImageSize(1)) + " (one block), " + Str(ImageSize(2)) +
                       " (two blocks) or more by " + Str(kBlockSize) + " for each block up to " +
                       Str(kMaxBlocks));
    return r;
  }
  // Read in place: the header is bytes alone (packed, every field of byte alignment).
  static_assert(alignof(DocHeader) == 1);
  const DocHeader& h = *reinterpret_cast<const DocHeader*>(bytes.data());
  const int lines = h.LineCount.get();
  if (lines == 0 || lines > kMaxLines) {
    r.faults.push_back("LineCount is " + Str(lines) + ", not 1.." + Str(kMaxLines));
    return r;
  }
  // Backdrop lines take index entries after the manuscript's own, so the sum has to fit the index:
  // 16800 lines and 1 backdrop line are one too many.
  const int indexed = lines + h.BackdropLines;
  if (indexed > kMaxLines) {
    r.faults.push_back("LineCount " + Str(lines) + " and BackdropLines " + Str(h.BackdropLines) +
                       " index more than " + Str(kMaxLines) + " lines");
    return r;
  }
  const int last1 = h.BlockLastLineOf(1);
  // A one-block image reads every line from its block, so a wrong entry there does no harm.
  if (r.blocks == 1 && last1 != lines)
    r.warnings.push_back("BlockLastLine[1] is " + Str(last1) + " in a one-block image of " +
                         Str(lines) + " lines");
  // An entry equal to `indexed` is allowed and leaves the second block without lines.
  if (r.blocks == 2 && (last1 < 1 || last1 > indexed))
    r.faults.push_back("BlockLastLine[1] is " + Str(last1) + ", outside lines 1.." + Str(indexed));
  if (r.blocks >= 3) CheckBlockLastLines(h, r.blocks, &r.faults);
  CheckHeaderCounts(h, &r.faults);

  // A line has a terminator before its block ends exactly when it starts at or before the
  // block's last terminator. Each block's lines in turn, as BlockOfLine finds them: one or two
  // blocks split by BlockLastLine[1] alone, more by every entry (ascending, or a fault above).
  int first = 1;
  for (int k = 0; k < r.blocks; ++k) {
    // The last block runs to the last indexed line whatever its entry says, which takes in the
    // backdrop lines. Other entries are capped, as a faulty one may point past the index.
    const int end = k == r.blocks - 1 ? indexed : std::min<int>(h.BlockLastLineOf(k + 1), indexed);
    // An entry below the lines already walked gives an empty block instead of a step back: with
    // first 5 and end 3, last is 4 and first stays 5. Each indexed line is thus looked at once.
    const int last = std::max(end, first - 1);
    const uint8_t* area = bytes.data() + kHeaderSize + kBlockSize * k;
    // One search serves all lines of the block. Without lines there is no index entry to start
    // from, and the loop below does not run.
    const int last_end = first <= last ? LastTerminatorFrom(area, h.LineIndexOf(last)) : -1;
    for (int n = first; n <= last; ++n) {
      const int offset = h.LineIndexOf(n);
      if (offset >= static_cast<int>(kBlockSize)) {
        r.faults.push_back("line " + Str(n) + " starts at offset " + Str(offset) +
                           ", beyond the text block");
      } else if (offset > last_end) {
        r.warnings.push_back("line " + Str(n) + " has no terminator before the end of block " +
                             Str(k + 1));
      }
    }
    first = last + 1;
  }
  CheckSections(h, &r.warnings);
  return r;
}
