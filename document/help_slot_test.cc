/*
 * Exercises the help slot on a made-up program file that holds both slots, and on the running test
 * program itself. The main test follows one slot through its states: found empty, filled, read
 * back, then damaged. The image slot next to it must stay empty throughout the filling.
 */
#include "document/help_slot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "document/embedded_help.h"
#include "document/embedded_image.h"

namespace {

// A made-up program file with an empty image slot and an empty help slot.
std::vector<uint8_t> ProgramWithEmptySlots() {
  // The bytes before and after the slots show that they are found by marker rather than by place:
  // the image slot lands at 700, the help slot right behind it.
  std::vector<uint8_t> file(700, 0x90);
  ImageSlot image{};
  const std::array<uint8_t, kSlotMarkerSize> image_marker = SlotMarker();
  std::copy(image_marker.begin(), image_marker.end(), image.marker);
  const uint8_t* p = reinterpret_cast<const uint8_t*>(&image);
  file.insert(file.end(), p, p + sizeof image);
  HelpSlot help{};
  const std::array<uint8_t, kSlotMarkerSize> help_marker = HelpMarker();
  std::copy(help_marker.begin(), help_marker.end(), help.marker);
  p = reinterpret_cast<const uint8_t*>(&help);
  file.insert(file.end(), p, p + sizeof help);
  file.insert(file.end(), 300, 0xCC);
  return file;
}

TEST(HelpSlot, FilledBesideTheImageSlotWithoutTouchingIt) {
  std::vector<uint8_t> file = ProgramWithEmptySlots();
  size_t image_at = 0, help_at = 0;
  std::string error;
  ASSERT_TRUE(FindSlot(file, &image_at, &error)) << error;
  ASSERT_TRUE(FindHelpSlot(file, &help_at, &error)) << error;
  EXPECT_EQ(help_at, image_at + sizeof(ImageSlot));
  // Views the slot inside the file's own bytes, so each call sees what FillHelpSlot or the damage
  // below has changed.
  const auto& slot = [&]() -> const HelpSlot& {
    return *reinterpret_cast<const HelpSlot*>(file.data() + help_at);
  };
  std::span<const uint8_t> text;
  EXPECT_EQ(ReadHelpSlot(slot(), &text, &error), SlotState::kEmpty);

  const std::string wanted = "Q: quit\r\nF1: this help\r\n";
  FillHelpSlot(file, help_at,
               std::span(reinterpret_cast<const uint8_t*>(wanted.data()), wanted.size()));
  ASSERT_EQ(ReadHelpSlot(slot(), &text, &error), SlotState::kFilled) << error;
  EXPECT_EQ(std::string(text.begin(), text.end()), wanted);
  std::span<const uint8_t> image;
  EXPECT_EQ(ReadSlot(*reinterpret_cast<const ImageSlot*>(file.data() + image_at), &image, &error),
            SlotState::kEmpty);

  // Turns the text's fourth byte from 'q' into 'Q'. The length and its complement still agree, so
  // it is left to the check to notice.
  file[help_at + offsetof(HelpSlot, text) + 3] ^= 0x20;
  EXPECT_EQ(ReadHelpSlot(slot(), &text, &error), SlotState::kDamaged);
  EXPECT_EQ(error, "the help text is damaged (its check does not match)");
}

TEST(HelpSlot, MissingFromAFileThatHasNone) {
  std::string error;
  size_t offset = 0;
  // With no marker found, the search fails before it writes the offset, and the slot's name goes
  // into the shared message.
  EXPECT_FALSE(FindHelpSlot(std::vector<uint8_t>(5000, 0), &offset, &error));
  EXPECT_EQ(error, "not a viewer program: it has no help text slot");
}

TEST(HelpSlot, ThisProgramCarriesTheBuiltInHelpAndAnEmptySlot) {
  std::span<const uint8_t> text;
  std::string error;
  EXPECT_EQ(EmbeddedHelp(&text, &error), SlotState::kEmpty);
  EXPECT_TRUE(BuiltInHelp().starts_with("Up, Down")) << BuiltInHelp();
  EXPECT_TRUE(BuiltInHelp().ends_with("Q: quit\r\n"));
}

}  // namespace
