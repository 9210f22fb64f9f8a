// A manuscript source after parsing: the settings and the body, each with its source line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "document/image_writer.h"

/// One problem in a source, at a 1-based line and character column (0 when unknown).
struct SourceError {
  int line = 0;
  int column = 0;
  std::string message;
};

/// How a body line is written in the source.
enum class BodyForm {
  kText,      // text with inline markup
  kRuns,      // @runs: explicit runs without attributes
  kAttrRuns,  // @attr-runs: explicit runs with attributes
  kPicture,   // a row of a @picture block
  kRaw,       // @raw: the stored bytes in hexadecimal
};

struct BodyLine {
  int line = 0;    // source line
  int column = 1;  // column where `text` starts in the source line
  BodyForm form = BodyForm::kText;
  std::string text;  // the part of the source line that describes the content (UTF-8)
  bool picture_has_attr = false;
  uint8_t picture_attr = 0;
};

/// A section start: the section begins at manuscript line `first_line` (1-based).
struct SectionMark {
  int line = 0;       // source line of @section
  std::string title;  // code page 437
  int first_line = 0;
};

/// Bytes that overwrite the finished image at `offset`.
struct Patch {
  int line = 0;
  size_t offset = 0;
  std::string bytes;
};

struct Manuscript {
  // The header settings; lines and sections stay empty here. Defaults are those of ImageSpec.
  ImageSpec header;
  std::vector<SectionMark> sections;
  std::vector<BodyLine> lines;     // manuscript lines in order
  std::vector<BodyLine> backdrop;  // lines after @backdrop
  std::vector<Patch> patches;
  int last_line = 0;  // number of source lines
};
