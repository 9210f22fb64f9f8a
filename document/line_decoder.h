// Turning stored lines into text: block selection, line kinds, runs and plain text.
#pragma once

#include <cstdint>

#include "document/doc_image.h"
#include "document/line_text.h"

// In-text attribute codes: they switch the attribute of the text that follows.
constexpr uint8_t kCode6 = 6, kCode5 = 5, kCode16 = 16, kCode17 = 17, kCode3 = 3, kCode4 = 4;
constexpr uint8_t kTab = 9;
constexpr uint8_t kFormFeed = 12;
constexpr uint8_t kRunWithAttrsMark = 27;  // first byte of a run-length line with attributes
constexpr uint8_t kRunPlainMark = 0;       // first byte of a run-length line without them
constexpr uint8_t kLiteralMark = 1;        // first byte of a literal line in a compressed image

inline bool IsAttributeCode(uint8_t c) {
  return c == 3 || c == 4 || c == 5 || c == 6 || c == 16 || c == 17;
}

/// The kind of the last line classified, as three flags.
struct LineKindFlags {
  bool RunLineWithAttrs = false;
  bool RunLinePlain = false;
  bool RunLine = false;  // either of the two
};

/// Decoding state kept between calls; a single line is decoded at a time.
struct DecodeState {
  int block = 1;  // current text block, 1 to the image's count
  LineKindFlags LineKind;
  bool Literal = false;
  uint8_t RunAttr = 0;
  uint8_t RunChar = ' ';
  uint8_t RunCount = 0;
  int consumed = 0;  // stored bytes taken by the last ReadRun
};

/// The bound image together with its decoding state.
struct Document {
  DocImage image;
  DecodeState decode;

  const DocHeader& header() const { return image.header; }
  uint8_t Byte(int p) const { return image.ByteAt(decode.block, p); }
};

/// Binds the image and makes block 1 current.
bool BindDocument(std::span<const uint8_t> bytes, Document* doc);

/// Makes the block that holds line n current and returns n.
uint16_t SelectBlock(Document& doc, uint16_t n);

/// Sets LineKind from the stored byte at position p of the current block.
void ClassifyLine(Document& doc, int p);

/// Reads one run at p and moves p past it; a plain run-length line takes normal_attr.
void ReadRun(Document& doc, int& p, uint8_t normal_attr);

/// The plain text of line n; attribute codes stay only with keepCodes. Empty beyond LineCount.
LineText GetLineText(Document& doc, uint16_t n, bool keepCodes);
