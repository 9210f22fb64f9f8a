// docview: the viewer program. Its slot empty, it shows the image file that its first argument
// names (docview IMAGE [COLOUR]); filled by `docbuild --program`, as in catview and manview, it
// shows its own document and its argument is the colour.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "document/embedded_image.h"
#include "document/image_file.h"
#include "document/message_text.h"
#include "viewer/start_up.h"

namespace {

// The name the program was started by, for its messages.
std::string ProgramName(const char* argv0) {
  const char* slash = argv0 != nullptr ? std::strrchr(argv0, '/') : nullptr;
  const std::string name = slash != nullptr ? slash + 1 : argv0 != nullptr ? argv0 : "";
  return name.empty() ? "docview" : Printable(name);
}

}  // namespace

int main(int argc, char** argv) {
  std::span<const uint8_t> image;
  std::string error;
  switch (EmbeddedImage(&image, &error)) {
    case SlotState::kDamaged:
      std::fprintf(stderr, "%s: %s\n", ProgramName(argv[0]).c_str(), error.c_str());
      return 2;
    case SlotState::kFilled:
      return ViewerMain(image, ProgramName(argv[0]).c_str(),
                        std::vector<std::string>(argv + 1, argv + argc));
    case SlotState::kEmpty:
      break;
  }
  if (argc < 2 || std::string(argv[1]) == "--help") {
    std::FILE* out = argc < 2 ? stderr : stdout;
    std::fprintf(out, "usage: docview IMAGE [COLOUR]\n");
    if (out == stdout && (std::fflush(stdout) != 0 || std::ferror(stdout) ||
                          (std::fclose(stdout) != 0 && errno != EBADF))) {
      std::fprintf(stderr, "docview: cannot write the standard output: %s\n", std::strerror(errno));
      return 2;
    }
    return argc < 2 ? 2 : 0;
  }
  DocumentFile file;
  const std::string name = Printable(argv[1]);
  if (!ReadDocumentFile(argv[1], &file, &error)) {
    std::fprintf(stderr, "%s: %s\n", name.c_str(), error.c_str());
    return 2;
  }
  return ViewerMain(file.image, name.c_str(), std::vector<std::string>(argv + 2, argv + argc));
}
