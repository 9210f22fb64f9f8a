// Laying out a document image from its header settings and stored lines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "document/doc_header.h"

struct SectionEntry {
  std::string title;  // code page 437 bytes
  uint16_t start;     // first line of the section
};

/// ImageSpec::blocks for as few text blocks as the lines need.
constexpr int kAutoBlocks = 0;

/// Everything an image holds, before layout. Text fields are code page 437 bytes; lines are
/// stored bytes without their terminator.
struct ImageSpec {
  int blocks = 1;  // 1 to kMaxBlocks or kAutoBlocks; lines that fill a block go on to the next
  uint8_t LeftMargin = 0;
  uint8_t ColourScheme = 0;
  uint8_t DocBarAttr = 0x70, DocNormalAttr = 0x07, DocCode6Attr = 0x0E, DocCode16Attr = 0x0A,
          DocCode3Attr = 0x0F, DocMenuAttr = 0x1F, DocMenuBarAttr = 0x70;
  std::string Title;
  std::vector<std::string> Headings;
  uint8_t MenuStyle = 1;
  std::vector<SectionEntry> sections;
  uint8_t Compressed = 1;
  std::vector<std::string> InfoLines;
  uint8_t OutputPermission = 3;
  uint8_t PageBreakChar = '~';
  uint8_t BackdropOn = 0;
  std::vector<std::string> lines;
  std::vector<std::string> backdrop;  // stored after the manuscript lines, in the last block
};

struct ImageLayout {
  std::vector<uint8_t> bytes;
  int blocks = 0;  // text blocks of the image
  int block_last_line[kMaxBlocks] = {};
  size_t stored_bytes[kMaxBlocks] = {};  // terminators included
};

/// Lays the image out; with kAutoBlocks in as few blocks as hold the lines. A layout_plan that
/// breaks a limit of the layout gives false and one line in *error; the image is never cut short.
bool WriteImage(const ImageSpec& layout_plan, ImageLayout* layout, std::string* error);
