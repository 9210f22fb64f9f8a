// The byte layout of a document image: one header, then one to seven text blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

constexpr size_t kHeaderSize = 36960;
constexpr size_t kBlockSize = 64512;  // FC00h: the area of one text block
constexpr int kMaxBlocks = 7;  // BlockLastLine has an entry for each
constexpr int kMaxLines = 16800;  // indexed lines, manuscript and backdrop together
constexpr int kMaxSectionTitles = 56;
constexpr int kMaxSectionStarts = 140;
constexpr int kMaxInfoLines = 10;
constexpr int kMaxHeadings = 3;
constexpr uint8_t kFiller = 0x49;     // unused header bytes
constexpr uint8_t kBlockPad = 0x20;   // unused bytes at the end of a text block
constexpr uint8_t kLineEnd = 0x0D;    // terminator of a stored line

/// A 16-bit unsigned word, least significant byte first.
struct Word {
  uint8_t lo, hi;

  uint16_t get() const { return static_cast<uint16_t>(lo | (hi << 8)); }
  void set(uint16_t v) {
    lo = static_cast<uint8_t>(v & 0xFF);
    hi = static_cast<uint8_t>(v >> 8);
  }
};

/// String[N]: a length byte followed by N character positions.
template <int N>
struct PString {
  uint8_t length;
  char text[N];

  static constexpr int kCapacity = N;
  /// The meaningful characters; a length above N is read as N.
  std::string_view view() const { return {text, length > N ? size_t{N} : size_t{length}}; }
};

#pragma pack(push, 1)
/// The header, field by field at its fixed offset. Tables are 1-based in the image's own
/// terms; the accessors below take those numbers.
struct DocHeader {
  uint8_t BlockCount;        // 0
  uint8_t LeftMargin;        // 1
  uint8_t ColourScheme;      // 2
  uint8_t DocBarAttr;        // 3
  uint8_t DocNormalAttr;     // 4
  uint8_t DocCode6Attr;      // 5
  uint8_t DocCode16Attr;     // 6
  uint8_t DocCode3Attr;      // 7
  uint8_t DocMenuAttr;       // 8
  uint8_t DocMenuBarAttr;    // 9
  PString<30> Title;         // 10
  uint8_t HeadingCount;      // 41
  PString<40> Headings[kMaxHeadings];            // 42
  uint8_t MenuStyle;                             // 165
  uint8_t SectionCount;                          // 166
  PString<40> SectionTitles[kMaxSectionTitles];  // 167
  Word BlockLastLine[kMaxBlocks];                // 2463
  Word LineCount;                                // 2477
  Word LineIndex[kMaxLines];                     // 2479
  uint8_t SectionStartCount;                     // 36079
  Word SectionStart[kMaxSectionStarts];          // 36080
  uint8_t Compressed;                            // 36360
  uint8_t InfoLineCount;                         // 36361
  PString<58> InfoLines[kMaxInfoLines];          // 36362
  uint8_t OutputPermission;                      // 36952
  uint8_t PageBreakChar;                         // 36953
  uint8_t BackdropOn;                            // 36954
  uint8_t BackdropLines;                         // 36955
  uint8_t Reserved[4];                           // 36956

  // 1-based accessors, as the tables are numbered.
  uint16_t LineIndexOf(int n) const { return LineIndex[n - 1].get(); }
  uint16_t SectionStartOf(int i) const { return SectionStart[i - 1].get(); }
  uint16_t BlockLastLineOf(int k) const { return BlockLastLine[k - 1].get(); }
  PString<40>& SectionTitle(int i) { return SectionTitles[i - 1]; }
  const PString<40>& SectionTitle(int i) const { return SectionTitles[i - 1]; }
  const PString<40>& Heading(int k) const { return Headings[k - 1]; }
  const PString<58>& InfoLine(int k) const { return InfoLines[k - 1]; }
};
#pragma pack(pop)

static_assert(sizeof(DocHeader) == kHeaderSize);
static_assert(offsetof(DocHeader, Title) == 10);
static_assert(offsetof(DocHeader, HeadingCount) == 41);
static_assert(offsetof(DocHeader, Headings) == 42);
static_assert(offsetof(DocHeader, MenuStyle) == 165);
static_assert(offsetof(DocHeader, SectionCount) == 166);
static_assert(offsetof(DocHeader, SectionTitles) == 167);
static_assert(offsetof(DocHeader, BlockLastLine) == 2463);
static_assert(offsetof(DocHeader, LineCount) == 2477);
static_assert(offsetof(DocHeader, LineIndex) == 2479);
static_assert(offsetof(DocHeader, SectionStartCount) == 36079);
static_assert(offsetof(DocHeader, SectionStart) == 36080);
static_assert(offsetof(DocHeader, Compressed) == 36360);
static_assert(offsetof(DocHeader, InfoLineCount) == 36361);
static_assert(offsetof(DocHeader, InfoLines) == 36362);
static_assert(offsetof(DocHeader, OutputPermission) == 36952);
static_assert(offsetof(DocHeader, PageBreakChar) == 36953);
static_assert(offsetof(DocHeader, BackdropOn) == 36954);
static_assert(offsetof(DocHeader, BackdropLines) == 36955);

/// Size in bytes of a whole image with the given number of text blocks.
constexpr size_t ImageSize(int blocks) { return kHeaderSize + kBlockSize * blocks; }

/// The number of text blocks of an image of `size` bytes; 0 when no image has that size.
constexpr int BlocksOfImageSize(size_t size) {
  if (size < ImageSize(1) || (size - kHeaderSize) % kBlockSize != 0) return 0;
  const size_t blocks = (size - kHeaderSize) / kBlockSize;
  return blocks <= kMaxBlocks ? static_cast<int>(blocks) : 0;
}

/// The text block (1-based) that holds line n of an image of `blocks` blocks. One or two
/// blocks are told apart by BlockLastLine[1] alone, whatever the other entries say; from three
/// on, the first block whose BlockLastLine is n or more, found by halving, and lines beyond
/// the last entry (the backdrop) in the last block. Always a block of the image.
inline int BlockOfLine(const DocHeader& h, int blocks, int n) {
  if (blocks <= 2) return blocks == 2 && n > h.BlockLastLineOf(1) ? 2 : 1;
  int low = 1, high = blocks;
  while (low < high) {
    const int mid = (low + high) / 2;
    if (n <= h.BlockLastLineOf(mid))
      high = mid;
    else
      low = mid + 1;
  }
  return low;
}
