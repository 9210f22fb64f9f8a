// docview: the viewer program. Its slot empty, it shows the image file that its first argument
// names (docview IMAGE [COLOUR]); filled by `docbuild --program`, as in catview and manview, it
// shows its own document and its argument is the colour.
#include <optional>
#include <string>
#include <vector>

#include "document/embedded_image.h"
#include "document/image_file.h"
#include "document/message_text.h"
#include "platform/path_rules.h"
#include "platform/program_arguments.h"
#include "platform/text_output.h"
#include "viewer/start_up.h"
#include "viewer/usage.h"

namespace {

// The name the program was started by, for its messages and its usage.
std::string ProgramName(const std::string& argv0) {
  const std::string name(ProgramNameOf(argv0));
  return name.empty() ? "docview" : Printable(name);
}

// One line on standard error.
void Complain(const std::string& line) { WritePersonText(PersonStream::kError, line + "\n"); }

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> command_line = ProgramArguments(argc, argv);
  const std::string argv0 = command_line.empty() ? "" : command_line[0];
  std::vector<std::string> args(command_line.begin() + (command_line.empty() ? 0 : 1),
                                command_line.end());
  std::span<const uint8_t> image;
  std::string error;
  switch (EmbeddedImage(&image, &error)) {
    case SlotState::kDamaged:
      Complain(ProgramName(argv0) + ": " + error);
      return 2;
    case SlotState::kFilled: {
      // A program with its own document, whatever its name: no IMAGE argument.
      std::string name = ProgramName(argv0);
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
    Complain("usage: docview IMAGE [COLOUR]");
    return 2;
  }
  DocumentFile file;
  const std::string name = Printable(args[0]);
  if (!ReadDocumentFile(args[0], &file, &error)) {
    Complain(name + ": " + error);
    return 2;
  }
  return ViewerMain(file.image, name.c_str(),
                    std::vector<std::string>(args.begin() + 1, args.end()));
}
