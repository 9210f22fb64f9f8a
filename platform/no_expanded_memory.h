// The expanded-memory role where the machine has no manager (the device cannot be opened):
// every request fails, so the swapper keeps the viewer's state in its swap file.
#pragma once

#include <cstdint>

#include "platform/platform.h"

class NoExpandedMemory : public ExpandedMemory {
 public:
  bool EmsPresent() override { return false; }
  bool EmsAllocate(int, uint16_t*) override { return false; }
  uint16_t EmsPageFrameSegment() override { return 0; }
  bool EmsMapPage(uint16_t, int) override { return false; }
  uint8_t* EmsFrame() override { return nullptr; }
  void EmsSaveMap(uint16_t) override {}
  void EmsRestoreMap(uint16_t) override {}
  void EmsFree(uint16_t) override {}
};
