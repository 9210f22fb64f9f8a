/*
 * Copies an image's header and points at its text blocks in place.
 */
#include "document/doc_image.h"

#include <cstring>

bool BindImage(std::span<const uint8_t> bytes, DocImage* image) {
  const int blocks = BlocksOfImageSize(bytes.size());
  if (blocks == 0) return false;
  std::memcpy(&image->header, bytes.data(), kHeaderSize);
  image->block_count = blocks;
  // Entries past the last block become null; k = 1 starts at byte 101472.
  for (int k = 0; k < kMaxBlocks; ++k)
    image->blocks[k] = k < blocks ? bytes.data() + kHeaderSize + kBlockSize * k : nullptr;
  return true;
}
