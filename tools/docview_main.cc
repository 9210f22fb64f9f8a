// docview IMAGE [ARG]: any document image in the viewer; ARG is the viewer's own argument.
#include <cerrno>
#include <cstdio>
#include <cstring>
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
  uint8_t buffer[1 << 16];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
    bytes->insert(bytes->end(), buffer, buffer + n);
    if (bytes->size() > (1u << 20)) break;  // far larger than any image: no need to read on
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
