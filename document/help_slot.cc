/*
 * Gives the help text the same slot handling as the document image, by passing its own marker,
 * size, capacity and name to the shared slot functions.
 */
#include "document/help_slot.h"

std::array<uint8_t, kSlotMarkerSize> HelpMarker() {
  // As SlotMarker(): a volatile mask keeps the marker out of the program's constants.
  static volatile uint8_t mask = 0xFF;
  std::array<uint8_t, kSlotMarkerSize> marker;
  for (size_t i = 0; i < kSlotMarkerSize; ++i) marker[i] = kInvertedHelpMarker[i] ^ mask;
  return marker;
}

SlotState ReadHelpSlot(const HelpSlot& slot, std::span<const uint8_t>* text, std::string* error) {
  return ReadSlotBytes(slot.length, kHelpCapacity, "the help text", text, error);
}

bool FindHelpSlot(std::span<const uint8_t> program, size_t* offset, std::string* error) {
  const std::array<uint8_t, kSlotMarkerSize> marker = HelpMarker();
  return FindMarkedSlot(program, marker, sizeof(HelpSlot), kHelpSlotName, offset, error);
}

// `offset` must come from FindHelpSlot, which has checked that a whole slot fits there. Writing
// starts at the length field, so the marker stays.
void FillHelpSlot(std::span<uint8_t> program, size_t offset, std::span<const uint8_t> text) {
  HelpSlot* slot = reinterpret_cast<HelpSlot*>(program.data() + offset);
  FillSlotBytes(slot->length, kHelpCapacity, text);
}
