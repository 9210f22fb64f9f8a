// The generated document of the viewer benchmarks: English-like prose of exactly 16,800 lines
// that fits the two text blocks of an image once dictionary-coded, as a manuscript source for
// the image and as the plain lines the viewer decodes from it (the text file for less).
#pragma once

#include <string>
#include <vector>

struct GeneratedText {
  std::string source;               // manuscript: settings, "---", one body line per line
  std::vector<std::string> lines;   // the decoded text of every line, attribute codes left out
  std::string hit_word;             // occurs once, on hit_line
  int hit_line = 0;                 // 1-based, near the end
  std::string miss_word;            // occurs nowhere
};

/// The same text on every call (a fixed seed).
GeneratedText MakeGeneratedText();

/// Stored bytes of the fewest-bytes dictionary coding of plain text (no terminator), the
/// measure the generator fills its lines by.
int CodedSize(const std::string& text);
