// The program entry shared by catview, manview and docview.
#include <memory>
#include <string>

#include "document/image_check.h"
#include "platform/native_platform.h"
#include "platform/text_conventions.h"
#include "platform/text_output.h"
#include "viewer/manuscript_out.h"
#include "viewer/start_up.h"

namespace {

// One line on standard error.
void Complain(const std::string& line) { WritePersonText(PersonStream::kError, line + "\n"); }

// The viewer into a pipe or a file: the whole manuscript in the host's text conventions on
// standard output. 0, or 2 with one line on standard error (beginning with `name`) when the
// document does not allow it or the text could not be written.
int WriteManuscriptOut(std::span<const uint8_t> image, const char* name) {
  Document doc;
  BindDocument(image, &doc);
  const ManuscriptText manuscript = WholeManuscriptText(doc, HostTextConventions());
  if (!manuscript.allowed) {
    Complain(std::string(name) +
             ": this document does not allow its text to be sent to a pipe or a file");
    return 2;
  }
  std::string error;
  if (!WriteStandardOutput(manuscript.text, &error)) {
    Complain(std::string(name) + ": cannot write the text to standard output: " + error);
    return 2;
  }
  return 0;
}

// The viewer's state (tens of KB) lives in this frame only, not beneath the image check's and
// the terminal set-up's deep frames: the stack's high-water mark is the larger of them, not
// their sum.
[[gnu::noinline]] int RunFullScreen(Platform* platform, std::span<const uint8_t> image,
                                    std::vector<std::string> args, std::string* lost_state) {
  Viewer v = MakeViewer(platform, image, std::move(args));
  InitModules(v);
  const int code = RunViewer(v);
  *lost_state = v.swap.LostState;
  return code;
}

}  // namespace

int ViewerMain(std::span<const uint8_t> image, const std::string& program,
               const std::string& image_name, std::vector<std::string> args) {
  const std::string prefix = image_name.empty() ? program : program + ": " + image_name;
  const char* name = prefix.c_str();
  const ImageReport report = CheckImage(image);
  if (!report.ok()) {
    Complain(prefix + ": " + report.faults.front());
    return 2;
  }
  // Into a pipe or a file the viewer is Send to file of the whole manuscript, as a manual
  // page reader is there: it does not start full-screen.
  if (!StandardOutputIsTerminal()) return WriteManuscriptOut(image, name);
  std::string error;
  std::unique_ptr<Platform> platform = MakeNativePlatform(&error);
  if (!platform) {
    Complain(prefix + ": " + error);
    return 2;
  }
  std::string lost_state;
  const int code = RunFullScreen(platform.get(), image, std::move(args), &lost_state);
  // An ending with a fixed exit code says why once the terminal is the user's again.
  platform.reset();
  if (!lost_state.empty()) {
    Complain(prefix + ": " + lost_state + "; the viewer's state could not be taken back");
  }
  return code;
}
