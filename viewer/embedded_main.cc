// catview and manview: the viewer with its document image linked in.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "viewer/start_up.h"

std::span<const uint8_t> EmbeddedImage();

int main(int argc, char** argv) {
  return ViewerMain(EmbeddedImage(), PROGRAM_NAME, std::vector<std::string>(argv + 1, argv + argc));
}
