// Arbitrary image bytes through the image check; every image without faults is bound, every
// line decoded both ways, pages drawn at several column offsets, the viewer started over it
// for a walk through its dialogues, and the image decoded back to a source that rebuilds it.
//
// An input of exactly the size of an image (one to seven blocks) is the image itself. Any
// other input changes a valid base image, so that small inputs still pass the size check: its
// first byte chooses the base (bits 0-1: sections, two blocks, seven blocks uncompressed,
// backdrop), the screen rows (bits 2-3) and the display (bits 4-5); bit 6 asks for the slow
// part (the whole document printed and sent, the decode round trip); with bit 7 the rest
// overlays the image from offset 0, otherwise it is a list of patches, each a 3-byte offset
// (least significant byte first, taken modulo the image size) and a length byte: below 80h
// that many bytes follow, from 80h one byte follows, written (length & 7Fh) * 64 + 1 times.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "document/image_check.h"
#include "document/line_decoder.h"
#include "fuzz/fuzz_documents.h"
#include "launch/program_line.h"
#include "platform/pc_keys.h"
#include "screen/colour_schemes.h"
#include "screen/display_setup.h"
#include "testing/memory_platform.h"
#include "publish/image_builder.h"
#include "publish/source_writer.h"
#include "view/page.h"
#include "view/sections.h"
#include "viewer/key_loop.h"
#include "viewer/start_up.h"

namespace {

const std::vector<std::vector<uint8_t>>& Bases() {
  static const std::vector<std::vector<uint8_t>> bases = [] {
    ImageSpec backdrop = MultiSectionDocument();
    backdrop.BackdropOn = 1;
    backdrop.MenuStyle = 3;
    return std::vector<std::vector<uint8_t>>{LayOut(MultiSectionDocument()),
                                             LayOut(TwoBlockDocument()),
                                             LayOut(SevenBlockDocument()), LayOut(backdrop)};
  }();
  return bases;
}

std::vector<uint8_t> ImageFromInput(const uint8_t* data, size_t size) {
  if (BlocksOfImageSize(size) != 0) return {data, data + size};
  const uint8_t select = size > 0 ? data[0] : 0;
  std::vector<uint8_t> image = Bases()[select & 3];
  std::span<const uint8_t> rest(data + (size > 0), size - (size > 0));
  if (select & 0x80) {
    std::copy_n(rest.begin(), std::min(rest.size(), image.size()), image.begin());
    return image;
  }
  while (rest.size() >= 4) {
    const size_t offset = (rest[0] | rest[1] << 8 | rest[2] << 16) % image.size();
    const uint8_t length = rest[3];
    rest = rest.subspan(4);
    if (length & 0x80) {
      if (rest.empty()) break;
      const size_t count = std::min<size_t>((length & 0x7F) * 64 + 1, image.size() - offset);
      std::fill_n(image.begin() + offset, count, rest[0]);
      rest = rest.subspan(1);
    } else {
      const size_t count = std::min<size_t>({length, rest.size(), image.size() - offset});
      std::copy_n(rest.begin(), count, image.begin() + offset);
      rest = rest.subspan(count);
    }
  }
  return image;
}

MemoryPlatformOptions OptionsFor(const uint8_t* data, size_t size) {
  const uint8_t select = size > 0 && BlocksOfImageSize(size) == 0 ? data[0] : 0;
  static constexpr int kRows[] = {25, 50, 24, 43};
  static constexpr DisplayClass kDisplays[] = {DisplayClass::kVgaColour, DisplayClass::kCga,
                                               DisplayClass::kMonochrome, DisplayClass::kVgaColour};
  MemoryPlatformOptions options;
  options.rows = kRows[(select >> 2) & 3];
  options.display = kDisplays[(select >> 4) & 3];
  return options;
}

bool IsCode(char c) { return IsAttributeCode(static_cast<uint8_t>(c)); }

void DecodeEveryLine(std::span<const uint8_t> image) {
  Document doc;
  FUZZ_CHECK(BindDocument(image, &doc), "an image without faults binds");
  const int lines = doc.header().LineCount.get();
  for (int n = 0; n <= lines + 1; ++n) {
    const LineText with = GetLineText(doc, static_cast<uint16_t>(n), true);
    const LineText without = GetLineText(doc, static_cast<uint16_t>(n), false);
    if (n == 0 || n > lines) {
      FUZZ_CHECK(with.length == 0 && without.length == 0, "line " + std::to_string(n));
      continue;
    }
    FUZZ_CHECK(std::none_of(without.chars, without.chars + without.length, IsCode),
               "line " + std::to_string(n) + " keeps attribute codes");
    ProgramLine program;
    if (ParseProgramLine(with.view(), &program))
      FUZZ_CHECK(with.starts_with("[X"), "line " + std::to_string(n) + " is no program line");
    std::string stripped(with.view());
    std::erase_if(stripped, IsCode);
    FUZZ_CHECK(without.view().starts_with(stripped),
               "line " + std::to_string(n) + ": the text without codes is not the text with them");
  }
}

void CheckScreen(MemoryPlatform& platform, Viewer& v, const char* where) {
  FUZZ_CHECK(platform.TextRows() == v.rows(), where);
  FUZZ_CHECK(platform.video().cursor_row() < v.rows(), where);
}

void DrawPages(MemoryPlatform& platform, Viewer& v) {
  SetUpDisplay(v.screen);
  ApplyColourArgument(v.screen, v.header(), {}, nullptr);
  SetFixedRoles(v.screen, v.header());
  v.page.LineCount = v.header().LineCount.get();
  v.page.MarginText.assign(std::min<int>(v.header().LeftMargin, kScreenColumns), ' ');
  v.page.TitleWidth = PadSectionTitles(v.header());
  DrawBars(v);
  const int lines = v.page.LineCount;
  for (const int col : {0, 5, 100, 193}) {
    v.view.ColOffset = static_cast<uint8_t>(col);
    for (const int first : {1, std::max(1, lines / 2), lines}) {
      v.view.FirstLine = static_cast<uint16_t>(first);
      // Half the pages with a marked block from the page's second line.
      v.view.Marking = first != 1;
      v.view.BlockFirst = static_cast<uint16_t>(first + 1);
      v.view.BlockLast = static_cast<uint16_t>(std::max(first + 1, lines));
      DrawPage(v);
      UpdatePosition(v);
    }
    v.view.Marking = false;
    // The backdrop lines, drawn from the index beyond the manuscript as the menu does.
    v.page.ShowBeyondEnd = true;
    v.view.FirstLine = static_cast<uint16_t>(lines + 1);
    DrawPage(v);
    for (int j = 1; j <= v.header().BackdropLines && j <= v.rows(); ++j)
      DrawLine(v, static_cast<uint16_t>(lines + j), j);
    v.page.ShowBeyondEnd = false;
  }
  v.view = ViewState{};
  CheckScreen(platform, v, "after drawing the pages");
}

// The pages drawn directly, then start-up over the image and a walk through the header-driven
// keys. Keys beyond the script come as Esc and Q in turn, which end any dialogue and then the
// program.
void RunViewerOver(std::span<const uint8_t> image, const MemoryPlatformOptions& options,
                   bool whole_outputs) {
  MemoryPlatform platform(options);
  {
    Viewer pages = MakeViewer(&platform, image, {});
    InitModules(pages);
    DrawPages(platform, pages);
  }
  Viewer v = MakeViewer(&platform, image, {});
  InitModules(v);

  platform.Press("c");  // leaves the section menu, when there is one
  for (const uint8_t scan : {keys::kEnd, keys::kPgUp, keys::kRight, keys::kCtrlRight})
    platform.PressExtended(scan);
  platform.Press("++-i m\r-+");
  platform.PressExtended(keys::kAltC);
  platform.Press("fneedle\r\rb");
  if (whole_outputs) {
    platform.Press("pew\r\rnn\r");  // the whole document to the printer
    platform.Press("tww.txt\r");    // and to a file
  }
  platform.Press("x\x1bq");  // the program lines of the page, if any, then the end
  RunViewer(v);
  FUZZ_CHECK(v.view.FirstLine >= 1, "FirstLine after the run");
  CheckScreen(platform, v, "after the run");
}

void CheckDecodes(std::span<const uint8_t> image) {
  std::string source, error;
  FUZZ_CHECK(DecodeImage(image, &source, &error), "an image without faults decodes: " + error);
  BuildResult rebuilt;
  std::vector<SourceError> errors;
  FUZZ_CHECK(BuildImage(source, &rebuilt, &errors), "the decoded source builds");
  FUZZ_CHECK(std::equal(rebuilt.image.begin(), rebuilt.image.end(), image.begin(), image.end()),
             "the decoded source rebuilds the same bytes");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  UseMemoryTempDir();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> image = ImageFromInput(data, size);
  // For a look at a reproducer's image with docbuild --check or --decode.
  if (const char* dump = std::getenv("FUZZ_DUMP_IMAGE"))
    std::ofstream(dump, std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()),
               static_cast<std::streamsize>(image.size()));
  const ImageReport report = CheckImage(image);
  FUZZ_CHECK(report.blocks == 0 || ImageSize(report.blocks) == image.size(), "blocks");
  if (!report.ok()) return 0;
  DecodeEveryLine(image);
  // The slow part, on request: the whole document printed and sent, and decoded, which
  // builds the image again up to three times.
  const bool whole = BlocksOfImageSize(size) != 0;
  const bool slow_part = !whole && size > 0 && (data[0] & 0x40);
  RunViewerOver(image, OptionsFor(data, size), slow_part);
  if (slow_part) CheckDecodes(image);
  return 0;
}
