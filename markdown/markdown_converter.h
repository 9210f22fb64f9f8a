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

struct MarkdownOptions {
  std::string name;  // the file's name, whose stem is the title of last resort
  int blocks = 0;    // the text blocks of the image; 0: as the front matter says, else the
                     // fewest that hold the text
};

/// Whether a source file is Markdown by its name: it ends in ".md" or ".markdown".
bool IsMarkdownPath(std::string_view path);

/// Converts a Markdown document. An optional front matter between lines "---" at the very top
/// holds manuscript settings; without a title there, the first level-1 heading, an HTML
/// heading of level 1, the first heading or the file's name gives it. The headings of the
/// highest level that occurs at least twice start the sections, the text before them a
/// section of its own. Whatever the layout changes to fit the image is a warning; problems
/// name Markdown lines; on failure *errors says why and the result is not to be built.
bool MarkdownToManuscript(std::string_view markdown, MarkdownManuscript* out,
                          std::vector<SourceError>* errors, const MarkdownOptions& options = {});

/// Makes the line of each error (a manuscript line) the Markdown line it came from; an error
/// of a limit says that the document is to be split.
void ToMarkdownLines(const MarkdownManuscript& manuscript, std::vector<SourceError>* errors);
