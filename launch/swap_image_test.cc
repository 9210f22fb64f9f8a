#include "launch/swap_image.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "tests/fixtures/viewer_fixture.h"

namespace {

// The number of fields of an aggregate: the most initialisers it takes (the elements of a
// plain array count one by one).
struct AnyField {
  template <class T>
  operator T() const;
};
template <class T, class... Fields>
constexpr int FieldCount(Fields... fields) {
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
      {"SearchState", FieldCount<SearchState>(), 7},
      {"MenuState", FieldCount<MenuState>(), 1},
      {"HelpState", FieldCount<HelpState>(), 2},
      {"OutputState", FieldCount<OutputState>(), 7},
      {"LaunchState", FieldCount<LaunchState>(), 5},
      {"SwapState", FieldCount<SwapState>(), 9},
      {"SwapHooks", FieldCount<SwapHooks>(), 3},
  };
  for (const Record& r : records) {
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
  v.screen.display.CurrentAttr = static_cast<uint8_t>(0x10 + seed);
  v.screen.popups.count = 1;
  v.screen.popups.entries[0].cells.assign(3, Cell{static_cast<uint8_t>('a' + seed), 0x1E});
  v.screen.roles.FoundAttr = static_cast<uint8_t>(0x30 + seed);
  v.header().MenuStyle = static_cast<uint8_t>(seed);
  v.header().SectionTitle(1).text[0] = static_cast<char>('A' + seed);
  v.doc.decode.RunCount = static_cast<uint8_t>(seed);
  v.view.FirstLine = static_cast<uint16_t>(10 + seed);
  v.page.MarginText = std::string(seed, ' ');
  v.input.PromptExitKey = static_cast<uint8_t>(seed);
  v.search.SearchText = "find " + std::to_string(seed);
  v.menu.MenuItem = static_cast<uint8_t>(seed);
  v.help.HelpFilePath = "/help/" + std::to_string(seed);
  v.output.OutFileName = "out" + std::to_string(seed);
  v.launch.SwapBaseName[6] = static_cast<char>('1' + seed);
  v.swap.EmsHandle = static_cast<uint16_t>(seed);
  v.args.assign(seed, "arg");
  v.exit_message = "bye " + std::to_string(seed);
}

TEST(SwapImage, TheStateComesBackFromTheBytes) {
  ViewerFixture f = StartedViewer();
  Scribble(f.v, 3);
  const std::vector<uint8_t> image = SaveSwapImage(f.v);
  Scribble(f.v, 5);
  ASSERT_NE(SaveSwapImage(f.v), image);

  ASSERT_TRUE(LoadSwapImage(image, f.v));
  EXPECT_EQ(SaveSwapImage(f.v), image);
  EXPECT_EQ(f.v.view.FirstLine, 13);
  EXPECT_EQ(f.v.header().SectionTitle(1).text[0], 'D');
  EXPECT_EQ(f.v.search.SearchText, "find 3");
  EXPECT_EQ(f.v.args.size(), 3u);
  EXPECT_EQ(f.v.screen.popups.entries[0].cells[2].ch, 'd');
  EXPECT_EQ(f.v.platform, f.platform.get());
  EXPECT_EQ(f.v.screen.platform, f.platform.get());
  EXPECT_EQ(GetLineText(f.v.doc, 7, false).view(), "Line 7") << "the text blocks stay bound";
}

TEST(SwapImage, ABrokenImageIsRefusedAndChangesNothing) {
  ViewerFixture f = StartedViewer();
  Scribble(f.v, 2);
  const std::vector<uint8_t> image = SaveSwapImage(f.v);
  Scribble(f.v, 4);
  const std::vector<uint8_t> before = SaveSwapImage(f.v);

  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases = {
      {"empty", {}},
      {"cut short", {image.begin(), image.end() - 1}},
      {"only the frame", {image.begin(), image.begin() + 12}},
      {"one byte more", image},
      {"a byte of the state altered", image},
      {"the checksum altered", image},
      {"the size altered", image},
  };
  cases[3].bytes.push_back(0);
  cases[4].bytes[image.size() / 2] ^= 0x01;
  cases[5].bytes.back() ^= 0x80;
  cases[6].bytes[4] ^= 0x01;
  // Well-formed, but about text blocks other than the bound ones.
  Viewer more_blocks = f.v, beyond_them = f.v;
  more_blocks.doc.image.block_count = 7;
  beyond_them.doc.decode.block = 2;
  cases.push_back({"another block count", SaveSwapImage(more_blocks)});
  cases.push_back({"a current block beyond them", SaveSwapImage(beyond_them)});
  for (const Case& c : cases) {
    EXPECT_FALSE(LoadSwapImage(c.bytes, f.v)) << c.what;
    EXPECT_EQ(SaveSwapImage(f.v), before) << c.what;
  }
}

}  // namespace
