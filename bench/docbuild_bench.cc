// Building an image from a generated manuscript of about 250 KB, through the library.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "publish/image_builder.h"

namespace {

// Prose made of common English words, in lines of at most 76 characters, with sections,
// highlights, tabs and now and then a boxed note and a picture.
std::string GeneratedManuscript(size_t size) {
  // Order matters here: the draw below favours low indexes, so moving a word changes how often it
  // appears.
  static const char* const kWords[] = {
      "the",     "of",        "and",       "to",          "a",         "in",        "is",
      "that",    "for",       "it",        "as",          "with",      "be",        "on",
      "not",     "this",      "are",       "by",          "or",        "which",     "from",
      "have",    "an",        "they",      "you",         "were",      "their",     "one",
      "all",     "we",        "can",       "there",       "been",      "if",        "more",
      "when",    "will",      "would",     "who",         "so",        "no",        "program",
      "file",    "screen",    "document",  "section",     "printer",   "command",   "option",
      "press",   "enter",     "menu",      "information", "directory", "example",   "version",
      "memory",  "display",   "keyboard",  "function",    "selection", "operation", "through",
      "between", "different", "following", "important",   "questions", "contents",
  };
  std::mt19937 random(2024);
  // Draws k with probability 0.08 * 0.92^k, so "the" leads with about 8% and the tail is rare. The
  // modulo below folds a draw past the 69 entries back to the front: 70 becomes 1, "of".
  std::geometric_distribution<int> rank(0.08);
  std::string out =
      "title: Generated Manual\nheading: A benchmark document\ncompressed: on\nblocks: 2\n---\n";
  std::string line;
  int lines = 0, section = 0;
  while (out.size() < size) {
    const int n = rank(random) % static_cast<int>(std::size(kWords));
    std::string word = kWords[n];
    if (random() % 40 == 0) word = "{A}" + word + "{/A}";
    // The 7 characters of highlight markup count towards the width. A word that does not fit
    // flushes the line and then opens the next one, so no word is lost.
    if (line.size() + word.size() + 1 > 76) {
      if (lines % 300 == 0 && section < 56)
        out += "@section Part " + std::to_string(++section) + "\n";
      if (lines % 97 == 50)
        out +=
            "╔══════════════════════════════╗\n║ Note: see the index below.   ║\n"
            "╚══════════════════════════════╝\n@picture\n"
            "..............::::::::::::::::::::++++++++++++++++########\n@end\n";
      out += (random() % 25 == 0 ? "\t" : "") + line + "\n";
      line.clear();
      ++lines;
    }
    line += (line.empty() ? "" : " ") + word;
    if (random() % 12 == 0) line += random() % 3 ? "," : ".";
  }
  // The loop measures only flushed text, so a last partial line is still pending here.
  out += line + "\n";
  return out;
}

void BM_BuildImage(benchmark::State& state) {
  const std::string source = GeneratedManuscript(250 * 1024);
  for (auto _ : state) {
    BuildResult result;
    std::vector<SourceError> errors;
    if (!BuildImage(source, &result, &errors)) {
      state.SkipWithError(errors.empty() ? "build failed" : errors[0].message.c_str());
      break;
    }
    benchmark::DoNotOptimize(result.image.data());
  }
  // The rate is in manuscript bytes read, not in image bytes produced.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(source.size()));
}
BENCHMARK(BM_BuildImage)->Unit(benchmark::kMillisecond);

}  // namespace
