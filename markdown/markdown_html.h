// Raw HTML in Markdown split into its text, tags and comments, for a reader that keeps the
// text and simplifies the tags.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct HtmlPiece {
  enum Kind { kText, kTag, kComment };
  Kind kind = kText;
  size_t offset = 0;      // where the piece starts in the input
  std::string_view text;  // text: as written, entities unresolved
  std::string name;       // tag: its name in lower case
  bool closing = false;   // tag: "</name>"
  std::string href, alt;  // tag: the attributes whose text is shown
};

/// The pieces of an HTML fragment in order. A '<' that starts no tag is text; a tag or comment
/// left open runs to the end.
std::vector<HtmlPiece> SplitHtml(std::string_view html);
