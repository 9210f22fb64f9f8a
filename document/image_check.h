// Validation of a document image before anything reads it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct ImageReport {
  int blocks = 0;                     // 1 to kMaxBlocks when the size is right, else 0
  std::vector<std::string> faults;    // would make the viewer read outside the image
  std::vector<std::string> warnings;  // not well formed, but the viewer copes

  bool ok() const { return faults.empty(); }
};

/// Checks the layout rules of an image; every fault and warning is one line of text.
ImageReport CheckImage(std::span<const uint8_t> bytes);
