// For the screen tests: a screen on the in-memory platform, set up as the viewer starts it.
#pragma once

#include <string>

#include "screen/display_setup.h"
#include "screen/screen.h"
#include "testing/memory_platform.h"

/// Load-time initialisation and the viewer's display set-up, on the given platform.
inline Screen StartScreen(MemoryPlatform& platform) {
  Screen screen{.platform = &platform};
  VideoInit(screen);
  ScreenInit(screen);
  SetUpDisplay(screen);
  return screen;
}

/// Characters of a row (1-based) from column `from` to column `to`, inclusive.
inline std::string Chars(MemoryPlatform& platform, int row, int from, int to) {
  return platform.RowText(row).substr(from - 1, to - from + 1);
}
