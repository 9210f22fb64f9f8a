// Upper-casing of typed text for comparison and display.
#pragma once

#include <string>
#include <string_view>

/// A copy of text with "a".."z" turned into "A".."Z"; every other byte stays as it is.
std::string UpperCased(std::string_view text);

/// The upper-cased byte: "a".."z" become "A".."Z", every other byte stays.
constexpr char UpperCasedChar(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
