// docview IMAGE [ARG]: any document image in the viewer; ARG is the viewer's own argument.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "viewer/start_up.h"
#include "viewer/usage.h"

namespace {

constexpr size_t kEnough = 1u << 20;  // far larger than any image: no need to read on

// The bytes of a file (at most kEnough + 1), read straight into a buffer of the file's size;
// a pipe's buffer grows as the bytes come.
struct FileBytes {
  std::unique_ptr<uint8_t[]> data;
  size_t size = 0;
};

bool ReadImage(const char* path, FileBytes* bytes, std::string* error) {
  std::FILE* f = std::fopen(path, "rb");
  if (f == nullptr) {
    *error = std::strerror(errno);
    return false;
  }
  std::error_code ec;
  const uintmax_t file_size = std::filesystem::file_size(path, ec);
  size_t capacity = !ec && file_size > 0 ? std::min(static_cast<size_t>(file_size), kEnough) + 1
                                         : size_t{1} << 16;
  bytes->data = std::make_unique_for_overwrite<uint8_t[]>(capacity);
  for (;;) {
    if (bytes->size == capacity) {
      if (capacity > kEnough) break;
      const size_t larger = std::min(capacity * 2, kEnough + 1);
      auto grown = std::make_unique_for_overwrite<uint8_t[]>(larger);
      std::memcpy(grown.get(), bytes->data.get(), bytes->size);
      bytes->data = std::move(grown);
      capacity = larger;
    }
    const size_t n = std::fread(bytes->data.get() + bytes->size, 1, capacity - bytes->size, f);
    if (n == 0) break;
    bytes->size += n;
  }
  const bool failed = std::ferror(f);
  std::fclose(f);
  if (failed) *error = "read error";
  return !failed;
}

}  // namespace

int main(int argc, char** argv) {
  if (std::optional<std::string> usage =
          UsageRequested("docview", std::vector<std::string>(argv + 1, argv + argc))) {
    return PrintUsage(*usage);
  }
  if (argc < 2) {
    std::fprintf(stderr, "usage: docview IMAGE [COLOUR]\n");
    return 2;
  }
  FileBytes image;
  std::string error;
  if (!ReadImage(argv[1], &image, &error)) {
    std::fprintf(stderr, "%s: cannot be read: %s\n", argv[1], error.c_str());
    return 2;
  }
  return ViewerMain({image.data.get(), image.size}, argv[1],
                    std::vector<std::string>(argv + 2, argv + argc));
}
