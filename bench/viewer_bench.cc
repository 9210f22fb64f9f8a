// The viewer in-process on the memory platform: drawing a full 50-row page of dense,
// highlighted, dictionary-coded lines, and a whole-document search that misses over the
// generated 16,800-line image (the one viewer_vs_less shows), in ms and decoded MB/s.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/viewer_vs_less_text.h"
#include "document/dictionary.h"
#include "document/line_decoder.h"
#include "input/upper_cased.h"
#include "platform/memory_platform.h"
#include "search/find_text.h"
#include "tests/fixtures/viewer_fixture.h"
#include "tools/image_builder.h"
#include "viewer/page.h"

namespace {

constexpr int kRows = 50;

// Stored lines that decode to about 90 characters each: dictionary codes of four to six
// characters, with highlights A and B on a few words, so that every cell of the page is
// written and the renderer switches attributes several times a row.
ImageSpec DensePageSpec() {
  std::vector<std::string> lines;
  for (int n = 0; n < 2 * kRows; ++n) {
    std::string line;
    for (int k = 0; k < 20; ++k) {
      const int code = 207 + (n * 7 + k * 3) % (kLastDictionaryCode - 207 + 1);
      if (k % 6 == 1) line += '\x06';
      if (k % 6 == 4) line += '\x10';
      line += static_cast<char>(code);
      if (k % 6 == 2) line += '\x05';
      if (k % 6 == 5) line += '\x11';
    }
    lines.push_back(line);
  }
  ImageSpec spec = SpecWithLines(lines);
  spec.Title = "Dense page";
  spec.Compressed = 1;
  return spec;
}

void BM_DrawPage50Rows(benchmark::State& state) {
  ViewerFixture f(DensePageSpec(), MemoryPlatformOptions{.rows = kRows});
  f.Start();
  if (f.v.rows() != kRows) {
    state.SkipWithError("the viewer did not take 50 rows");
    return;
  }
  // Every body row full, in more than one attribute.
  for (int r = 2; r < kRows; ++r) {
    bool mixed = false;
    for (int c = 2; c <= 80; ++c) mixed |= f.platform->At(c, r).attr != f.platform->At(1, r).attr;
    if (f.Row(r).find_last_not_of(' ') != 79 || !mixed) {
      state.SkipWithError(("row " + std::to_string(r) + " is not dense: " + f.Row(r)).c_str());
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
  const GeneratedText text = MakeGeneratedText();
  BuildResult built;
  std::vector<SourceError> errors;
  if (!BuildImage(text.source, &built, &errors)) {
    state.SkipWithError(errors.empty() ? "build failed" : errors[0].message.c_str());
    return;
  }
  auto platform = std::make_unique<MemoryPlatform>(MemoryPlatformOptions{.rows = kRows});
  Viewer v = MakeViewer(platform.get(), built.image, {});
  InitModules(v);
  StartViewer(v);
  double decoded = 0;
  for (int n = 1; n <= v.LineCount; ++n)
    decoded += GetLineText(v.doc, static_cast<uint16_t>(n), false).length;

  SearchState& s = v.search;
  s.SearchText = text.miss_word;
  s.UpperSearchText = UpperCased(s.SearchText);
  s.GlobalSearch = true;
  s.SearchFirst = 1;
  s.SearchLast = v.LineCount;
  for (auto _ : state) {
    s.ResumeLine = 0;  // a repeat starts after the last hit, here from line 1
    FindText(v, true);
  }
  if (s.ResumeLine != 0) state.SkipWithError("the search found the word");
  state.counters["lines"] = v.LineCount;
  state.counters["MB_decoded"] =
      benchmark::Counter(decoded / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SearchMissWholeDocument)->Unit(benchmark::kMillisecond);

}  // namespace
