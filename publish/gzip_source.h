// Sources kept compressed with gzip (README.md.gz, NEWS.gz), read as they are.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

/// The most bytes a compressed source may unpack to: far beyond any manuscript an image holds.
constexpr size_t kMaxUnpackedSource = size_t{64} << 20;

/// Whether the bytes open as a gzip file does.
inline bool IsGzip(std::string_view bytes) {
  return bytes.size() >= 2 && bytes[0] == '\x1f' && bytes[1] == '\x8b';
}

/// The name without a final ".gz": what names the kind of source inside.
inline std::string_view WithoutGzipSuffix(std::string_view path) {
  return path.ends_with(".gz") ? path.substr(0, path.size() - 3) : path;
}

/// The text of a gzip file (of one member or several, one after the other). False with *error
/// for a damaged or cut-off file, one that unpacks to more than kMaxUnpackedSource bytes, or
/// where docbuild was built without zlib.
bool Gunzip(std::string_view packed, std::string* text, std::string* error);
