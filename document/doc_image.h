// A bound document image: the viewer's own copy of the header and the text blocks in place.
#pragma once

#include <cstdint>
#include <span>

#include "document/doc_header.h"

struct DocImage {
  DocHeader header;  // writable copy: scheme, menu style and section titles change in memory
  const uint8_t* blocks[kMaxBlocks] = {};
  int block_count = 0;

  /// The stored byte at offset p of text block k (1-based); a terminator past the block's end,
  /// so that no decoding can leave the block whatever the bytes say.
  uint8_t ByteAt(int k, int p) const {
    return p >= 0 && static_cast<size_t>(p) < kBlockSize ? blocks[k - 1][p] : kLineEnd;
  }
};

/// Binds an image of ImageSize(1) to ImageSize(kMaxBlocks) bytes, which must outlive the binding.
/// Returns false (and binds nothing) for any other size; CheckImage tells why an image is unfit.
bool BindImage(std::span<const uint8_t> bytes, DocImage* image);
