// Laying out a Markdown tree as manuscript body lines for a page of a given width.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "markdown/markdown_tree.h"
#include "publish/manuscript.h"

/// A line of manuscript source (a body line in its markup, or a directive) and the Markdown
/// line it comes from.
struct ManuscriptLine {
  std::string text;
  int source_line = 0;
};

struct LayoutOptions {
  int width = 80;                                // columns of the page for the text
  bool compressed = true;                        // whether the document is stored compressed
  int section_level = 0;                         // headings of this level start sections; 0: none
  std::u32string intro_title = U"Introduction";  // the section of the text before the first
};

struct LayoutResult {
  std::vector<ManuscriptLine> lines;
  std::vector<SourceError> warnings;
  std::vector<SourceError> errors;
  std::array<bool, 256> used_bytes{};  // the code page 437 bytes the body lines show
};

/// The level of the headings that become sections: the highest level that the document's
/// top-level headings have at least twice; 0 when none has.
int SectionLevel(const MdBlock& root);

/// Lays out the document: paragraphs reflowed, headings highlighted and underlined, lists,
/// quotes, code, tables and rules drawn with the characters of code page 437, and the
/// `@section` directives and link references of each section.
void LayOutMarkdown(const MdDocument& doc, const LayoutOptions& options, LayoutResult* result);
