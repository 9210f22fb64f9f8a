// The help slot of a viewer program: a second fixed-size area of its read-only data, beside
// the image slot, that holds a help text of the publisher's own. `docbuild --program
// --help-text FILE` fills it in the copy of the viewer; an empty one leaves the built-in help.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "document/image_slot.h"

/// The help slot's own marker, inverted as the image slot's is (HelpMarker() gives it).
constexpr uint8_t kInvertedHelpMarker[kSlotMarkerSize] = {
    0x80, 0xB7, 0xBA, 0xB3, 0xAF, 0xD2, 0xAB, 0xBA, 0xA7, 0xAB, 0xD2, 0xAC, 0xB3, 0xB0, 0xAB, 0xFF,
    0x33, 0xC4, 0x64, 0xAC, 0x11, 0xF9, 0x8A, 0xB8, 0x56, 0xDF, 0x4B, 0x68, 0x86, 0xDB, 0x1A, 0xA2};

std::array<uint8_t, kSlotMarkerSize> HelpMarker();

/// Room for a help text: far more than the 46 lines of 255 bytes that a window can show.
constexpr size_t kHelpCapacity = 16384;

#pragma pack(push, 1)
/// Laid out as ImageSlot is: the marker, the length, its complement, the check, the text.
struct HelpSlot {
  uint8_t marker[kSlotMarkerSize];
  uint8_t length[4];
  uint8_t length_not[4];
  uint8_t check[8];
  uint8_t text[kHelpCapacity];
};
#pragma pack(pop)
static_assert(sizeof(HelpSlot) == kSlotMarkerSize + kSlotFieldsSize + kHelpCapacity);

inline constexpr std::string_view kHelpSlotName = "help text";

SlotState ReadHelpSlot(const HelpSlot& slot, std::span<const uint8_t>* text, std::string* error);

/// The offset of the one help slot in a program file's bytes, as FindSlot finds the image's.
bool FindHelpSlot(std::span<const uint8_t> program, size_t* offset, std::string* error);

/// Writes `text` (at most kHelpCapacity bytes) into the help slot at `offset` of `program`.
void FillHelpSlot(std::span<uint8_t> program, size_t offset, std::span<const uint8_t> text);
