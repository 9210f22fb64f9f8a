// The viewer in-process on the memory platform: drawing a full 50-row page of dense,
// highlighted, dictionary-coded lines, and whole-document searches that miss over the
// generated 16,800-line image (the one viewer_vs_less shows, two blocks; and one of seven
// blocks), forward and backward, in ms and decoded MB/s.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/viewer_vs_less_text.h"
#include "document/image_check.h"
#include "document/image_slot.h"
#include "document/line_decoder.h"
#include "input/upper_cased.h"
#include "publish/image_builder.h"
#include "search/find_text.h"
#include "testing/memory_platform.h"
#include "view/page.h"
#include "viewer/start_up.h"

namespace {

constexpr int kRows = 50;

// An image built by docbuild's library from a manuscript source, in a viewer on the memory
// platform with 50 rows, after start-up.
struct InProcessViewer {
  std::unique_ptr<MemoryPlatform> platform =
      std::make_unique<MemoryPlatform>(MemoryPlatformOptions{.rows = kRows});
  std::vector<uint8_t> image;
  Viewer v;

  bool Start(const std::string& source, benchmark::State& state) {
    BuildResult built;
    std::vector<SourceError> errors;
    if (!BuildImage(source, &built, &errors)) {
      state.SkipWithError(errors.empty() ? "build failed" : errors[0].message.c_str());
      return false;
    }
    image = std::move(built.image);
    v = MakeViewer(platform.get(), image, {});
    InitModules(v);
    StartViewer(v);
    if (v.rows() != kRows) {
      state.SkipWithError("the viewer did not take 50 rows");
      return false;
    }
    return true;
  }
};

// The generated 16,800 lines in the two blocks viewer_vs_less shows (state.range(0) 2), or
// with longer lines that fill seven blocks (7).
bool StartOnGeneratedText(InProcessViewer& f, GeneratedText* text, benchmark::State& state) {
  const int blocks = static_cast<int>(state.range(0));
  *text = blocks == 2 ? MakeGeneratedText() : MakeGeneratedText(16800, 60);
  if (blocks != 2) {
    const size_t at = text->source.find("blocks: 2\n");
    text->source.replace(at, 10, "blocks: auto\n");
  }
  if (!f.Start(text->source, state)) return false;
  if (f.image.size() != ImageSize(blocks)) {
    state.SkipWithError(("the text takes " + std::to_string(BlocksOfImageSize(f.image.size())) +
                         " blocks, not " + std::to_string(blocks))
                            .c_str());
    return false;
  }
  return true;
}

// Lines of about 90 characters of dictionary-coded prose with every third word in one of the
// three highlights: every cell of the page is written and the attribute changes often.
std::string DensePageSource() {
  static const char* const kWords[] = {"the function",  "value",     "option",  "system",
                                       "following",     "direction", "form",    "number",
                                       "output of the", "program",   "library", "pressing"};
  static const char* const kMarks[][2] = {{"{A}", "{/A}"}, {"{B}", "{/B}"}, {"{C}", "{/C}"}};
  std::string source = "title: Dense page\ncompressed: on\n---\n";
  for (int n = 0; n < 2 * kRows; ++n) {
    std::string line;
    size_t shown = 0;
    for (int k = 0; shown < 90; ++k) {
      const std::string word = kWords[(n * 5 + k * 7) % std::size(kWords)];
      if (!line.empty()) line += ' ';
      if (k % 3 == 1) {
        const auto& mark = kMarks[(n + k) % 3];
        line += std::string(mark[0]) + word + mark[1];
      } else {
        line += word;
      }
      shown += word.size() + 1;
    }
    source += line + "\n";
  }
  return source;
}

void BM_DrawPage50Rows(benchmark::State& state) {
  InProcessViewer f;
  if (!f.Start(DensePageSource(), state)) return;
  // Every body row full, in more than one attribute.
  for (int r = 2; r < kRows; ++r) {
    bool mixed = false;
    for (int c = 2; c <= 80; ++c) mixed |= f.platform->At(c, r).attr != f.platform->At(1, r).attr;
    const std::string row = f.platform->RowText(r);
    if (row.find_last_not_of(' ') != 79 || !mixed) {
      state.SkipWithError(("row " + std::to_string(r) + " is not dense: " + row).c_str());
      return;
    }
  }
  for (auto _ : state) {
    DrawPage(f.v);
    benchmark::ClobberMemory();
  }
  state.counters["rows/s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * (kRows - 2), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DrawPage50Rows)->Unit(benchmark::kMicrosecond);

// A repeat search (FindText with repeat) from line 1 for a word that is nowhere: every line
// is decoded and compared; the failure message's pause is the memory platform's, not real.
void BM_SearchMissWholeDocument(benchmark::State& state) {
  GeneratedText text;
  InProcessViewer f;
  if (!StartOnGeneratedText(f, &text, state)) return;
  Viewer& v = f.v;
  double decoded = 0;
  for (int n = 1; n <= v.page.LineCount; ++n)
    decoded += GetLineText(v.doc, static_cast<uint16_t>(n), false).length;

  SearchState& s = v.search;
  s.SearchText = text.miss_word;
  s.UpperSearchText = UpperCased(s.SearchText);
  s.GlobalSearch = true;
  s.SearchFirst = 1;
  s.SearchLast = v.page.LineCount;
  for (auto _ : state) {
    s.ResumeLine = 0;  // a repeat starts after the last hit, here from line 1
    FindText(v, true);
  }
  if (s.ResumeLine != 0) state.SkipWithError("the search found the word");
  state.counters["lines"] = v.page.LineCount;
  state.counters["MB_decoded"] =
      benchmark::Counter(decoded / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SearchMissWholeDocument)->Arg(2)->Arg(7)->Unit(benchmark::kMillisecond);

// The same miss backward: N (FindPrevious) with no hit yet and the page at the last line, so
// every line above it, up to line 1, is decoded and compared.
void BM_SearchMissWholeDocumentBackward(benchmark::State& state) {
  GeneratedText text;
  InProcessViewer f;
  if (!StartOnGeneratedText(f, &text, state)) return;
  Viewer& v = f.v;
  double decoded = 0;
  for (int n = 1; n < v.page.LineCount; ++n)
    decoded += GetLineText(v.doc, static_cast<uint16_t>(n), false).length;

  SearchState& s = v.search;
  s.SearchText = text.miss_word;
  s.UpperSearchText = UpperCased(s.SearchText);
  s.SearchFirst = 1;
  s.SearchLast = v.page.LineCount;
  v.view.FirstLine = v.page.LineCount;
  for (auto _ : state) {
    s.ResumeLine = 0;  // no hit yet: the scan starts above the page's first line
    FindPrevious(v);
  }
  if (s.ResumeLine != 0 || v.view.FirstLine != v.page.LineCount)
    state.SkipWithError("the search found the word");
  state.counters["lines"] = v.page.LineCount - 1;
  state.counters["MB_decoded"] =
      benchmark::Counter(decoded / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SearchMissWholeDocumentBackward)->Arg(2)->Arg(7)->Unit(benchmark::kMillisecond);

// What a program does with its own document before the first screen, in-process: the slot
// read and checked, the image checked, the viewer made and started over the generated text of
// two or of seven blocks.
void BM_StartUpFromTheSlot(benchmark::State& state) {
  GeneratedText text;
  InProcessViewer f;
  if (!StartOnGeneratedText(f, &text, state)) return;
  std::vector<uint8_t> program(sizeof(ImageSlot));
  FillSlot(program, 0, f.image);
  const ImageSlot& slot = *reinterpret_cast<const ImageSlot*>(program.data());
  for (auto _ : state) {
    std::span<const uint8_t> image;
    std::string error;
    if (ReadSlot(slot, &image, &error) != SlotState::kFilled || !CheckImage(image).ok()) {
      state.SkipWithError("the slot does not give the image");
      return;
    }
    Viewer v = MakeViewer(f.platform.get(), image, {});
    InitModules(v);
    StartViewer(v);
    benchmark::DoNotOptimize(v.view.FirstLine);
  }
}
BENCHMARK(BM_StartUpFromTheSlot)->Arg(2)->Arg(7)->Unit(benchmark::kMicrosecond);

}  // namespace
