/*
 * Runs UpperCasedChar over a copy byte by byte, leaving its length unchanged.
 */
#include "input/upper_cased.h"

std::string UpperCased(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = UpperCasedChar(c);
  return result;
}
