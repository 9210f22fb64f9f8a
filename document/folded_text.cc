#include "document/folded_text.h"

FoldedText FoldDocumentText(Document& doc, uint16_t line_count) {
  FoldedText text;
  // Room for the longest lines is reserved but only what is written is ever touched, so the
  // memory held is the decoded text's size and the buffer is never copied as it grows.
  text.chars.reserve(static_cast<size_t>(line_count) * kMaxLineText);
  text.starts.reserve(static_cast<size_t>(line_count) + 1);
  for (int n = 1; n <= line_count; ++n) {
    text.starts.push_back(static_cast<uint32_t>(text.chars.size()));
    const LineText line = GetLineText(doc, static_cast<uint16_t>(n), false);
    text.chars.append(line.chars, line.length);
  }
  text.starts.push_back(static_cast<uint32_t>(text.chars.size()));
  for (char& c : text.chars)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}
