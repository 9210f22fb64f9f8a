/*
 * Attaches a raw image to a DocImage by copying its header and pointing at its text blocks in
 * place. Only the total size is checked here.
 */
#include "document/doc_image.h"

#include <cstring>

bool BindImage(std::span<const uint8_t> bytes, DocImage* image) {
  int blocks = 0;
  if (bytes.size() == ImageSize(1)) blocks = 1;
  if (bytes.size() == ImageSize(2)) blocks = 2;
  // Returns before *image is touched, so an earlier binding survives a refused image.
  if (blocks == 0) return false;
  std::memcpy(&image->header, bytes.data(), kHeaderSize);
  image->block_count = blocks;
  // Unused entries are set to null, so binding a one-block image over a two-block one leaves no
  // stale pointer.
  for (int k = 0; k < kMaxBlocks; ++k)
    image->blocks[k] = k < blocks ? bytes.data() + kHeaderSize + kBlockSize * k : nullptr;
  return true;
}
