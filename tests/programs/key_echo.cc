// Reads keys until Ctrl-X: each key's "ascii scan" (decimal) is appended as a line to the file
// named by the one argument and shown on the screen. Shows "key echo ready" on row 1. Ctrl-P
// leaves full-screen mode, pauses there for a key as after a child program ("pause" appended
// once it has come) and enters full-screen mode again.
#include <cstdio>
#include <memory>
#include <string>

#include "platform/platform.h"

namespace {

constexpr uint8_t kCtrlX = 24;
constexpr uint8_t kCtrlP = 16;

void Show(Platform& platform, int row, const std::string& text) {
  Cell* line = platform.adapter().VideoMemory() + (row - 1) * kScreenColumns;
  for (int col = 0; col < kScreenColumns; ++col) {
    uint8_t ch = col < static_cast<int>(text.size()) ? static_cast<uint8_t>(text[col]) : ' ';
    line[col] = Cell{ch, 0x07};
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: key_echo FILE\n");
    return 2;
  }
  std::FILE* out = std::fopen(argv[1], "a");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  std::string error;
  std::unique_ptr<Platform> platform = MakeTerminalPlatform(&error);
  if (!platform) {
    std::fprintf(stderr, "key_echo: %s\n", error.c_str());
    return 1;
  }
  Show(*platform, 1, "key echo ready");
  for (int count = 1;; ++count) {
    BiosKey key = platform->keyboard().ReadKey();
    if (key.resized) continue;
    std::string line = std::to_string(key.ascii) + " " + std::to_string(key.scan);
    std::fprintf(out, "%s\n", line.c_str());
    std::fflush(out);
    Show(*platform, 3, "key " + std::to_string(count) + ": " + line);
    if (key.ascii == kCtrlX) break;
    if (key.ascii == kCtrlP) {
      platform->adapter().LeaveScreen();
      platform->adapter().PauseOutsideScreen("paused", 0x07);
      std::fprintf(out, "pause\n");
      std::fflush(out);
      platform->adapter().EnterScreen();
    }
  }
  std::fclose(out);
  return 0;
}
