// Reading a document image from a file: an image file, or a viewer program that carries one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

/// The largest file looked at: far more than any viewer program. Larger files are refused
/// before a byte is read.
constexpr size_t kMaxDocumentFile = size_t{64} << 20;

struct DocumentFile {
  std::vector<uint8_t> bytes;      // the whole file
  std::span<const uint8_t> image;  // the document image within it
  bool program = false;            // the file is a viewer program with the image in its slot
};

/// Reads `path`, which must be a regular file. Never waits: a FIFO, a device or a directory is
/// refused by its kind without reading, a file over kMaxDocumentFile by its size. A viewer
/// program gives the image of its slot; any other file is taken as an image (CheckImage then
/// tells whether it is one), except text, which is refused as a manuscript that needs building.
/// On failure *error says why, without the path.
bool ReadDocumentFile(const std::string& path, DocumentFile* file, std::string* error);

/// Whether `bytes` look like a manuscript source rather than an image: text without control
/// bytes other than tab, line ends and form feed.
bool LooksLikeText(std::span<const uint8_t> bytes);
