/*
 * Exercises the slot functions on a made-up program file held in memory. The usual path is
 * FindSlot, FillSlot, then ReadSlot, after which single bytes are changed to see that the damage
 * is noticed. Other tests cover the hash by itself, files with no slot, two slots or a shortened
 * one, and the slot of the test program itself.
 */
#include "document/image_slot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "document/embedded_image.h"

namespace {

// A made-up program file: some bytes, an empty slot, some more bytes.
std::vector<uint8_t> ProgramWithEmptySlot() {
  std::vector<uint8_t> file(1000, 0x90);
  // Zero initialization is what makes the slot empty, as its length, complement and check are all
  // 0. It lands at offset 1000, which tests below use directly; the bytes on both sides differ, so
  // a write outside the slot can be noticed.
  ImageSlot slot{};
  const std::array<uint8_t, kSlotMarkerSize> marker = SlotMarker();
  std::copy(marker.begin(), marker.end(), slot.marker);
  const uint8_t* p = reinterpret_cast<const uint8_t*>(&slot);
  file.insert(file.end(), p, p + sizeof slot);
  file.insert(file.end(), 500, 0xCC);
  return file;
}

// The reference points into the vector's storage: it sees what FillSlot writes in place, but ends
// with any reallocation.
const ImageSlot& SlotAt(const std::vector<uint8_t>& file, size_t offset) {
  return *reinterpret_cast<const ImageSlot*>(file.data() + offset);
}

TEST(ImageSlot, TheCheckSeesAnyChangedByteAndTheLength) {
  std::vector<uint8_t> bytes(ImageSize(1));
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 13);
  const uint64_t check = SlotCheck(bytes);
  // Offsets 0 and 7 are the two ends of the first eight-byte word, 8 opens the second, and the
  // others lie in the middle and at the very end. The flips touch the lowest and the highest bit
  // of each byte.
  for (size_t at : {size_t{0}, size_t{7}, size_t{8}, size_t{50000}, bytes.size() - 1}) {
    for (uint8_t flip : {0x01, 0x80}) {
      std::vector<uint8_t> changed = bytes;
      changed[at] ^= flip;
      EXPECT_NE(SlotCheck(changed), check) << at;
    }
  }
  // Two words swapped, and the same bytes one shorter.
  std::vector<uint8_t> swapped = bytes;
  std::swap_ranges(swapped.begin(), swapped.begin() + 8, swapped.begin() + 8);
  EXPECT_NE(SlotCheck(swapped), check);
  EXPECT_NE(SlotCheck(std::span(bytes).first(bytes.size() - 1)), check);
  // Both inputs hash one zero word and a zero tail, so only the size in the starting state tells
  // them apart.
  EXPECT_NE(SlotCheck(std::vector<uint8_t>(8, 0)), SlotCheck(std::vector<uint8_t>(9, 0)));
}

TEST(ImageSlot, FillThenReadGivesTheImageBack) {
  std::vector<uint8_t> file = ProgramWithEmptySlot();
  size_t offset = 0;
  std::string error;
  ASSERT_TRUE(FindSlot(file, &offset, &error)) << error;
  EXPECT_EQ(offset, 1000u);
  std::span<const uint8_t> image;
  // An empty slot sets neither output, so image is not to be used after this call.
  EXPECT_EQ(ReadSlot(SlotAt(file, offset), &image, &error), SlotState::kEmpty);

  std::vector<uint8_t> wanted(ImageSize(1));
  for (size_t i = 0; i < wanted.size(); ++i) wanted[i] = static_cast<uint8_t>(i * 7);
  FillSlot(file, offset, wanted);
  ASSERT_EQ(ReadSlot(SlotAt(file, offset), &image, &error), SlotState::kFilled) << error;
  EXPECT_TRUE(std::equal(image.begin(), image.end(), wanted.begin(), wanted.end()));
  EXPECT_EQ(file.back(), 0xCC) << "bytes after the slot untouched";

  // Filling again with a smaller image leaves nothing of the first one behind.
  const std::vector<uint8_t> small(100, 0x41);
  // The smaller image goes over the larger one on purpose: a fill that wrote only its own bytes
  // would leave the rest of the first image behind it.
  FillSlot(file, offset, small);
  ASSERT_EQ(ReadSlot(SlotAt(file, offset), &image, &error), SlotState::kFilled);
  EXPECT_EQ(image.size(), 100u);
  const ImageSlot& slot = SlotAt(file, offset);
  EXPECT_TRUE(
      std::all_of(slot.image + 100, slot.image + kSlotCapacity, [](uint8_t b) { return b == 0; }));
}

TEST(ImageSlot, DamageIsReported) {
  struct Case {
    const char* what;
    // Added to the slot's offset in the file to reach the byte to change.
    size_t at;  // offset within the slot of the byte changed
    const char* expected;
  };
  const Case cases[] = {
      {"a text byte", offsetof(ImageSlot, image) + 50, "check does not match"},
      {"the check", offsetof(ImageSlot, check), "check does not match"},
      {"the length", offsetof(ImageSlot, length), "length field is damaged"},
      {"the length's complement", offsetof(ImageSlot, length_not) + 3, "length field is damaged"},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> file = ProgramWithEmptySlot();
    size_t offset = 0;
    std::string error;
    ASSERT_TRUE(FindSlot(file, &offset, &error));
    FillSlot(file, offset, std::vector<uint8_t>(ImageSize(1), 0x20));
    // Flips one bit. In the length's low byte this turns 101472 into 101488, which still fits the
    // slot, so it is the complement that gives the damage away.
    file[offset + c.at] ^= 0x10;
    std::span<const uint8_t> image;
    EXPECT_EQ(ReadSlot(SlotAt(file, offset), &image, &error), SlotState::kDamaged) << c.what;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
  }
  // A consistent length beyond the slot's room.
  std::vector<uint8_t> file = ProgramWithEmptySlot();
  ImageSlot& slot = *reinterpret_cast<ImageSlot*>(file.data() + 1000);
  // One byte too many, stored with its matching complement: the complement test passes, and the
  // room test has to refuse it before any image byte is hashed.
  const uint32_t length = kSlotCapacity + 1;
  std::memcpy(slot.length, &length, 4);
  const uint32_t length_not = ~length;
  std::memcpy(slot.length_not, &length_not, 4);
  std::span<const uint8_t> image;
  std::string error;
  EXPECT_EQ(ReadSlot(slot, &image, &error), SlotState::kDamaged);
  EXPECT_NE(error.find("more than its room"), std::string::npos) << error;
}

TEST(ImageSlot, FindWantsExactlyOneWholeSlot) {
  std::string error;
  size_t offset = 0;
  EXPECT_FALSE(FindSlot(std::vector<uint8_t>(5000, 0), &offset, &error));
  EXPECT_NE(error.find("no document image slot"), std::string::npos) << error;

  std::vector<uint8_t> twice = ProgramWithEmptySlot();
  const std::vector<uint8_t> again = ProgramWithEmptySlot();
  // Both slots are whole, so the second marker alone is the reason for refusal.
  twice.insert(twice.end(), again.begin(), again.end());
  EXPECT_FALSE(FindSlot(twice, &offset, &error));
  EXPECT_NE(error.find("appears 2 times"), std::string::npos) << error;

  std::vector<uint8_t> cut = ProgramWithEmptySlot();
  // Drops the bytes after the slot and the slot's last byte. The marker is still complete, so the
  // search succeeds and the length test has to fail.
  cut.resize(1000 + sizeof(ImageSlot) - 1);
  EXPECT_FALSE(FindSlot(cut, &offset, &error));
  EXPECT_NE(error.find("cut short"), std::string::npos) << error;
}

// Reads the slot linked into the running test program, which is expected to carry no document.
TEST(ImageSlot, ThisProgramsOwnSlotIsEmpty) {
  std::span<const uint8_t> image;
  std::string error;
  EXPECT_EQ(EmbeddedImage(&image, &error), SlotState::kEmpty);
}

}  // namespace
