// Reading a whole regular file without ever waiting on one that is something else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// What a file read whole is meant to be, for the messages that refuse it.
struct FileExpected {
  std::string_view kind = "a document image or program file";         // "is a FIFO, not KIND"
  std::string_view largest = "any document image or viewer program";  // "larger than LARGEST"
};

/// Reads the regular file `path` whole into *bytes. A FIFO, a device or a directory is refused
/// by its kind without a read (or a wait), a file over max_size bytes by its size; on failure
/// *error says why, without the path ("cannot be read: ...", "is a directory, not a document
/// image or program file", ...).
bool ReadRegularFile(const std::string& path, size_t max_size, std::vector<uint8_t>* bytes,
                     std::string* error, const FileExpected& expected = {});
