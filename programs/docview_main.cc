// docview: the viewer program. Its slot empty, it shows the image file that its first argument
// names (docview IMAGE [COLOUR]); filled by `docbuild --program`, as in catview and manview, it
// shows its own document and its argument is the colour.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "document/embedded_image.h"
#include "document/image_file.h"
#include "document/message_text.h"
#include "platform/path_rules.h"
#include "viewer/start_up.h"
#include "viewer/usage.h"

namespace {

// The name the program was started by, for its messages and its usage.
std::string ProgramName(const char* argv0) {
  const std::string name(ProgramNameOf(argv0 != nullptr ? argv0 : ""));
  return name.empty() ? "docview" : Printable(name);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::span<const uint8_t> image;
  std::string error;
  switch (EmbeddedImage(&image, &error)) {
    case SlotState::kDamaged:
      std::fprintf(stderr, "%s: %s\n", ProgramName(argv[0]).c_str(), error.c_str());
      return 2;
    case SlotState::kFilled: {
      // A program with its own document, whatever its name: no IMAGE argument.
      std::string name = ProgramName(argv[0]);
      if (std::optional<std::string> usage = UsageRequested(name == "docview" ? "" : name, args)) {
        return PrintUsage(*usage);
      }
      return ViewerMain(image, name.c_str(), std::move(args));
    }
    case SlotState::kEmpty:
      break;
  }
  if (std::optional<std::string> usage = UsageRequested("docview", args)) {
    return PrintUsage(*usage);
  }
  if (args.empty()) {
    std::fprintf(stderr, "usage: docview IMAGE [COLOUR]\n");
    return 2;
  }
  DocumentFile file;
  const std::string name = Printable(args[0]);
  if (!ReadDocumentFile(args[0], &file, &error)) {
    std::fprintf(stderr, "%s: %s\n", name.c_str(), error.c_str());
    return 2;
  }
  return ViewerMain(file.image, name.c_str(),
                    std::vector<std::string>(args.begin() + 1, args.end()));
}
