#include "document/embedded_help.h"

namespace {

constexpr HelpSlot EmptyHelpSlot() {
  HelpSlot slot{};
  for (size_t i = 0; i < kSlotMarkerSize; ++i)
    slot.marker[i] = static_cast<uint8_t>(~kInvertedHelpMarker[i]);
  return slot;
}

// Kept and left opaque to the compiler as the image slot is (embedded_image.cc).
__attribute__((used, aligned(16))) constinit const HelpSlot kProgramHelpSlot = EmptyHelpSlot();

}  // namespace

SlotState EmbeddedHelp(std::span<const uint8_t>* text, std::string* error) {
  const HelpSlot* slot = &kProgramHelpSlot;
  __asm__("" : "+r"(slot));
  return ReadHelpSlot(*slot, text, error);
}
