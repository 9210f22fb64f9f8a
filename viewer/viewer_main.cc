// The program entry shared by catview, manview and docview.
#include <cstdio>
#include <memory>

#include "document/image_check.h"
#include "help/help_file.h"
#include "viewer/viewer.h"

int ViewerMain(std::span<const uint8_t> image, const char* image_name,
               std::vector<std::string> args) {
  const ImageReport report = CheckImage(image);
  if (!report.ok()) {
    std::fprintf(stderr, "%s: %s\n", image_name, report.faults.front().c_str());
    return 2;
  }
  std::string error;
  // Looking along PATH lists directories of a thousand programs, about as long as setting
  // up the terminal takes: the two go side by side.
  HelpState help;
  std::unique_ptr<Platform> platform =
      MakeTerminalPlatform(&error, [&help](Platform& files) { help = LookUpHelpFile(files); });
  if (!platform) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  Viewer v = MakeViewer(platform.get(), image, std::move(args));
  v.help_ahead = help;
  InitModules(v);
  return RunViewer(v);
}
