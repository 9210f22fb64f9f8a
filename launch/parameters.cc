/*
 * Alternates between skipping spaces and copying the word up to the next one.
 */
#include "launch/parameters.h"

std::vector<std::string> SplitParameters(std::string_view parameters) {
  std::vector<std::string> args;
  size_t at = 0;
  while ((at = parameters.find_first_not_of(' ', at)) != std::string_view::npos) {
    const size_t end = parameters.find(' ', at);
    // For a last word end is npos, and substr clamps the huge count.
    args.emplace_back(parameters.substr(at, end - at));
    if (end == std::string_view::npos) break;
    at = end;
  }
  return args;
}
