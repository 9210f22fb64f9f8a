/*
 * Checks that an image brings back the state it was made from, and that a damaged or foreign one
 * is refused with the viewer unchanged. States are compared by saving them again and comparing the
 * bytes, which covers each field the image holds. Some refused images have a broken frame; others
 * have a right frame and checksum around a value the viewer could not have written, made by
 * altering a live viewer and saving it. Field counts worked out at compile time show when a record
 * has grown and the image code must follow.
 */
#include "launch/swap_image.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "screen/colour_schemes.h"
#include "tests/fixtures/viewer_fixture.h"

namespace {

// The number of fields of an aggregate: the most initialisers it takes (the elements of a
// plain array count one by one).
struct AnyField {
  // Converts to whatever type a field has. A declaration without a body is enough, as the
  // conversion appears only inside a requires expression and never runs.
  template <class T>
  operator T() const;
};
template <class T, class... Fields>
constexpr int FieldCount(Fields... fields) {
  // Adds one initialiser at a time until the braces no longer compile: a record of two fields
  // takes one and two but not three, so its count is 2.
  if constexpr (requires { T{fields..., AnyField{}}; }) {
    return FieldCount<T>(fields..., AnyField{});
  } else {
    return sizeof...(Fields);
  }
}

// A field added to a record must be added to the image (or left out on purpose there).
TEST(SwapImage, KnowsEveryFieldOfEveryRecord) {
  struct Record {
    const char* name;
    int fields, known;
  };
  // The second number is the count the image code was written for. Change it only together with
  // the matching Fields function, or after deciding to leave the new field out.
  const Record records[] = {
      {"Viewer", FieldCount<Viewer>(), 16},
      {"Screen", FieldCount<Screen>(), 5},
      {"DisplayState", FieldCount<DisplayState>(), 8},
      {"PopUpStack", FieldCount<PopUpStack>(), 2},
      {"SavedArea", FieldCount<SavedArea>(), 9},
      {"ConsoleWindow", FieldCount<ConsoleWindow>(), 4},
      {"ColourRoles", FieldCount<ColourRoles>(), 8},
      {"Document", FieldCount<Document>(), 2},
      {"DocImage", FieldCount<DocImage>(), 2 + kMaxBlocks},  // a plain array counts per element,
      {"DecodeState", FieldCount<DecodeState>(), 7},
      {"LineKindFlags", FieldCount<LineKindFlags>(), 3},
      {"ViewState", FieldCount<ViewState>(), 10},
      {"PageState", FieldCount<PageState>(), 4},
      {"InputState", FieldCount<InputState>(), 4},
      {"SearchState", FieldCount<SearchState>(), 8},
      {"MenuState", FieldCount<MenuState>(), 1},
      {"HelpState", FieldCount<HelpState>(), 5},
      {"OutputState", FieldCount<OutputState>(), 7},
      {"LaunchState", FieldCount<LaunchState>(), 5},
      {"SwapState", FieldCount<SwapState>(), 9},
      {"SwapHooks", FieldCount<SwapHooks>(), 3},
  };
  for (const Record& r : records) {
    // An EXPECT, so that one run names each record that changed and not just the first.
    EXPECT_EQ(r.fields, r.known) << r.name << " changed: bring launch/swap_image.cc up to date";
  }
}

ViewerFixture StartedViewer() {
  ViewerFixture f(SpecWithLines(NumberedLines(60)), {.rows = 25});
  f.Start();
  return f;
}

// Distinct values in one field of each record, the header and the strings included.
void Scribble(Viewer& v, int seed) {
  // The values must also pass the state check, as an image made from them has to load again.
  v.screen.display.CurrentAttr = static_cast<uint8_t>(0x10 + seed);
  v.screen.popups.count = 1;
  SavedArea& popup = v.screen.popups.entries[0];
  // Columns 1 to 3 of row 1 make 3 * 1 = 3 cells, the number assigned below; another number would
  // make the image be refused.
  popup.x1 = popup.y1 = popup.y2 = popup.cursor_col = popup.cursor_row = 1;
  popup.x2 = 3;
  popup.cells.assign(3, Cell{static_cast<uint8_t>('a' + seed), 0x1E});
  v.screen.roles.FoundAttr = static_cast<uint8_t>(0x30 + seed);
  v.header().MenuStyle = static_cast<uint8_t>(seed);
  v.header().SectionTitle(1).text[0] = static_cast<char>('A' + seed);
  v.doc.decode.RunCount = static_cast<uint8_t>(seed);
  v.view.FirstLine = static_cast<uint16_t>(10 + seed);
  // This text and args change in length with the seed, so loading has to resize them and not
  // merely overwrite them.
  v.page.MarginText = std::string(seed, ' ');
  v.input.PromptExitKey = static_cast<uint8_t>(seed);
  v.search.SearchText = "find " + std::to_string(seed);
  v.menu.MenuItem = static_cast<uint8_t>(seed);
  v.help.HelpFilePath = "/help/" + std::to_string(seed);
  v.output.OutFileName = "out" + std::to_string(seed);
  v.launch.RunResult = static_cast<uint16_t>(seed);
  v.swap.LostState = "lost " + std::to_string(seed);
  v.args.assign(seed, "arg");
  v.exit_message = "bye " + std::to_string(seed);
}

TEST(SwapImage, TheStateComesBackFromTheBytes) {
  ViewerFixture f = StartedViewer();
  Scribble(f.v, 3);
  const std::vector<uint8_t> image = SaveSwapImage(f.v);
  Scribble(f.v, 5);
  // If the two images were equal, a load that did nothing would pass as well.
  ASSERT_NE(SaveSwapImage(f.v), image);

  ASSERT_TRUE(LoadSwapImage(image, f.v));
  EXPECT_EQ(SaveSwapImage(f.v), image);
  // The values of seed 3 again: 10 + 3 = 13, and below 'A' + 3 = 'D' and 'a' + 3 = 'd'.
  EXPECT_EQ(f.v.view.FirstLine, 13);
  EXPECT_EQ(f.v.header().SectionTitle(1).text[0], 'D');
  EXPECT_EQ(f.v.search.SearchText, "find 3");
  // Down from the 5 entries of the second scribble.
  EXPECT_EQ(f.v.args.size(), 3u);
  EXPECT_EQ(f.v.screen.popups.entries[0].cells[2].ch, 'd');
  // The pointers are not in the image, so they must still be the fixture's own.
  EXPECT_EQ(f.v.platform, f.platform.get());
  EXPECT_EQ(f.v.screen.platform, f.platform.get());
  EXPECT_EQ(GetLineText(f.v.doc, 7, false).view(), "Line 7") << "the text blocks stay bound";
}

TEST(SwapImage, ABrokenImageIsRefusedAndChangesNothing) {
  ViewerFixture f = StartedViewer();
  Scribble(f.v, 2);
  const std::vector<uint8_t> image = SaveSwapImage(f.v);
  // Another seed than the image's, so that even a partly taken image would show in the comparison
  // with before.
  Scribble(f.v, 4);
  const std::vector<uint8_t> before = SaveSwapImage(f.v);

  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  // The last four start as whole images and are spoiled by index below, so a case inserted before
  // them shifts those indexes. The frame-only case fails because its size word still gives the
  // full length, not 12.
  std::vector<Case> cases = {
      {"empty", {}},
      {"cut short", {image.begin(), image.end() - 1}},
      {"only the frame", {image.begin(), image.begin() + 12}},
      {"one byte more", image},
      {"a byte of the state altered", image},
      {"the checksum altered", image},
      {"the size altered", image},
  };
  // The data grows by one byte while the size word stays as it was.
  cases[3].bytes.push_back(0);
  // Mark and size still agree here, so it is the checksum that refuses this one.
  cases[4].bytes[image.size() / 2] ^= 0x01;
  cases[5].bytes.back() ^= 0x80;
  // Byte 4 is the first of the size word, right behind the 4-byte mark.
  cases[6].bytes[4] ^= 0x01;
  // Well-formed, but about text blocks other than the bound ones.
  Viewer more_blocks = f.v, beyond_them = f.v;
  // Both viewers go through SaveSwapImage, so mark, size and checksum are right and only the state
  // check can refuse them.
  more_blocks.doc.image.block_count = 7;
  beyond_them.doc.decode.block = 2;
  cases.push_back({"another block count", SaveSwapImage(more_blocks)});
  cases.push_back({"a current block beyond them", SaveSwapImage(beyond_them)});
  for (const Case& c : cases) {
    EXPECT_FALSE(LoadSwapImage(c.bytes, f.v)) << c.what;
    EXPECT_EQ(SaveSwapImage(f.v), before) << c.what;
  }
}

// A child that rewrites a field and the checksum with it: the image is whole, but a value the
// viewer never writes, or another session's swap file, must not be taken.
TEST(SwapImage, AStateTheViewerCouldNotHaveWrittenIsRefused) {
  struct Case {
    const char* what;
    // A plain function pointer is enough, as the lambdas capture nothing. It takes the whole
    // fixture because the last case changes the platform and not the viewer.
    void (*alter)(ViewerFixture&);
  };
  const Case cases[] = {
      {"200 pop-ups open", [](ViewerFixture& f) { f.v.screen.popups.count = 200; }},
      {"11 pop-ups open", [](ViewerFixture& f) { f.v.screen.popups.count = kMaxPopUps + 1; }},
      {"a pop-up's cells short of its area",
       [](ViewerFixture& f) {
         f.v.screen.popups.count = 1;
         SavedArea& a = f.v.screen.popups.entries[0];
         a.x1 = a.y1 = a.cursor_col = a.cursor_row = 1;
         a.x2 = 10, a.y2 = 5;
         // Columns 1 to 10 by rows 1 to 5 make 50 cells, so 49 is one short.
         a.cells.resize(49);
       }},
      {"a pop-up below the screen",
       [](ViewerFixture& f) {
         f.v.screen.popups.count = 1;
         SavedArea& a = f.v.screen.popups.entries[0];
         a.x1 = a.x2 = a.cursor_col = a.cursor_row = 1;
         // A one-cell area with one cell is consistent in itself; only its row, 26 on a screen of
         // 25, is wrong.
         a.y1 = a.y2 = 26;
         a.cells.resize(1);
       }},
      {"cells of a closed pop-up",
       [](ViewerFixture& f) { f.v.screen.popups.entries[3].cells.resize(4000); }},
      {"the window wider than the screen", [](ViewerFixture& f) { f.v.screen.window.right = 81; }},
      {"no screen rows", [](ViewerFixture& f) { f.v.screen.display.ScreenRows = 0; }},
      {"a video segment", [](ViewerFixture& f) { f.v.screen.display.ScreenSegment = 0xA000; }},
      {"colour scheme 19", [](ViewerFixture& f) { f.v.header().ColourScheme = kLastScheme + 1; }},
      {"a line count of the header",
       [](ViewerFixture& f) { f.v.header().LineCount.set(kMaxLines + 1); }},
      {"a line beyond its text block",
       [](ViewerFixture& f) { f.v.header().LineIndex[5].set(kBlockSize); }},
      {"200 section titles", [](ViewerFixture& f) { f.v.header().SectionCount = 200; }},
      {"text block 3", [](ViewerFixture& f) { f.v.doc.decode.block = 3; }},
      {"the page's line count", [](ViewerFixture& f) { f.v.page.LineCount = 61; }},
      {"line 0 on top", [](ViewerFixture& f) { f.v.view.FirstLine = 0; }},
      {"line 61 of 60 on top", [](ViewerFixture& f) { f.v.view.FirstLine = 61; }},
      {"194 columns to the left", [](ViewerFixture& f) { f.v.view.ColOffset = kMaxColOffset + 1; }},
      {"a bookmark past the end", [](ViewerFixture& f) { f.v.view.BookmarkLine = 61; }},
      {"section 1 of none", [](ViewerFixture& f) { f.v.view.CurrentSection = 1; }},
      {"a block ending before it starts",
       [](ViewerFixture& f) {
         f.v.view.Marking = true;
         // Both lines lie within the 60, so only their order is wrong.
         f.v.view.BlockFirst = 20, f.v.view.BlockLast = 10;
       }},
      {"a search resuming past the end", [](ViewerFixture& f) { f.v.search.ResumeLine = 62; }},
      {"an output range past the end", [](ViewerFixture& f) { f.v.output.OutLast = 61; }},
      {"a margin wider than the screen",
       [](ViewerFixture& f) { f.v.page.MarginText.assign(81, ' '); }},
      {"a search text longer than the field",
       [](ViewerFixture& f) { f.v.search.SearchText.assign(81, 'x'); }},
      {"an exit status", [](ViewerFixture& f) { f.v.exit_code = 0; }},
      {"another swap file's name",
       [](ViewerFixture& f) { f.v.swap.SwapFileName = "/tmp/other/btswap1.$$$"; }},
      {"another handle", [](ViewerFixture& f) { f.v.swap.SwapFileHandle = 3; }},
      {"kept in expanded memory instead",
       [](ViewerFixture& f) { f.v.swap.InExpandedMemory = true; }},
      {"another swap path", [](ViewerFixture& f) { f.v.launch.SwapFilePath = "/tmp/planted"; }},
      {"saved by another process", [](ViewerFixture& f) { f.platform->set_process_id(4321); }},
  };
  for (const Case& c : cases) {
    ViewerFixture f = StartedViewer();
    // Sets the swap fields as they stand while the state is out in a file, so the cases with
    // another name or handle differ from real values.
    f.v.swap.SwapFileName = "/run/user/1/btswap1.$$$";
    f.v.swap.SwapFileHandle = 5;
    f.v.swap.InSwapFile = true;
    const std::vector<uint8_t> before = SaveSwapImage(f.v);
    // Shows that the unaltered state is accepted, so a refusal below comes from the alteration
    // alone.
    ASSERT_TRUE(LoadSwapImage(before, f.v)) << "the state as it is comes back";
    const Viewer own = f.v;
    c.alter(f);
    // Saving puts a matching frame and checksum around the altered value.
    const std::vector<uint8_t> altered = SaveSwapImage(f.v);
    f.v = own;
    // Put back only after the save: the last case's image carries 4321 while the loading viewer
    // has its usual id again. For the other cases this changes nothing.
    f.platform->set_process_id(MemoryPlatform::kProcessId);
    EXPECT_FALSE(LoadSwapImage(altered, f.v)) << c.what;
    EXPECT_EQ(SaveSwapImage(f.v), before) << c.what;
  }
}

// A bool is a byte 0 or 1 in the image; a child that writes 2 there did not get it from us.
TEST(SwapImage, ABoolByteOtherThanZeroOrOneIsRefused) {
  ViewerFixture f = StartedViewer();
  std::vector<uint8_t> image = SaveSwapImage(f.v);
  // Flipped for one save and then back, so the two images differ in the flag's byte and, through
  // it, in the checksum.
  f.v.input.InsertMode = !f.v.input.InsertMode;
  const std::vector<uint8_t> flipped = SaveSwapImage(f.v);
  f.v.input.InsertMode = !f.v.input.InsertMode;
  // The one byte that differs is the flag's; 2 there with the checksum made again.
  size_t at = 0;
  while (at < image.size() && image[at] == flipped[at]) ++at;
  // The scan runs from the front and the checksum comes last, so the first difference is the
  // flag's byte.
  ASSERT_LT(at, image.size());
  image[at] = 2;
  // All but the 4 bytes of the checksum, the same range that LoadSwapImage hashes.
  const size_t checked = image.size() - sizeof(uint32_t);
  // Repeats the hash of the image code, whose Checksum is local to its own source file. The two
  // must stay alike, or the image would be refused for its checksum and the bool check never
  // reached.
  uint32_t hash = 2166136261u;
  for (size_t i = 0; i < checked; ++i) hash = (hash ^ image[i]) * 16777619u;
  std::memcpy(image.data() + checked, &hash, sizeof hash);
  // With frame and checksum right, the refusal comes from the archive's bool overload, which fails
  // on a byte above 1.
  EXPECT_FALSE(LoadSwapImage(image, f.v));
}

}  // namespace
