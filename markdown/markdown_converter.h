// A Markdown document as a manuscript source: settings from its front matter, the body laid
// out for the viewer's page.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "publish/manuscript.h"

struct MarkdownManuscript {
  std::string source;               // the manuscript, in the syntax of any manuscript source
  std::vector<int> markdown_lines;  // the Markdown line of each manuscript line (0: none)
  std::vector<SourceError> warnings;
};

/// Whether a source file is Markdown by its name: it ends in ".md" or ".markdown".
bool IsMarkdownPath(std::string_view path);

/// Converts a Markdown document. An optional front matter between lines "---" at the very top
/// holds manuscript settings; without a title there, the first level-1 heading gives it. The
/// headings of the highest level that occurs at least twice start the sections. Problems name
/// Markdown lines; on failure *errors says why and the result is not to be built.
bool MarkdownToManuscript(std::string_view markdown, MarkdownManuscript* out,
                          std::vector<SourceError>* errors);

/// Makes the line of each error (a manuscript line) the Markdown line it came from.
void ToMarkdownLines(const MarkdownManuscript& manuscript, std::vector<SourceError>* errors);
