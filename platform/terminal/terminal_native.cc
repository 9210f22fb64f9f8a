// On POSIX the programs run on the terminal.
#include "platform/native_platform.h"

std::unique_ptr<Platform> MakeNativePlatform(std::string* error) {
  return MakeTerminalPlatform(error);
}
