// Converting Markdown into a manuscript: the largest Markdown file under /usr/share/doc that
// builds into an image, and the same converted and built.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "publish/image_builder.h"
#include "markdown/markdown_converter.h"

namespace {

namespace fs = std::filesystem;

struct Largest {
  std::string path, text;
};

// The largest plain .md file whose manuscript builds; empty when there is none.
const Largest& LargestThatFits() {
  // The walk and the trial builds run once, on the first call, which both benchmarks make before
  // their timed loop; they then share one file.
  static const Largest largest = [] {
    std::vector<std::pair<uintmax_t, fs::path>> files;
    std::error_code ec;
    // Each increment sets ec anew, so a failed query on one entry does not stop the walk, while a
    // failed step or a missing directory ends it without throwing.
    for (fs::recursive_directory_iterator it("/usr/share/doc", ec), end; !ec && it != end;
         it.increment(ec))
      if (it->is_regular_file(ec) && IsMarkdownPath(it->path().string()))
        files.push_back({it->file_size(ec), it->path()});
    // Sorting through reverse iterators puts the largest size first, so the first file that passes
    // is the answer and smaller ones are not read.
    std::sort(files.rbegin(), files.rend());
    for (const auto& [size, path] : files) {
      std::ifstream in(path, std::ios::binary);
      std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      MarkdownManuscript m;
      std::vector<SourceError> errors;
      BuildResult result;
      // A manuscript that converts can still fail to build, so both steps must succeed.
      if (MarkdownToManuscript(text, &m, &errors) && BuildImage(m.source, &result, &errors))
        return Largest{path.string(), std::move(text)};
    }
    // Empty text is what the benchmarks test for before they skip.
    return Largest{};
  }();
  return largest;
}

void BM_MarkdownToManuscript(benchmark::State& state) {
  const Largest& file = LargestThatFits();
  if (file.text.empty()) return state.SkipWithError("no Markdown file under /usr/share/doc fits");
  state.SetLabel(file.path);
  for (auto _ : state) {
    MarkdownManuscript m;
    std::vector<SourceError> errors;
    // The result goes unchecked because this same text already converted in LargestThatFits.
    MarkdownToManuscript(file.text, &m, &errors);
    benchmark::DoNotOptimize(m.source.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(file.text.size()));
}
BENCHMARK(BM_MarkdownToManuscript)->Unit(benchmark::kMillisecond);

void BM_MarkdownToImage(benchmark::State& state) {
  const Largest& file = LargestThatFits();
  if (file.text.empty()) return state.SkipWithError("no Markdown file under /usr/share/doc fits");
  for (auto _ : state) {
    MarkdownManuscript m;
    std::vector<SourceError> errors;
    BuildResult result;
    MarkdownToManuscript(file.text, &m, &errors);
    BuildImage(m.source, &result, &errors);
    benchmark::DoNotOptimize(result.image.data());
  }
  // Counts Markdown bytes, as the benchmark above does, so the two rates compare directly.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(file.text.size()));
}
BENCHMARK(BM_MarkdownToImage)->Unit(benchmark::kMillisecond);

}  // namespace
