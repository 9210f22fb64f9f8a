// Printing a range of manuscript lines on the first printer port, laser or dot matrix.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "view/viewer.h"

/// The P key: asks the printer kind, the range, the page length, pausing and line drawing,
/// then prints page by page with headers; Esc while printing stops at once. Always ends
/// with the bars redrawn and the printer port closed.
void PrintRange(Viewer& v);

/// The page length typed (its first 8 characters): an optionally signed whole number that
/// fits 16 bits, or nothing.
std::optional<int16_t> ReadPageLength(std::string_view answer);
