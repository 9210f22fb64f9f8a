// Reading a manuscript source: the settings block, then the body with its directives.
#pragma once

#include <string_view>
#include <vector>

#include "publish/line_markup.h"
#include "publish/manuscript.h"

/// Parses a whole source. Header texts are converted to code page 437 and checked against
/// the limits of the header; body lines are kept as written, to be encoded later. Every
/// problem found is added to *errors; the result is usable only when none was.
bool ParseSource(std::string_view source, Manuscript* manuscript, std::vector<SourceError>* errors);

/// Converts header text (UTF-8) to code page 437; the error column counts from 1.
bool HeaderTextToCp437(std::string_view text, std::string* bytes, LineError* error);
