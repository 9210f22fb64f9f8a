// The generated documents of the viewer benchmarks: English-like prose of a given number of
// lines (16,800 short ones, or 4,000 full ones) that fits the two text blocks of an image once
// dictionary-coded, as a manuscript source for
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

/// The same text on every call (a fixed seed): `line_count` lines whose paragraph lines are
/// filled up to `line_budget` stored bytes each and at most 76 characters. The default is the
/// image's most lines; 4,000 lines of full lines (a budget of 30) are about as much text as
/// two text blocks hold.
GeneratedText MakeGeneratedText(int line_count = 16800, int line_budget = 9);

/// Stored bytes of the fewest-bytes dictionary coding of plain text (no terminator), the
/// measure the generator fills its lines by.
int CodedSize(const std::string& text);
