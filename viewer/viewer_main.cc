// The program entry shared by catview, manview and docview.
#include <cstdio>
#include <memory>
#include <string>

#include "document/image_check.h"
#include "viewer/start_up.h"

int ViewerMain(std::span<const uint8_t> image, const char* image_name,
               std::vector<std::string> args) {
  const ImageReport report = CheckImage(image);
  if (!report.ok()) {
    std::fprintf(stderr, "%s: %s\n", image_name, report.faults.front().c_str());
    return 2;
  }
  std::string error;
  std::unique_ptr<Platform> platform = MakeTerminalPlatform(&error);
  if (!platform) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  Viewer v = MakeViewer(platform.get(), image, std::move(args));
  InitModules(v);
  const int code = RunViewer(v);
  // An ending with a fixed exit code says why once the terminal is the user's again.
  const std::string lost_state = v.swap.LostState;
  platform.reset();
  if (!lost_state.empty()) {
    std::fprintf(stderr, "%s: %s; the viewer's state could not be taken back\n", image_name,
                 lost_state.c_str());
  }
  return code;
}
