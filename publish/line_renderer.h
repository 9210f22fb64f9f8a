// From stored line bytes back to a body line of the source.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "document/doc_header.h"
#include "publish/line_encoder.h"

/// The stored bytes of line n of an image with `blocks` text blocks and header h: from its
/// index entry to the first line end of its block, or to the block's end when there is none.
std::string_view StoredLine(std::span<const uint8_t> image, const DocHeader& h, int blocks, int n);

/// The source line that stores exactly `stored`: text with markup, or @runs / @attr-runs,
/// when encoding that gives the same bytes back; otherwise @raw with the bytes in hexadecimal.
std::string RenderStoredLine(std::string_view stored, const LineContext& context);

/// A run-length line written as a row of a @picture block.
struct PictureForm {
  std::string row;
  bool has_attr = false;
  uint8_t attr = 0;
};

/// Whether `stored` is a run-length line that a @picture row reproduces; sets *form if so.
bool PictureRow(std::string_view stored, const LineContext& context, PictureForm* form);

/// `bytes` as "@raw" followed by hexadecimal pairs.
std::string RawLine(std::string_view bytes);
