// The viewer with its standard output not a terminal (`catview | less`, `catview > file`):
// the whole manuscript as text, and the terminal never touched.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "document/line_decoder.h"
#include "platform/text_conventions.h"

struct ManuscriptText {
  bool allowed = false;  // the document lets its text be sent to a file
  std::string text;      // empty when not allowed
};

/// Whether the document's output permission allows Send to file, as for the T key.
bool ManuscriptSendingAllowed(const Document& doc);

/// What Send to file writes for the whole manuscript into a new file: two empty lines, then
/// lines 1..LineCount but the screen-only ones, each behind the left margin. Only when the
/// document's output permission allows the T key.
ManuscriptText WholeManuscriptText(Document& doc, const TextConventions& text);

/// The same text handed to put piece by piece as it is made (pieces of some tens of KB, so
/// that the whole text is never held), whatever the permission; false once put fails.
bool PutWholeManuscript(Document& doc, const TextConventions& text,
                        const std::function<bool(std::string_view)>& put);
