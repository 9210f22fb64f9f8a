// Decoding speed: GetLineText over every line of a full 16,800-line compressed image.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "document/dictionary.h"
#include "document/image_writer.h"
#include "document/line_decoder.h"

namespace {

// Lines of English-like text with dictionary codes, tabs and highlights, sized so that
// 16,800 of them fill both text blocks.
std::vector<uint8_t> FullImage() {
  ImageSpec layout_plan;
  layout_plan.blocks = 2;
  layout_plan.Title = "Benchmark";
  // Two blocks hold 129,024 bytes: about 7.6 stored bytes per line.
  const char* words[] = {"page", "note", "item", "text", "read", "book", "file"};
  for (int n = 0; n < kMaxLines; ++n) {
    std::string line = words[n % 7];
    line += ' ';
    line.push_back(static_cast<char>(kFirstDictionaryCode + (n * 7) % kDictionarySize));
    if (n % 5 == 0) line = "\x06" + line + "\x05\t";
    layout_plan.lines.push_back(line);
  }
  ImageLayout layout;
  std::string error;
  if (!WriteImage(layout_plan, &layout, &error)) std::abort();
  return layout.bytes;
}

void BM_GetLineTextAllLines(benchmark::State& state) {
  std::vector<uint8_t> image = FullImage();
  Document doc;
  BindDocument(image, &doc);
  int64_t decoded = 0;
  for (auto _ : state) {
    for (int n = 1; n <= kMaxLines; ++n) {
      LineText t = GetLineText(doc, static_cast<uint16_t>(n), false);
      decoded += t.length;
      benchmark::DoNotOptimize(t);
    }
  }
  state.counters["lines/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kMaxLines,
                         benchmark::Counter::kIsRate);
  state.SetBytesProcessed(decoded);
}
BENCHMARK(BM_GetLineTextAllLines)->Unit(benchmark::kMillisecond);

// The limit: copying the same number of decoded bytes.
void BM_MemcpyDecodedBytes(benchmark::State& state) {
  std::vector<uint8_t> image = FullImage();
  Document doc;
  BindDocument(image, &doc);
  std::vector<char> all;
  for (int n = 1; n <= kMaxLines; ++n) {
    LineText t = GetLineText(doc, static_cast<uint16_t>(n), false);
    all.insert(all.end(), t.chars, t.chars + t.length);
  }
  std::vector<char> out(all.size());
  for (auto _ : state) {
    std::memcpy(out.data(), all.data(), all.size());
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * all.size());
}
BENCHMARK(BM_MemcpyDecodedBytes)->Unit(benchmark::kMillisecond);

}  // namespace
