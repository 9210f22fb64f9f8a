/*
 * Walks the codes in ascending order and writes each expansion as UTF-8, converted from code page
 * 437.
 */
#include "publish/dictionary_listing.h"

#include "document/cp437.h"
#include "document/dictionary.h"

std::string DictionaryListing() {
  std::string out;
  for (int code = kFirstDictionaryCode; code <= kLastDictionaryCode; ++code) {
    out += std::to_string(code);
    out += '\t';
    out += Cp437ToUtf8(Expansion(static_cast<uint8_t>(code)));
    out += '\n';
  }
  return out;
}
