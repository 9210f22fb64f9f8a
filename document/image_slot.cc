/*
 * Finds, fills and reads the area of a viewer program that carries a document image. Filling
 * starts with FindSlot, whose offset goes to FillSlot; ReadSlot later checks the stored fields and
 * gives a view of the image without copying it. SlotCheck ties the two together: FillSlot stores
 * its result and ReadSlot computes it again.
 */
#include "document/image_slot.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Assembles the number byte by byte, lowest first, so neither alignment nor host byte order
// matters: 60 8C 01 00 (hex) gives 0x00018C60, which is 101472.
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
  // Xor with FF inverts each table byte back into the marker byte.
  for (size_t i = 0; i < kSlotMarkerSize; ++i) marker[i] = kInvertedSlotMarker[i] ^ mask;
  return marker;
}

uint64_t SlotCheck(std::span<const uint8_t> bytes) {
  // Each step, for a given word, is a bijection of the state (xor, rotate, multiply by an odd
  // number), so a changed word gives a different state from there on.
  constexpr uint64_t kOdd = 0xBF58476D1CE4E5B9u;
  // The size is part of the starting state, so inputs that differ only in trailing zero bytes
  // start differently.
  uint64_t h = 0x9E3779B97F4A7C15u ^ bytes.size();
  const auto step = [&](uint64_t w) {
    h ^= w;
    h = (h << 29 | h >> 35) * kOdd;
  };
  size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    uint64_t w;
    std::memcpy(&w, bytes.data() + i, 8);
    step(w);
  }
  uint64_t tail = 0;
  // At most seven bytes are left, so the largest shift is 48. The unused high bytes stay zero, and
  // the step runs even when nothing is left.
  for (size_t k = 0; i + k < bytes.size(); ++k) tail |= uint64_t{bytes[i + k]} << (8 * k);
  step(tail);
  h ^= h >> 31;
  return h * kOdd;
}

SlotState ReadSlot(const ImageSlot& slot, std::span<const uint8_t>* image, std::string* error) {
  const uint32_t length = GetWord(slot.length);
  const uint64_t check = GetWord(slot.check) | uint64_t{GetWord(slot.check + 4)} << 32;
  const uint32_t length_not = GetWord(slot.length_not);
  // A filled slot cannot look like this: even a length of 0 is stored with the complement
  // FFFFFFFF.
  if (length == 0 && check == 0 && length_not == 0) return SlotState::kEmpty;
  // For example, length 00018C60 needs FFFE739F here; a single changed bit in either field breaks
  // the match.
  if (length_not != ~length) {
    *error = "the document image's length field is damaged";
    return SlotState::kDamaged;
  }
  // Must come before the span is made, or SlotCheck would read past the slot.
  if (length > kSlotCapacity) {
    *error = "the document image's length " + std::to_string(length) +
             " is more than its room of " + std::to_string(kSlotCapacity) + " bytes";
    return SlotState::kDamaged;
  }
  const std::span<const uint8_t> bytes(slot.image, length);
  if (SlotCheck(bytes) != check) {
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
  // Each search resumes one byte after the last match, so overlapping markers are counted too. The
  // first match is kept, and the count decides whether it may be used.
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

// The image must be no larger than kSlotCapacity: the size is not checked here, and a larger one
// would overrun the slot and wrap the subtraction in the memset. The marker is left as it is, so
// the slot can be found and filled again.
void FillSlot(std::span<uint8_t> program, size_t offset, std::span<const uint8_t> image) {
  ImageSlot* slot = reinterpret_cast<ImageSlot*>(program.data() + offset);
  const uint32_t length = static_cast<uint32_t>(image.size());
  PutWord(slot->length, length);
  PutWord(slot->length_not, ~length);
  const uint64_t check = SlotCheck(image);
  PutWord(slot->check, static_cast<uint32_t>(check));
  PutWord(slot->check + 4, static_cast<uint32_t>(check >> 32));
  std::memcpy(slot->image, image.data(), image.size());
  std::memset(slot->image + image.size(), 0, kSlotCapacity - image.size());
}
