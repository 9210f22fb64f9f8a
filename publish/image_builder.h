// Building a document image from a manuscript source.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "document/doc_header.h"
#include "publish/manuscript.h"

struct BuildStats {
  int manuscript_lines = 0;
  int backdrop_lines = 0;
  int blocks = 0;
  size_t stored_bytes[kMaxBlocks] = {};  // line terminators included
  size_t decoded_bytes = 0;                  // decoded characters, one line end per line
};

struct BuildResult {
  std::vector<uint8_t> image;
  BuildStats stats;
  std::vector<SourceError> warnings;  // faults that do not stop the build, by source line
};

/// Builds the image of a source. On failure *errors names every problem found, each at its
/// source line where it has one; the result then holds no image.
bool BuildImage(std::string_view source, BuildResult* result, std::vector<SourceError>* errors);

/// The same from a parsed manuscript.
bool BuildManuscript(const Manuscript& manuscript, BuildResult* result,
                     std::vector<SourceError>* errors);
