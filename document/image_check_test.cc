/*
 * Builds small well-formed images, spoils one thing at a time and looks for the expected message
 * in CheckImage's report. Faults and warnings have separate tables of cases, because a warning
 * must leave the image acceptable while a fault must not. Each case starts from a fresh image, so
 * spoiled bytes never carry over to the next one. Other tests cover wrong sizes, the block table
 * for two and for more blocks, and filler in unused slots.
 */
#include "document/image_check.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/fixtures/fixture_image.h"

namespace {

// Two sections, one info line and one heading put used entries in the header's tables, which the
// cases below then spoil by index.
std::vector<uint8_t> GoodImage(int blocks = 1) {
  ImageSpec layout_plan = SpecWithLines({"one", "two", "three", "four"});
  layout_plan.blocks = blocks;
  layout_plan.sections = {{"First", 1}, {"Second", 3}};
  layout_plan.InfoLines = {"info"};
  layout_plan.Headings = {"heading"};
  return MakeImage(layout_plan);
}

// Looks for a part of a message in the whole list, since one spoiled field can cause several
// messages and their order does not matter here.
bool Mentions(const std::vector<std::string>& lines, const std::string& part) {
  for (const std::string& l : lines)
    if (l.find(part) != std::string::npos) return true;
  return false;
}

TEST(CheckImage, WellFormedImagesPass) {
  // One block, two blocks, and three or more take different paths through the block table checks;
  // 7 is the largest count accepted.
  for (int blocks : {1, 2, 3, 7}) {
    std::vector<uint8_t> image = GoodImage(blocks);
    ImageReport r = CheckImage(image);
    EXPECT_EQ(r.blocks, blocks);
    // The message is evaluated on failure alone, so faults[0] is not touched while the list is
    // empty.
    EXPECT_TRUE(r.faults.empty()) << r.faults[0];
    EXPECT_TRUE(r.warnings.empty()) << r.warnings[0];
  }
}

TEST(CheckImage, FaultsThatWouldReadOutsideTheImage) {
  struct Case {
    const char* what;
    std::function<void(DocHeader&)> spoil;
    std::string fault;
  };
  const Case cases[] = {
      {"no lines", [](DocHeader& h) { h.LineCount.set(0); }, "LineCount is 0"},
      {"too many lines", [](DocHeader& h) { h.LineCount.set(16801); }, "LineCount is 16801"},
      {"backdrop beyond the index",
       [](DocHeader& h) {
         // 16800 lines alone are within the limit; the single backdrop line takes the sum to
         // 16801.
         h.LineCount.set(16800);
         h.BackdropLines = 1;
       },
       "index more than 16800"},
      {"index entry beyond the block", [](DocHeader& h) { h.LineIndex[2].set(64512); },
       "line 3 starts at offset 64512"},
      {"section count above its table", [](DocHeader& h) { h.SectionCount = 57; },
       "SectionCount is 57"},
      {"section start count above its table", [](DocHeader& h) { h.SectionStartCount = 141; },
       "SectionStartCount is 141"},
      {"info line count above its table", [](DocHeader& h) { h.InfoLineCount = 11; },
       "InfoLineCount is 11"},
      {"heading count above its table", [](DocHeader& h) { h.HeadingCount = 4; },
       "HeadingCount is 4"},
      {"title longer than its field", [](DocHeader& h) { h.Title.length = 31; }, "Title"},
      {"section title longer than its field", [](DocHeader& h) { h.SectionTitles[1].length = 41; },
       "section title 2"},
      {"info line longer than its field", [](DocHeader& h) { h.InfoLines[0].length = 59; },
       "info line 1"},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> image = GoodImage();
    c.spoil(HeaderOf(image));
    ImageReport r = CheckImage(image);
    EXPECT_TRUE(Mentions(r.faults, c.fault)) << c.what;
  }
}

TEST(CheckImage, WrongSizeIsAFault) {
  // Covers an empty file, a header without a block, one byte either side of a valid size, and a
  // regular size with one block too many.
  for (size_t size :
       {size_t{0}, kHeaderSize, ImageSize(1) - 1, ImageSize(1) + 1, ImageSize(3) + 1, ImageSize(8)}) {
    // The filler is never interpreted: CheckImage returns on the size before it reads a header.
    std::vector<uint8_t> bytes(size, 0x49);
    ImageReport r = CheckImage(bytes);
    EXPECT_EQ(r.blocks, 0);
    EXPECT_TRUE(Mentions(r.faults, "bytes, not 101472")) << size;
  }
}

TEST(CheckImage, BlockLastLineOfATwoBlockImage) {
  // The image has four lines, so 0 and 5 are the nearest values on either side of the valid 1..4.
  for (int last1 : {0, 5}) {
    std::vector<uint8_t> image = GoodImage(2);
    HeaderOf(image).BlockLastLine[0].set(static_cast<uint16_t>(last1));
    EXPECT_TRUE(Mentions(CheckImage(image).faults, "BlockLastLine[1] is " + std::to_string(last1)));
  }
}

TEST(CheckImage, BlockLastLineOfImagesOfThreeToSevenBlocks) {
  struct Case {
    const char* what;
    std::function<void(DocHeader&)> spoil;
    std::string fault;
  };
  // MakeImage leaves the second entry at 4, as the expected range 4..4 shows, so a third entry of
  // 3 steps back. The last case raises LineCount instead of lowering an entry, which leaves the
  // table in order but one line short.
  const Case cases[] = {
      {"BlockCount other than the size", [](DocHeader& h) { h.BlockCount = 2; },
       "BlockCount is 2 in an image of 7 blocks"},
      {"first entry 0", [](DocHeader& h) { h.BlockLastLine[0].set(0); }, "BlockLastLine[1] is 0"},
      {"an entry below the one before", [](DocHeader& h) { h.BlockLastLine[2].set(3); },
       "BlockLastLine[3] is 3, outside lines 4..4"},
      {"an entry beyond LineCount", [](DocHeader& h) { h.BlockLastLine[3].set(9); },
       "BlockLastLine[4] is 9"},
      {"the last entry short of LineCount", [](DocHeader& h) { h.LineCount.set(5); },
       "BlockLastLine[7] is 4, not LineCount 5"},
  };
  for (const Case& c : cases) {
    ImageSpec layout_plan = SpecWithLines({"one", "two", "three", "four"});
    layout_plan.blocks = 7;
    std::vector<uint8_t> image = MakeImage(layout_plan);
    c.spoil(HeaderOf(image));
    EXPECT_TRUE(Mentions(CheckImage(image).faults, c.fault)) << c.what;
  }
  // One or two blocks are read by BlockLastLine[1] alone, whatever BlockCount says.
  std::vector<uint8_t> two = GoodImage(2);
  HeaderOf(two).BlockCount = 7;
  // The fifth entry means nothing in a two-block image, so even 77 in an image of four lines must
  // not be a fault.
  HeaderOf(two).BlockLastLine[4].set(77);
  EXPECT_TRUE(CheckImage(two).ok());
}

TEST(CheckImage, UnusedSlotsAreNotChecked) {
  // Filler (49h) in unused slots reads as a length of 73: only used slots count.
  std::vector<uint8_t> image = GoodImage();
  // Makes sure the filler is really there. The third title is unused, and its 73 would exceed the
  // 40 positions of a section title if it were checked.
  EXPECT_EQ(HeaderOf(image).SectionTitles[2].length, 0x49);
  EXPECT_TRUE(CheckImage(image).ok());
}

TEST(CheckImage, WarningsTheViewerCopesWith) {
  struct Case {
    const char* what;
    // Takes the whole image rather than its header, because some cases overwrite the text blocks
    // too.
    std::function<void(std::vector<uint8_t>&)> spoil;
    std::string warning;
    // Cases that leave this out get a one-block image; the last one asks for two.
    int blocks = 1;
  };
  const Case cases[] = {
      {"counts differ", [](std::vector<uint8_t>& i) { HeaderOf(i).SectionCount = 1; },
       "differs from SectionStartCount"},
      {"starts not ascending",
       [](std::vector<uint8_t>& i) { HeaderOf(i).SectionStart[1].set(1); }, "does not follow"},
      {"start beyond the manuscript",
       [](std::vector<uint8_t>& i) { HeaderOf(i).SectionStart[1].set(9); }, "is line 9"},
      {"start 0", [](std::vector<uint8_t>& i) { HeaderOf(i).SectionStart[0].set(0); },
       "is line 0"},
      {"no terminator before the block end",
       [](std::vector<uint8_t>& i) {
         uint8_t* block = i.data() + kHeaderSize;
         HeaderOf(i).LineIndex[3].set(100);
         for (size_t p = 20; p < kBlockSize; ++p) block[p] = 'x';
       },
       "line 4 has no terminator"},
      {"an earlier line starting after the last terminator",
       [](std::vector<uint8_t>& i) {
         uint8_t* block = i.data() + kHeaderSize;
         HeaderOf(i).LineIndex[1].set(100);
         for (size_t p = 20; p < kBlockSize; ++p) block[p] = 'x';
       },
       "line 2 has no terminator before the end of block 1"},
      {"no terminator before the second block's end",
       [](std::vector<uint8_t>& i) {
         uint8_t* block = i.data() + kHeaderSize + kBlockSize;
         HeaderOf(i).BlockLastLine[0].set(3);  // line 4 in the second block
         HeaderOf(i).LineIndex[3].set(100);
         block[10] = kLineEnd;
         for (size_t p = 20; p < kBlockSize; ++p) block[p] = 'x';
       },
       "line 4 has no terminator before the end of block 2", 2},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> image = GoodImage(c.blocks);
    c.spoil(image);
    ImageReport r = CheckImage(image);
    // The image must stay free of faults, or the viewer's tolerance for these cases would not be
    // what is tested.
    EXPECT_TRUE(r.ok()) << c.what;
    EXPECT_TRUE(Mentions(r.warnings, c.warning)) << c.what;
  }
}

}  // namespace
