// The platform that the programs run on, whichever the build made: the terminal one on POSIX,
// the console one on Windows.
#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"

/// The platform of this machine's screen; null with *error set when there is none.
std::unique_ptr<Platform> MakeNativePlatform(std::string* error);
