#include "bench/viewer_vs_less_text.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <string_view>

#include "document/dictionary.h"
#include "document/doc_header.h"

namespace {

// Common words, the most frequent first; the generator draws low ranks more often.
const char* const kWords[] = {
    "the",       "of",        "and",        "to",       "a",         "in",        "is",
    "that",      "for",       "it",         "as",       "with",      "be",        "on",
    "not",       "this",      "are",        "by",       "or",        "which",     "from",
    "have",      "an",        "they",       "you",      "were",      "their",     "one",
    "all",       "can",       "there",      "been",     "if",        "more",      "when",
    "will",      "would",     "who",        "so",       "no",        "file",      "line",
    "value",     "option",    "system",     "program",  "name",      "form",      "number",
    "function",  "output",    "printer",    "screen",   "document",  "section",   "press",
    "turn",      "library",   "following",  "figure",   "direction", "different", "directory",
    "attribute", "pressing",  "format",     "turning",  "your",      "then",      "time",
    "type",      "code",      "table",      "page",     "text",      "key",       "menu",
    "command",   "example",   "version",    "memory",   "display",   "keyboard",  "selection",
    "between",   "through",   "important",  "contents", "position",  "computer",  "reader",
    "article",   "issue",     "monthly",    "column",   "letter",    "review",    "price",
    "disk",      "drive",     "cable",      "port",     "serial",    "colour",    "mode",
    "words",     "lines",     "question",   "answer",   "about",     "under",     "over",
    "before",    "after",     "each",       "every",    "small",     "large",     "first",
    "last",      "next",      "other",      "same",     "new",       "old",       "good",
};
constexpr int kWordCount = static_cast<int>(std::size(kWords));

// A line of a paragraph is filled up to the caller's budget of stored bytes (its closing line
// to 4..7) and this many characters. With a budget of 9, 16,800 lines of this prose take
// about 126,600 of the 129,024 bytes of two text blocks.
constexpr size_t kMaxWidth = 76;

struct Token {
  std::string plain;   // as decoded
  std::string stored;  // with the highlight codes, for the size estimate
  std::string source;  // with the markup
};

class Prose {
 public:
  explicit Prose(uint32_t seed) : random_(seed), rank_(0.07) {}

  // The next word, with a sentence start, a comma or a full stop where they fall.
  Token Next() {
    Token t;
    if (sentence_left_ == 0) {
      sentence_left_ = 5 + static_cast<int>(random_() % 9);
      static const char* const kStarts[] = {"The", "The", "The", "If", "This", "When"};
      t.plain = kStarts[random_() % std::size(kStarts)];
      t.stored = t.source = t.plain;
      --sentence_left_;
      return t;
    }
    const std::string word = kWords[rank_(random_) % kWordCount];
    t.plain = word;
    if (random_() % 30 == 0) {
      t.stored = "\x06" + word + "\x05";
      t.source = "{A}" + word + "{/A}";
    } else {
      t.stored = t.source = word;
    }
    if (--sentence_left_ == 0) {
      t.plain += '.';
      t.stored += '.';
      t.source += '.';
    } else if (random_() % 10 == 0) {
      t.plain += ',';
      t.stored += ',';
      t.source += ',';
    }
    return t;
  }

  uint32_t Draw(uint32_t n) { return random_() % n; }

 private:
  std::mt19937 random_;
  std::geometric_distribution<int> rank_;
  int sentence_left_ = 0;
};

}  // namespace

int CodedSize(const std::string& text) {
  // cost[i]: the fewest bytes for text[i..]; a code covers one dictionary expansion.
  const int n = static_cast<int>(text.size());
  std::vector<int> cost(n + 1, 0);
  for (int i = n - 1; i >= 0; --i) {
    int best = cost[i + 1] + 1;
    const std::string_view rest(text.data() + i, n - i);
    for (int c = kFirstDictionaryCode; c <= kLastDictionaryCode; ++c) {
      const std::string_view e = Expansion(static_cast<uint8_t>(c));
      if (rest.starts_with(e)) best = std::min(best, cost[i + e.size()] + 1);
    }
    cost[i] = best;
  }
  return cost[0];
}

GeneratedText MakeGeneratedText(int line_count, int line_budget) {
  GeneratedText out;
  out.hit_word = "zephyr";
  out.miss_word = "quixotic";
  out.hit_line = line_count - 100;
  out.source =
      "title: Generated handbook\n"
      "heading: " + std::to_string(line_count) + " lines of prose\n"
      "compressed: on\n"
      "blocks: 2\n"
      "---\n";
  std::vector<std::string> source_lines;
  auto add = [&](const std::string& plain, const std::string& source) {
    out.lines.push_back(plain);
    source_lines.push_back(source);
  };
  add("Handbook of the generated system", "Handbook of the generated system");
  add("", "");

  Prose prose(16800);
  Token pending = prose.Next();
  int chapter = 0, paragraph_left = 0;
  const int last = line_count - 1;  // the closing line comes after
  while (static_cast<int>(out.lines.size()) < last) {
    const int n = static_cast<int>(out.lines.size()) + 1;  // the line about to be added
    if (n % 400 == 3 && n + 2 <= last) {
      const std::string title = "Chapter " + std::to_string(++chapter);
      add(title, title);
      add("", "");
      continue;
    }
    // One paragraph line: words while the coded line stays within the budget. The last
    // line of a paragraph is shorter, and a blank line follows it.
    if (paragraph_left == 0) paragraph_left = 4 + static_cast<int>(prose.Draw(5));
    const bool closing = --paragraph_left == 0;
    const int budget = closing ? 4 + static_cast<int>(prose.Draw(4)) : line_budget;
    Token line = pending;
    for (;;) {
      pending = prose.Next();
      const std::string stored = line.stored + " " + pending.stored;
      if (CodedSize(stored) > budget || line.plain.size() + 1 + pending.plain.size() > kMaxWidth) {
        break;
      }
      line.plain += " " + pending.plain;
      line.stored = stored;
      line.source += " " + pending.source;
    }
    add(line.plain, line.source);
    if (closing && static_cast<int>(out.lines.size()) < last) add("", "");
  }
  add("The end of the handbook.", "The end of the handbook.");
  // The one line that holds the hit word, in place of a line of prose.
  const std::string hit = "the " + out.hit_word + " value";
  out.lines[out.hit_line - 1] = source_lines[out.hit_line - 1] = hit;

  for (const std::string& s : source_lines) {
    out.source += s;
    out.source += '\n';
  }
  return out;
}
