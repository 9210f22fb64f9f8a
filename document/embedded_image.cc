#include "document/embedded_image.h"

namespace {

constexpr ImageSlot EmptySlot() {
  ImageSlot slot{};
  for (size_t i = 0; i < kSlotMarkerSize; ++i)
    slot.marker[i] = static_cast<uint8_t>(~kInvertedSlotMarker[i]);
  return slot;
}

// The slot lies in the read-only data, which strip keeps and which a PE file has as well.
// docbuild rewrites its bytes in a copy of the program file after the link, so the compiler
// must neither drop it (used) nor take its empty contents for granted (the asm below).
__attribute__((used, aligned(16))) constinit const ImageSlot kProgramSlot = EmptySlot();

}  // namespace

SlotState EmbeddedImage(std::span<const uint8_t>* image, std::string* error) {
  const ImageSlot* slot = &kProgramSlot;
  __asm__("" : "+r"(slot));  // from here on the compiler knows nothing of what slot points to
  return ReadSlot(*slot, image, error);
}
