/*
 * Pins the byte layout that MakeImage gives an image and the messages WriteImage fails with. The
 * first two tests build an image from an ImageSpec and read it back through HeaderOf and the raw
 * block bytes behind the header, once with one block and once with two. The last test hands
 * WriteImage specs that each break a single limit and looks for the expected words in the error.
 */
#include "document/image_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "document/image_check.h"
#include "tests/fixtures/fixture_image.h"

namespace {

TEST(WriteImage, FillsHeaderIndexAndPadding) {
  ImageSpec layout_plan = SpecWithLines({"ab", "", "cde"});
  layout_plan.sections = {{"Intro", 1}};
  std::vector<uint8_t> image = MakeImage(layout_plan);
  ASSERT_EQ(image.size(), ImageSize(1));
  const DocHeader& h = HeaderOf(image);
  EXPECT_EQ(h.LineCount.get(), 3);
  // Each line takes its length plus one terminator: "ab" fills bytes 0 to 2, the empty line only
  // byte 3, and "cde" starts at 4.
  EXPECT_EQ(h.LineIndexOf(1), 0);
  EXPECT_EQ(h.LineIndexOf(2), 3);
  EXPECT_EQ(h.LineIndexOf(3), 4);
  EXPECT_EQ(h.LineIndex[3].get(), 0x4949);  // unused entries are filler
  EXPECT_EQ(h.BlockLastLineOf(1), 3);
  EXPECT_EQ(h.BlockLastLine[1].get(), 0);
  EXPECT_EQ(h.SectionTitle(1).view(), "Intro");
  EXPECT_EQ(h.SectionTitle(1).text[5], 0x49);
  EXPECT_EQ(h.Reserved[0], 0x49);
  const uint8_t* block = image.data() + kHeaderSize;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(block), 8), "ab\r\rcde\r");
  EXPECT_EQ(block[8], ' ');
  EXPECT_EQ(block[kBlockSize - 1], ' ');
}

TEST(WriteImage, BackdropOfATwoBlockImageStartsBlockTwo) {
  ImageSpec layout_plan = SpecWithLines({"a", "b"});
  layout_plan.blocks = 2;
  layout_plan.backdrop = {"back"};
  std::vector<uint8_t> image = MakeImage(layout_plan);
  const DocHeader& h = HeaderOf(image);
  EXPECT_EQ(h.BlockLastLineOf(1), 2);
  EXPECT_EQ(h.BlockLastLineOf(2), 2);
  // The entry after the two text lines locates the backdrop. Positions count from the start of
  // their own block, so it is 0 and not kBlockSize.
  EXPECT_EQ(h.LineIndexOf(3), 0);
  EXPECT_EQ(image[kHeaderSize + kBlockSize], 'b');
  EXPECT_TRUE(CheckImage(image).ok());
}

TEST(WriteImage, LimitsAreErrors) {
  struct Case {
    const char* what;
    ImageSpec layout_plan;
    std::string error;
  };
  ImageSpec base = SpecWithLines({"x"});
  // Changes a copy, so every case starts again from the same one-line spec.
  auto with = [&](auto change) {
    ImageSpec s = base;
    change(s);
    return s;
  };
  const Case cases[] = {
      {"title", with([](ImageSpec& s) { s.Title = std::string(31, 't'); }), "the title"},
      {"headings", with([](ImageSpec& s) { s.Headings.assign(4, "h"); }), "too many headings"},
      {"section title",
       with([](ImageSpec& s) { s.sections = {{std::string(41, 's'), 1}}; }), "section title 1"},
      {"info line", with([](ImageSpec& s) { s.InfoLines = {std::string(59, 'i')}; }),
       "info line 1"},
      {"lines", with([](ImageSpec& s) { s.lines.assign(16801, "l"); }), "too many lines"},
      {"one block full",
       with([](ImageSpec& s) { s.lines.assign(70, std::string(999, 'f')); }),
       "line 65 does not fit"},
      {"carriage return", with([](ImageSpec& s) { s.lines = {"a\rb"}; }), "carriage return"},
      {"no lines", with([](ImageSpec& s) { s.lines.clear(); }), "no lines"},
  };
  for (const Case& c : cases) {
    ImageLayout layout;
    std::string error;
    EXPECT_FALSE(WriteImage(c.layout_plan, &layout, &error)) << c.what;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
  }
}

}  // namespace
