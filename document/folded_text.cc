#include "document/folded_text.h"

#include <cstring>

namespace {

constexpr uint64_t kEveryByte = 0x0101010101010101u;
constexpr uint64_t kHighBits = 0x8080808080808080u;

// "a".."z" upper-cased, eight bytes at a time: in each byte's low seven bits, adding
// 0x80 - 'a' sets the high bit from 'a' up and adding 0x80 - '{' from '{' up (no carry
// leaves a byte); bytes from 0x80 up are no letters. A letter loses its 0x20 bit.
void FoldAToZ(char* chars, size_t size) {
  size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    uint64_t word;
    std::memcpy(&word, chars + i, 8);
    const uint64_t low = word & ~kHighBits;
    const uint64_t from_a = low + (0x80 - 'a') * kEveryByte;
    const uint64_t from_brace = low + (0x80 - '{') * kEveryByte;
    word ^= (from_a & ~from_brace & ~word & kHighBits) >> 2;
    std::memcpy(chars + i, &word, 8);
  }
  for (; i < size; ++i)
    if (chars[i] >= 'a' && chars[i] <= 'z') chars[i] = static_cast<char>(chars[i] - 'a' + 'A');
}

}  // namespace

FoldedText FoldDocumentText(Document& doc, uint16_t line_count) {
  FoldedText text;
  // Room for the longest lines is reserved but only what is written is ever touched, so the
  // memory held is the decoded text's size and the buffer is never copied as it grows.
  text.chars.reserve(static_cast<size_t>(line_count) * kMaxLineText);
  text.lengths.reserve(line_count);
  text.starts.reserve(line_count / FoldedText::kLinesPerStart + 1);
  for (int n = 1; n <= line_count + 1; ++n) {
    if ((n - 1) % FoldedText::kLinesPerStart == 0)
      text.starts.push_back(static_cast<uint32_t>(text.chars.size()));
    if (n > line_count) break;
    const LineText line = GetLineText(doc, static_cast<uint16_t>(n), false);
    text.chars.append(line.chars, line.length);
    text.lengths.push_back(line.length);
  }
  FoldAToZ(text.chars.data(), text.chars.size());
  return text;
}
