// The image slot of a viewer program: a fixed-size area of its read-only data that holds one
// document image. docbuild fills it in a copy of the viewer file; the viewer reads its own.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "document/doc_header.h"

/// The 32 bytes that open the slot, each inverted here: the marker itself must appear exactly
/// once in a viewer program, in the slot, and never as a constant of the code that looks for
/// it. SlotMarker() gives the marker at run time; the slot's initializer inverts these bytes.
constexpr size_t kSlotMarkerSize = 32;
constexpr uint8_t kInvertedSlotMarker[kSlotMarkerSize] = {
    0x80, 0xBB, 0xB0, 0xBC, 0xD2, 0xB6, 0xB2, 0xBE, 0xB8, 0xBA, 0xD2, 0xAC, 0xB3, 0xB0, 0xAB, 0xFF,
    0x58, 0xC3, 0xAE, 0x1D, 0x69, 0xF4, 0x2B, 0x97, 0xE0, 0x3C, 0x85, 0xDA, 0x47, 0xB1, 0x6F, 0xFE};

/// The marker bytes, made at run time so that no copy of them lands in the program's data.
std::array<uint8_t, kSlotMarkerSize> SlotMarker();

/// Room for the largest image, seven text blocks: the pages of what an image leaves unused are
/// never read.
constexpr size_t kSlotCapacity = ImageSize(kMaxBlocks);

#pragma pack(push, 1)
/// The slot as it lies in the program file. Numbers are little-endian. An empty slot has zeros
/// in its three fields; a filled one the image's length, its complement and the image's check,
/// and zeros after the image.
struct ImageSlot {
  uint8_t marker[kSlotMarkerSize];
  uint8_t length[4];
  uint8_t length_not[4];  // the length's complement: a damaged length field shows at once
  uint8_t check[8];       // SlotCheck of the image bytes
  uint8_t image[kSlotCapacity];
};
#pragma pack(pop)
static_assert(sizeof(ImageSlot) == kSlotMarkerSize + 16 + kSlotCapacity);

/// The check of a slot's image: a 64-bit hash of its bytes, eight at a time. Every change
/// confined to one aligned eight-byte word changes it; it is not a defence against tampering.
/// Fast, because a program checks its own document at every start.
uint64_t SlotCheck(std::span<const uint8_t> bytes);

enum class SlotState {
  kEmpty,    // no image: the program is the plain viewer
  kFilled,   // *image is the slot's image
  kDamaged,  // *error says what is wrong
};

/// Reads a slot: its length fields and the check of the image they give.
SlotState ReadSlot(const ImageSlot& slot, std::span<const uint8_t>* image, std::string* error);

/// The size of the fields between a slot's marker and its room: the length, its complement
/// and the check, laid out as in ImageSlot.
constexpr size_t kSlotFieldsSize = 16;

/// The bytes of any slot laid out as ImageSlot is, its room `capacity` bytes long; `what`
/// names its contents in the messages ("the help text").
SlotState ReadSlotBytes(const uint8_t* fields, size_t capacity, std::string_view what,
                        std::span<const uint8_t>* bytes, std::string* error);

/// Writes `bytes` into such a slot: the fields and the room, zeros after the bytes.
void FillSlotBytes(uint8_t* fields, size_t capacity, std::span<const uint8_t> bytes);

/// The offset of the one slot opened by `marker`, `slot_size` bytes long, in a program file.
bool FindMarkedSlot(std::span<const uint8_t> program, std::span<const uint8_t> marker,
                    size_t slot_size, std::string_view what, size_t* offset, std::string* error);

/// The offset of the one slot in a program file's bytes; false with *error when the marker is
/// missing, appears more than once, or the slot would run past the end of the file.
bool FindSlot(std::span<const uint8_t> program, size_t* offset, std::string* error);

/// Writes `image` into the slot at `offset` of `program` (found by FindSlot): the length, its
/// complement, the check and the bytes, zeros after them.
void FillSlot(std::span<uint8_t> program, size_t offset, std::span<const uint8_t> image);
