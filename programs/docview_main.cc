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
#include "viewer/program_options.h"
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

// --version and unknown options, before anything else: the answer's exit status, or -1.
int AnswerOptionsFirst(const std::string& name, bool own_document,
                       const std::vector<std::string>& args) {
  const std::optional<OptionAnswer> answer = AnswerOptions(name, own_document, args);
  if (!answer) return -1;
  if (answer->exit_code == 0) return PrintUsage(answer->text);
  WritePersonText(PersonStream::kError, answer->text);
  return answer->exit_code;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> command_line = ProgramArguments(argc, argv);
  const std::string name = ProgramName(command_line.empty() ? "" : command_line[0]);
  std::vector<std::string> args(command_line.begin() + (command_line.empty() ? 0 : 1),
                                command_line.end());
  std::span<const uint8_t> image;
  std::string error;
  switch (EmbeddedImage(&image, &error)) {
    case SlotState::kDamaged:
      Complain(name + ": " + error);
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
    WritePersonText(PersonStream::kError, UsageLine(name, false));
    return 2;
  }
  DocumentFile file;
  const std::string image_name = Printable(args[0]);
  if (!ReadDocumentFile(args[0], &file, &error)) {
    Complain(name + ": " + image_name + ": " + error);
    return 2;
  }
  return ViewerMain(file.image, name, image_name,
                    std::vector<std::string>(args.begin() + 1, args.end()));
}
