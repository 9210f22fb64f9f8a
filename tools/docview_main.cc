// docview IMAGE [ARG]: any document image in the viewer; ARG is the viewer's own argument.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "viewer/viewer.h"

namespace {

bool ReadImage(const char* path, std::vector<uint8_t>* bytes, std::string* error) {
  std::FILE* f = std::fopen(path, "rb");
  if (f == nullptr) {
    *error = std::strerror(errno);
    return false;
  }
  constexpr size_t kEnough = 1u << 20;  // far larger than any image: no need to read on
  // Sized once where the file tells its size (a pipe does not), so that no byte is copied
  // into a grown buffer.
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(path, ec);
  if (!ec && size > 0) bytes->reserve(std::min(static_cast<size_t>(size), kEnough) + 1);
  uint8_t buffer[1 << 16];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
    bytes->insert(bytes->end(), buffer, buffer + n);
    if (bytes->size() > kEnough) break;
  }
  const bool failed = std::ferror(f);
  std::fclose(f);
  if (failed) *error = "read error";
  return !failed;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || std::string(argv[1]) == "--help") {
    std::fprintf(argc < 2 ? stderr : stdout, "usage: docview IMAGE [COLOUR]\n");
    return argc < 2 ? 2 : 0;
  }
  std::vector<uint8_t> image;
  std::string error;
  if (!ReadImage(argv[1], &image, &error)) {
    std::fprintf(stderr, "%s: cannot be read: %s\n", argv[1], error.c_str());
    return 2;
  }
  return ViewerMain(image, argv[1], std::vector<std::string>(argv + 2, argv + argc));
}
