#include "document/image_slot.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}
constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

uint32_t GetWord(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

void PutWord(uint8_t* p, uint32_t v) {
  for (int k = 0; k < 4; ++k) p[k] = static_cast<uint8_t>(v >> (8 * k));
}

}  // namespace

std::array<uint8_t, kSlotMarkerSize> SlotMarker() {
  // A volatile mask keeps the compiler from folding the marker into a constant of its own.
  static volatile uint8_t mask = 0xFF;
  std::array<uint8_t, kSlotMarkerSize> marker;
  for (size_t i = 0; i < kSlotMarkerSize; ++i) marker[i] = kInvertedSlotMarker[i] ^ mask;
  return marker;
}

uint32_t Crc32(std::span<const uint8_t> bytes) {
  uint32_t c = 0xFFFFFFFFu;
  for (uint8_t b : bytes) c = kCrcTable[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

SlotState ReadSlot(const ImageSlot& slot, std::span<const uint8_t>* image, std::string* error) {
  const uint32_t length = GetWord(slot.length);
  const uint32_t check = GetWord(slot.check);
  const uint32_t length_not = GetWord(slot.length_not);
  if (length == 0 && check == 0 && length_not == 0) return SlotState::kEmpty;
  if (length_not != ~length) {
    *error = "the document image's length field is damaged";
    return SlotState::kDamaged;
  }
  if (length > kSlotCapacity) {
    *error = "the document image's length " + std::to_string(length) +
             " is more than its room of " + std::to_string(kSlotCapacity) + " bytes";
    return SlotState::kDamaged;
  }
  const std::span<const uint8_t> bytes(slot.image, length);
  if (Crc32(bytes) != check) {
    *error = "the document image is damaged (its check does not match)";
    return SlotState::kDamaged;
  }
  *image = bytes;
  return SlotState::kFilled;
}

bool FindSlot(std::span<const uint8_t> program, size_t* offset, std::string* error) {
  const uint8_t* const begin = program.data();
  const uint8_t* const end = begin + program.size();
  const std::array<uint8_t, kSlotMarkerSize> marker = SlotMarker();
  const uint8_t* found = nullptr;
  int count = 0;
  for (const uint8_t* p = begin;; ++p) {
    p = std::search(p, end, marker.begin(), marker.end());
    if (p == end) break;
    if (count++ == 0) found = p;
  }
  if (count == 0) {
    *error = "not a viewer program: it has no document image slot";
    return false;
  }
  if (count > 1) {
    *error = "the document image slot's marker appears " + std::to_string(count) +
             " times; the program cannot be filled safely";
    return false;
  }
  if (static_cast<size_t>(end - found) < sizeof(ImageSlot)) {
    *error = "the document image slot is cut short at the end of the file";
    return false;
  }
  *offset = static_cast<size_t>(found - begin);
  return true;
}

void FillSlot(std::span<uint8_t> program, size_t offset, std::span<const uint8_t> image) {
  ImageSlot* slot = reinterpret_cast<ImageSlot*>(program.data() + offset);
  const uint32_t length = static_cast<uint32_t>(image.size());
  PutWord(slot->length, length);
  PutWord(slot->length_not, ~length);
  PutWord(slot->check, Crc32(image));
  std::memset(slot->reserved, 0, sizeof slot->reserved);
  std::memcpy(slot->image, image.data(), image.size());
  std::memset(slot->image + image.size(), 0, kSlotCapacity - image.size());
}
