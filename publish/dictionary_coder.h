// Dictionary coding of text: the parse into codes and characters with the fewest bytes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

/// Stores `text` with the fewest bytes, replacing substrings by dictionary codes. A code only
/// covers characters whose `codable` flag is set; the others are stored as they are. Of parses
/// of equal length the one that takes a character rather than a code, and a longer code rather
/// than a shorter one, at the earliest position where they differ is chosen, so that the
/// result depends on nothing but the input.
std::string ShortestCoding(std::string_view text, const std::vector<bool>& codable);

/// The same with every character codable.
std::string ShortestCoding(std::string_view text);
