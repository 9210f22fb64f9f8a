// The viewer with its standard output not a terminal (`catview | less`, `catview > file`):
// the whole manuscript as text, and the terminal never touched.
#pragma once

#include <cstdint>
#include <string>

#include "document/line_decoder.h"
#include "platform/text_conventions.h"

struct ManuscriptText {
  bool allowed = false;  // the document lets its text be sent to a file
  std::string text;      // empty when not allowed
};

/// What Send to file writes for the whole manuscript into a new file: two empty lines, then
/// lines 1..LineCount but the screen-only ones, each behind the left margin. Only when the
/// document's output permission allows the T key.
ManuscriptText WholeManuscriptText(Document& doc, const TextConventions& text);
