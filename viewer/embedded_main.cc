// catview and manview: the viewer with its document image linked in.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "viewer/start_up.h"
#include "viewer/usage.h"

std::span<const uint8_t> EmbeddedImage();

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (std::optional<std::string> usage = UsageRequested(PROGRAM_NAME, args)) {
    return PrintUsage(*usage);
  }
  return ViewerMain(EmbeddedImage(), PROGRAM_NAME, std::move(args));
}
