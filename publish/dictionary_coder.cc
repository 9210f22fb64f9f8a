/*
 * Finds the shortest coding by dynamic programming: costs are worked out from the end of the text
 * to its start, and the steps chosen on the way are then followed forwards to write the result.
 * The candidates come from one index of the dictionary, built at the first call and kept for later
 * ones.
 */
#include "publish/dictionary_coder.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "document/dictionary.h"

namespace {

struct Candidate {
  std::string_view text;
  uint8_t code;
};

// The dictionary entries grouped by first character, longest first, then by code.
struct EntryIndex {
  std::array<std::vector<Candidate>, 256> by_first;

  EntryIndex() {
    for (int code = kFirstDictionaryCode; code <= kLastDictionaryCode; ++code) {
      const DictionaryEntry& e = Dictionary[code - kFirstDictionaryCode];
      // An empty entry has no first character to be grouped by, and a length beyond the array
      // would read past it.
      if (e.length == 0 || e.length > sizeof e.text) continue;
      by_first[static_cast<uint8_t>(e.text[0])].push_back({e.view(), static_cast<uint8_t>(code)});
    }
    for (auto& list : by_first)
      std::stable_sort(list.begin(), list.end(), [](const Candidate& a, const Candidate& b) {
        // The sort is stable, so entries of equal length stay in code order.
        return a.text.size() > b.text.size();
      });
  }
};

const EntryIndex& Index() {
  static const EntryIndex index;
  return index;
}

}  // namespace

std::string ShortestCoding(std::string_view text, const std::vector<bool>& codable) {
  const size_t n = text.size();
  // cost[i]: fewest bytes for text[i..n); step[i]: 0 to store text[i] as it is, else the
  // code taken at i.
  std::vector<int> cost(n + 1, 0);
  std::vector<const Candidate*> step(n, nullptr);
  // run[i]: how many codable characters start at i.
  std::vector<size_t> run(n + 1, 0);
  // Flags 1 1 0 1 give runs 2 1 0 1; a code longer than the run would cover an uncodable character
  // or pass the end.
  for (size_t i = n; i-- > 0;) run[i] = codable[i] ? run[i + 1] + 1 : 0;

  const EntryIndex& index = Index();
  for (size_t i = n; i-- > 0;) {
    cost[i] = 1 + cost[i + 1];
    if (run[i] == 0) continue;
    for (const Candidate& c : index.by_first[static_cast<uint8_t>(text[i])]) {
      const size_t len = c.text.size();
      if (len > run[i] || text.compare(i, len, c.text) != 0) continue;
      // Only a strict gain replaces the choice: on a tie the character stays, or else the longer
      // entry tried before.
      if (1 + cost[i + len] < cost[i]) {
        cost[i] = 1 + cost[i + len];
        step[i] = &c;
      }
    }
  }
  std::string out;
  out.reserve(cost[0]);
  for (size_t i = 0; i < n;) {
    if (step[i] == nullptr) {
      out.push_back(text[i]);
      ++i;
    } else {
      out.push_back(static_cast<char>(step[i]->code));
      i += step[i]->text.size();
    }
  }
  return out;
}

std::string ShortestCoding(std::string_view text) {
  return ShortestCoding(text, std::vector<bool>(text.size(), true));
}
