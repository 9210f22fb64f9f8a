// Case-blind matching of a search text in a line, for the letters a..z only.
#pragma once

#include <string_view>

/// The 1-based position of the first occurrence of upper_needle (already upper-cased) in
/// haystack, comparing with haystack's a..z upper-cased; 0 when there is none or the needle
/// is empty.
int FindUpperCased(std::string_view haystack, std::string_view upper_needle);
