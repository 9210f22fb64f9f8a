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
#include "viewer/program_options.h"
#include "viewer/start_up.h"
#include "viewer/usage.h"

namespace {

// The name the program was started by, for its messages and its usage.
std::string ProgramName(const char* argv0) {
  const std::string name(ProgramNameOf(argv0 != nullptr ? argv0 : ""));
  return name.empty() ? "docview" : Printable(name);
}

// --version and unknown options, before anything else: the answer's exit status, or -1.
int AnswerOptionsFirst(const std::string& name, bool own_document,
                       const std::vector<std::string>& args) {
  const std::optional<OptionAnswer> answer = AnswerOptions(name, own_document, args);
  if (!answer) return -1;
  if (answer->exit_code == 0) return PrintUsage(answer->text);
  std::fputs(answer->text.c_str(), stderr);
  return answer->exit_code;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  const std::string name = ProgramName(argv[0]);
  std::span<const uint8_t> image;
  std::string error;
  switch (EmbeddedImage(&image, &error)) {
    case SlotState::kDamaged:
      std::fprintf(stderr, "%s: %s\n", name.c_str(), error.c_str());
      return 2;
    case SlotState::kFilled: {
      // A program with its own document, whatever its name: no IMAGE argument.
      if (std::optional<std::string> usage = UsageRequested(name == "docview" ? "" : name, args)) {
        return PrintUsage(*usage);
      }
      if (const int answered = AnswerOptionsFirst(name, true, args); answered >= 0) return answered;
      return ViewerMain(image, name, "", std::move(args));
    }
    case SlotState::kEmpty:
      break;
  }
  if (std::optional<std::string> usage = UsageRequested("docview", args)) {
    return PrintUsage(*usage);
  }
  if (const int answered = AnswerOptionsFirst(name, false, args); answered >= 0) return answered;
  if (args.empty()) {
    std::fputs(UsageLine(name, false).c_str(), stderr);
    return 2;
  }
  DocumentFile file;
  const std::string image_name = Printable(args[0]);
  if (!ReadDocumentFile(args[0], &file, &error)) {
    std::fprintf(stderr, "%s: %s: %s\n", name.c_str(), image_name.c_str(), error.c_str());
    return 2;
  }
  return ViewerMain(file.image, name, image_name,
                    std::vector<std::string>(args.begin() + 1, args.end()));
}
