/*
 * Looks through the whole file first and converts it to code page 437 only if all of it is UTF-8;
 * a single invalid sequence keeps every byte as it is.
 */
#include "publish/help_text.h"

#include "document/cp437.h"

namespace {

bool IsUtf8(std::string_view s) {
  char32_t c;
  for (size_t pos = 0; pos < s.size();) {
    if (!NextUtf8(s, &pos, &c)) return false;
  }
  return true;
}

}  // namespace

bool HelpTextBytes(std::string_view file, std::string* bytes, std::string* error) {
  if (file.empty()) {
    *error = "the help text is empty";
    return false;
  }
  if (!IsUtf8(file)) {
    bytes->assign(file);
    return true;
  }
  bytes->clear();
  int line = 1;
  char32_t c;
  for (size_t pos = 0; pos < file.size();) {
    // The result needs no test, since IsUtf8 has walked the same bytes.
    NextUtf8(file, &pos, &c);
    if (c == '\n') ++line;
    // Line ends and tabs keep their values instead of being looked up as glyphs.
    const int b = c == '\r' || c == '\n' || c == '\t' ? static_cast<int>(c) : UnicodeToCp437(c);
    if (b < 0) {
      std::string utf8;
      AppendUtf8(c, &utf8);
      *error = "line " + std::to_string(line) + ": the help text's character " + utf8 +
               " has no glyph in code page 437";
      // *bytes keeps the part converted so far.
      return false;
    }
    bytes->push_back(static_cast<char>(b));
  }
  return true;
}
