#include "publish/dictionary_coder.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "document/dictionary.h"

namespace {

// The text a coded line stands for.
std::string Expand(const std::string& stored) {
  std::string text;
  for (char c : stored) {
    const uint8_t b = static_cast<uint8_t>(c);
    if (IsDictionaryCode(b))
      text += Expansion(b);
    else
      text.push_back(c);
  }
  return text;
}

// The fewest stored bytes for text, by trying every parse.
int FewestBytes(std::string_view text) {
  if (text.empty()) return 0;
  int best = 1 + FewestBytes(text.substr(1));
  for (const DictionaryEntry& e : Dictionary)
    if (text.starts_with(e.view())) best = std::min(best, 1 + FewestBytes(text.substr(e.length)));
  return best;
}

// Longest match first, as a simple coder would do it.
int GreedyBytes(std::string_view text) {
  int bytes = 0;
  while (!text.empty()) {
    size_t take = 1;
    for (const DictionaryEntry& e : Dictionary)
      if (text.starts_with(e.view())) take = std::max<size_t>(take, e.length);
    text.remove_prefix(take);
    ++bytes;
  }
  return bytes;
}

// Texts where two entries overlap: the head of one followed by the whole of another whose
// start is the first one's tail. Greedy coding goes wrong on such texts, if anywhere.
std::vector<std::string> OverlapTexts() {
  std::vector<std::string> texts;
  for (const DictionaryEntry& a : Dictionary)
    for (const DictionaryEntry& b : Dictionary)
      for (size_t tail = 1; tail < a.length; ++tail) {
        const std::string_view av = a.view(), bv = b.view();
        if (bv.starts_with(av.substr(tail)))
          texts.push_back(std::string(av.substr(0, tail)) + std::string(bv));
      }
  return texts;
}

TEST(ShortestCoding, IsOptimalWhereGreedyCodingIsNot) {
  const std::vector<std::string> texts = OverlapTexts();
  ASSERT_FALSE(texts.empty());
  int greedy_worse = 0;
  for (const std::string& text : texts) {
    const std::string stored = ShortestCoding(text);
    EXPECT_EQ(Expand(stored), text);
    EXPECT_EQ(static_cast<int>(stored.size()), FewestBytes(text)) << text;
    greedy_worse += GreedyBytes(text) > static_cast<int>(stored.size());
  }
  EXPECT_GT(greedy_worse, 0) << "no text among " << texts.size() << " where greedy loses";
}

TEST(ShortestCoding, CodesOnlyCodableCharacters) {
  const DictionaryEntry* longest = &Dictionary[0];
  for (const DictionaryEntry& e : Dictionary)
    if (e.length > longest->length) longest = &e;
  const std::string text(longest->view());
  ASSERT_LT(ShortestCoding(text).size(), text.size());

  EXPECT_EQ(ShortestCoding(text, std::vector<bool>(text.size(), false)), text);
  // One character that may not be coded splits the entry: no code covers it.
  for (size_t i = 0; i < text.size(); ++i) {
    std::vector<bool> codable(text.size(), true);
    codable[i] = false;
    const std::string stored = ShortestCoding(text, codable);
    EXPECT_EQ(Expand(stored), text);
    size_t at = 0;
    for (char c : stored) {
      const uint8_t b = static_cast<uint8_t>(c);
      const size_t length = IsDictionaryCode(b) ? Expansion(b).size() : 1;
      if (IsDictionaryCode(b)) {
        EXPECT_FALSE(at <= i && i < at + length) << "position " << i;
      }
      at += length;
    }
  }
}

TEST(ShortestCoding, EmptyAndUncodableText) {
  EXPECT_EQ(ShortestCoding(""), "");
  EXPECT_EQ(ShortestCoding("\x01\x02"), "\x01\x02");
}

}  // namespace
