// docbuild for Windows is cross-built without zlib, which Debian ships for the host only: a
// gzip-compressed source is recognised, and refused with a message that says what to do.
#include "publish/gzip_source.h"

bool Gunzip(std::string_view, std::string* text, std::string* error) {
  text->clear();
  *error =
      "this docbuild reads no compressed source (it was built without zlib); unpack it "
      "first (gunzip -k)";
  return false;
}
