// Reading a whole regular file without ever waiting on one that is something else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

/// Reads the regular file `path` whole into *bytes. A FIFO, a device or a directory is refused
/// by its kind without a read, a file over max_size bytes by its size; on failure *error says
/// why, without the path ("cannot be read: ...", "is a directory, not a document image or
/// program file", ...).
bool ReadRegularFile(const std::string& path, size_t max_size, std::vector<uint8_t>* bytes,
                     std::string* error);
