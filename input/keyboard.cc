#include "input/keyboard.h"

#include "screen/display_setup.h"

namespace {

uint8_t TakeKey(Viewer& v, const BiosKey& key) {
  v.input.ExtendedKey = key.ascii == 0;
  return v.input.ExtendedKey ? key.scan : key.ascii;
}

}  // namespace

uint8_t GetKey(Viewer& v) {
  // ReadKey does the waiting itself; there is no idle service to call between polls here.
  BiosKey key = v.platform->keyboard().ReadKey();
  while (key.resized) key = v.platform->keyboard().ReadKey();
  return TakeKey(v, key);
}

uint8_t GetKeyOrResize(Viewer& v, bool* resized) {
  const BiosKey key = v.platform->keyboard().ReadKey(/*wake_on_resize=*/true);
  *resized = key.resized;
  if (key.resized) {
    v.input.ExtendedKey = false;
    return 0;
  }
  return TakeKey(v, key);
}

void InitKeyboard(Viewer& v) { v.input.Monochrome = CurrentVideoMode(v.screen) == 7; }
