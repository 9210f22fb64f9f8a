/*
 * Judges a viewer state read back from a swap image against fixed ranges, against its own other
 * fields and against the state the running viewer knows to be true. Each check reports to one
 * shared Faults object, which keeps the name of the first field that failed. The order matters:
 * the swap fields and the document header are settled first, because the checks of places take
 * their limits from that header. Nothing is repaired or changed; the caller gets a field name or
 * an empty string.
 */
#include "launch/swap_state_check.h"

#include <cstring>
#include <vector>

#include "document/image_check.h"
#include "screen/colour_schemes.h"

namespace {

constexpr size_t kMaxFieldText = 80;  // a line edited on the bottom row, a margin

// Collects the name of the first field that fails its test.
class Faults {
 public:
  void Need(bool ok, const char* field) {
    // An empty first_ means no fault so far, so a field name must never be empty. Later failures
    // are dropped, which lets the checks run on after a bad value without hiding its cause.
    if (!ok && first_.empty()) first_ = field;
  }
  // Both ends are allowed. When low is above high, every value fails.
  void InRange(long value, long low, long high, const char* field) {
    Need(value >= low && value <= high, field);
  }
  const std::string& first() const { return first_; }

 private:
  std::string first_;
};

// The header with the text blocks that stay bound must pass the check every image passes
// before the viewer reads it; a scheme number is used as an index.
void CheckDocument(Faults& f, const Document& doc, const Document& own) {
  // The count is compared before anything is sized or indexed by it; from here on the running
  // viewer's own count is used.
  f.Need(doc.image.block_count == own.image.block_count, "the number of text blocks");
  // Also leaves when CheckSwap has already found a fault, as both share the same Faults.
  if (!f.first().empty()) return;
  const int blocks = own.image.block_count;
  // Rebuilds a whole image from the restored header and the text blocks of the running viewer, so
  // the header is tested against the text it will really be used with.
  std::vector<uint8_t> bytes(ImageSize(blocks));
  std::memcpy(bytes.data(), &doc.image.header, kHeaderSize);
  for (int k = 0; k < blocks; ++k)
    std::memcpy(bytes.data() + kHeaderSize + kBlockSize * k, own.image.blocks[k], kBlockSize);
  f.Need(CheckImage(bytes).ok(), "the document header");
  f.InRange(doc.image.header.ColourScheme, 0, kLastScheme, "ColourScheme");
  f.InRange(doc.decode.block, 1, blocks, "the current text block");
  // The upper end is included: a block may have been consumed to its last byte.
  f.InRange(doc.decode.consumed, 0, static_cast<long>(kBlockSize), "the bytes of a run");
}

void CheckScreen(Faults& f, const Screen& s) {
  const DisplayState& d = s.display;
  f.InRange(d.DisplayKind, 0, 3, "DisplayKind");
  f.InRange(d.ScreenRows, 1, kMaxScreenRows, "ScreenRows");
  f.Need(d.ScreenSegment == kMonoSegment || d.ScreenSegment == kColourSegment, "ScreenSegment");
  // If ScreenRows was out of range, the limits below are meaningless, but its name is already
  // recorded and stays the answer.
  const int rows = d.ScreenRows;
  f.InRange(s.popups.count, 0, kMaxPopUps, "the number of pop-ups");
  // Runs over the fixed number of entries, not over the restored count, so a count of 200 is
  // reported without reading past the array.
  for (int n = 0; n < kMaxPopUps; ++n) {
    const SavedArea& a = s.popups.entries[n];
    if (n >= s.popups.count) {
      f.Need(a.cells.empty(), "a closed pop-up's cells");
      continue;
    }
    f.InRange(a.x1, 1, kScreenColumns, "a pop-up's left column");
    f.InRange(a.x2, a.x1, kScreenColumns, "a pop-up's right column");
    f.InRange(a.y1, 1, rows, "a pop-up's top row");
    f.InRange(a.y2, a.y1, rows, "a pop-up's bottom row");
    // Both corners belong to the area: columns 10 to 19 and rows 5 to 7 need 10 * 3 = 30 cells.
    // With reversed corners the product means nothing, but the range checks above have then
    // already failed.
    const size_t cells =
        static_cast<size_t>(a.x2 - a.x1 + 1) * static_cast<size_t>(a.y2 - a.y1 + 1);
    f.Need(a.cells.size() == cells, "a pop-up's cells");
    f.InRange(a.cursor_col, 1, kScreenColumns, "a pop-up's cursor column");
    f.InRange(a.cursor_row, 1, rows, "a pop-up's cursor row");
  }
  const ConsoleWindow& w = s.window;
  f.InRange(w.left, 1, kScreenColumns, "the window's left column");
  f.InRange(w.right, w.left, kScreenColumns, "the window's right column");
  f.InRange(w.top, 1, rows, "the window's top row");
  f.InRange(w.bottom, w.top, rows, "the window's bottom row");
}

// Line numbers against the document, columns against the widest line.
void CheckPlaces(Faults& f, const Viewer& v) {
  const DocHeader& h = v.doc.image.header;
  // Usable as a limit only because SwapStateFault returns early when CheckDocument rejects this
  // header.
  const int lines = h.LineCount.get();
  f.Need(v.page.LineCount == lines, "the page's line count");
  const ViewState& w = v.view;
  // Lines count from 1 here, while the bookmark and block fields below may also hold 0, which is
  // no line.
  f.InRange(w.FirstLine, 1, lines, "FirstLine");
  f.InRange(w.ColOffset, 0, kMaxColOffset, "ColOffset");
  f.InRange(w.BookmarkLine, 0, lines, "BookmarkLine");
  f.InRange(w.BookmarkColOffset, 0, kMaxColOffset, "BookmarkColOffset");
  f.InRange(w.CurrentSection, 0, h.SectionStartCount, "CurrentSection");
  f.InRange(w.BlockAnchor, 0, lines, "BlockAnchor");
  f.InRange(w.BlockFirst, 0, lines, "BlockFirst");
  // While marking, the block may not end before it starts: BlockFirst 12 with BlockLast 5 is a
  // fault. When not marking, the same pair passes.
  f.InRange(w.BlockLast, w.Marking ? w.BlockFirst : 0, lines, "BlockLast");
  const SearchState& s = v.search;
  // Search lines may stand one place outside the text at either end: for 40 lines, 0 to 41.
  f.InRange(s.SearchFirst, 0, lines + 1, "SearchFirst");
  f.InRange(s.SearchLast, 0, lines + 1, "SearchLast");
  f.InRange(s.ResumeLine, 0, lines + 1, "ResumeLine");
  f.InRange(v.output.OutFirst, 0, lines, "OutFirst");
  f.InRange(v.output.OutLast, 0, lines, "OutLast");
  f.InRange(v.menu.MenuItem, 0, kMaxSectionStarts, "MenuItem");
}

void CheckTexts(Faults& f, const Viewer& v) {
  f.Need(v.page.MarginText.size() <= kMaxFieldText, "MarginText");
  f.InRange(v.page.TitleWidth, 0, PString<40>::kCapacity, "TitleWidth");
  f.Need(v.search.SearchText.size() <= kMaxFieldText, "SearchText");
  f.Need(v.search.UpperSearchText.size() <= kMaxFieldText, "UpperSearchText");
  f.Need(v.exit_code == -1, "the exit status");  // a program is only run by a viewer going on
}

// The swap file is the viewer's own: its name and handle are known, never learnt from the file.
void CheckSwap(Faults& f, const Viewer& v, const Viewer& own) {
  const SwapState& s = v.swap;
  const SwapState& o = own.swap;
  // ReleaseSwap closes the file by this handle and deletes it by this name, so a changed value
  // would make it act on some other file.
  f.Need(s.SwapFileName == o.SwapFileName, "the swap file's name");
  f.Need(s.SwapFileHandle == o.SwapFileHandle, "the swap file's handle");
  // These flags decide which store ReleaseSwap gives back; a wrong one would leave the real store
  // reserved.
  f.Need(s.InSwapFile == o.InSwapFile && s.InExpandedMemory == o.InExpandedMemory,
         "where the image is kept");
  f.Need(s.EmsHandle == o.EmsHandle && s.PageFrameSegment == o.PageFrameSegment,
         "the expanded memory handle");
  f.Need(s.ImageSize == o.ImageSize, "the image size");
  f.Need(v.launch.SwapFilePath == own.launch.SwapFilePath &&
             v.launch.SwapBaseName == own.launch.SwapBaseName,
         "the swap file's path");
}

}  // namespace

// The swap fields come first, so a fault there is the one reported even when the header is bad
// too.
std::string SwapStateFault(const Viewer& restored, const Viewer& own) {
  Faults f;
  CheckSwap(f, restored, own);
  CheckDocument(f, restored.doc, own.doc);
  if (!f.first().empty()) return f.first();  // the places below need the header
  CheckScreen(f, restored.screen);
  CheckPlaces(f, restored);
  CheckTexts(f, restored);
  return f.first();
}
