/*
 * Finds, fills and reads fixed-size slots in a program's bytes. A slot is located by its marker,
 * which must occur exactly once; filling writes length, complement, check and content behind it,
 * and reading verifies them in that order before handing out a view. The marker-independent
 * functions take a pointer to the length field and a capacity, so slots of different sizes share
 * them.
 */
#include "document/image_slot.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

uint32_t GetWord(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

void PutWord(uint8_t* p, uint32_t v) {
  // Lowest byte first, as GetWord reads it: 0x01020304 is stored as 04 03 02 01.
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

uint64_t SlotCheck(std::span<const uint8_t> bytes) {
  // Each step, for a given word, is a bijection of the state (xor, rotate, multiply by an odd
  // number), so a changed word gives a different state from there on.
  constexpr uint64_t kOdd = 0xBF58476D1CE4E5B9u;
  // The size goes into the starting state, so content that differs just by zero bytes at its end
  // does not start alike.
  uint64_t h = 0x9E3779B97F4A7C15u ^ bytes.size();
  const auto step = [&](uint64_t w) {
    h ^= w;
    h = (h << 29 | h >> 35) * kOdd;
  };
  size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    uint64_t w;
    // Copied rather than read through a pointer, as the bytes need not be aligned for a 64-bit
    // word.
    std::memcpy(&w, bytes.data() + i, 8);
    step(w);
  }
  uint64_t tail = 0;
  // Ten bytes make one full word and a tail holding the last two in its low 16 bits. With no bytes
  // left over, a zero tail is still stepped in.
  for (size_t k = 0; i + k < bytes.size(); ++k) tail |= uint64_t{bytes[i + k]} << (8 * k);
  step(tail);
  // This fold and the multiplication can both be undone, so states that differ here give different
  // results.
  h ^= h >> 31;
  return h * kOdd;
}

SlotState ReadSlotBytes(const uint8_t* fields, size_t capacity, std::string_view what,
                        std::span<const uint8_t>* bytes, std::string* error) {
  const uint32_t length = GetWord(fields);
  const uint32_t length_not = GetWord(fields + 4);
  const uint64_t check = GetWord(fields + 8) | uint64_t{GetWord(fields + 12)} << 32;
  // A slot filled with zero bytes of content is not mistaken for an empty one: its complement
  // field is 0xFFFFFFFF.
  if (length == 0 && check == 0 && length_not == 0) return SlotState::kEmpty;
  const std::string name(what);
  if (length_not != ~length) {
    *error = name + "'s length field is damaged";
    return SlotState::kDamaged;
  }
  // Must come before the span is formed, or a bad length would let the check read past the slot.
  if (length > capacity) {
    *error = name + "'s length " + std::to_string(length) + " is more than its room of " +
             std::to_string(capacity) + " bytes";
    return SlotState::kDamaged;
  }
  const std::span<const uint8_t> stored(fields + kSlotFieldsSize, length);
  if (SlotCheck(stored) != check) {
    *error = name + " is damaged (its check does not match)";
    return SlotState::kDamaged;
  }
  *bytes = stored;
  // `bytes` is set on this path alone; after kEmpty or kDamaged it keeps its old value.
  return SlotState::kFilled;
}

SlotState ReadSlot(const ImageSlot& slot, std::span<const uint8_t>* image, std::string* error) {
  return ReadSlotBytes(slot.length, kSlotCapacity, "the document image", image, error);
}

bool FindMarkedSlot(std::span<const uint8_t> program, std::span<const uint8_t> marker,
                    size_t slot_size, std::string_view what, size_t* offset, std::string* error) {
  const uint8_t* const begin = program.data();
  const uint8_t* const end = begin + program.size();
  const uint8_t* found = nullptr;
  int count = 0;
  // After a match the search resumes one byte further on, so overlapping markers count as well.
  for (const uint8_t* p = begin;; ++p) {
    p = std::search(p, end, marker.begin(), marker.end());
    if (p == end) break;
    if (count++ == 0) found = p;
  }
  const std::string name(what);
  if (count == 0) {
    *error = "not a viewer program: it has no " + name + " slot";
    return false;
  }
  if (count > 1) {
    *error = "the " + name + " slot's marker appears " + std::to_string(count) +
             " times; the program cannot be filled safely";
    return false;
  }
  // Measured from the marker's first byte, since slot_size includes the marker.
  if (static_cast<size_t>(end - found) < slot_size) {
    *error = "the " + name + " slot is cut short at the end of the file";
    return false;
  }
  *offset = static_cast<size_t>(found - begin);
  return true;
}

bool FindSlot(std::span<const uint8_t> program, size_t* offset, std::string* error) {
  const std::array<uint8_t, kSlotMarkerSize> marker = SlotMarker();
  return FindMarkedSlot(program, marker, sizeof(ImageSlot), "document image", offset, error);
}

// The bytes must fit the capacity, because the unsigned subtraction for the padding would wrap
// otherwise. They must not overlap the slot either, as memcpy requires.
void FillSlotBytes(uint8_t* fields, size_t capacity, std::span<const uint8_t> bytes) {
  const uint32_t length = static_cast<uint32_t>(bytes.size());
  PutWord(fields, length);
  PutWord(fields + 4, ~length);
  const uint64_t check = SlotCheck(bytes);
  PutWord(fields + 8, static_cast<uint32_t>(check));
  PutWord(fields + 12, static_cast<uint32_t>(check >> 32));
  std::memcpy(fields + kSlotFieldsSize, bytes.data(), bytes.size());
  // Clears what a longer earlier content may have left, so the slot's bytes depend on the new
  // content alone.
  std::memset(fields + kSlotFieldsSize + bytes.size(), 0, capacity - bytes.size());
}

void FillSlot(std::span<uint8_t> program, size_t offset, std::span<const uint8_t> image) {
  ImageSlot* slot = reinterpret_cast<ImageSlot*>(program.data() + offset);
  FillSlotBytes(slot->length, kSlotCapacity, image);
}
