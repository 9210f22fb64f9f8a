/*
 * Turns footnotes written as plain text into numbered notes of the document. ReadFootnotes walks
 * the block tree three times: it collects the definitions into the document's notes, replaces each
 * reference to a known label by one mark character that carries the note's index, and then removes
 * definition paragraphs. The order matters, since marking needs the full label map and removal
 * needs to know which notes were referred to.
 */
#include "markdown/markdown_footnotes.h"

#include <functional>
#include <map>
#include <optional>

namespace {

// The label of a reference "[^label]" starting at text[at], and the position after it.
std::optional<std::pair<std::u32string, size_t>> LabelAt(const MdText& text, size_t at) {
  // The shortest reference, "[^a]", takes four characters, so text[at + 3] must exist.
  if (at + 3 >= text.size() || text[at].c != U'[' || text[at + 1].c != U'^') return std::nullopt;
  std::u32string label;
  for (size_t i = at + 2; i < text.size(); ++i) {
    const char32_t c = text[i].c;
    if (c == U']') {
      if (label.empty()) return std::nullopt;
      return std::make_pair(label, i + 1);
    }
    if (c == U' ' || c == U'[' || c >= kLinkMark || c == kHardBreak) return std::nullopt;
    label.push_back(c);
  }
  return std::nullopt;
}

bool IsDefinitionAt(const MdText& text, size_t at) {
  const auto l = LabelAt(text, at);
  return l && l->second < text.size() && text[l->second].c == U':';
}

MdText Trimmed(MdText t) {
  while (!t.empty() && (t.back().c == U' ' || t.back().c == kHardBreak)) t.pop_back();
  size_t lead = 0;
  while (lead < t.size() && t[lead].c == U' ') ++lead;
  t.erase(t.begin(), t.begin() + static_cast<std::ptrdiff_t>(lead));
  return t;
}

// Calls f on each block list of the tree, a list before the lists within it.
void ForEachList(std::vector<MdBlock>* blocks,
                 const std::function<void(std::vector<MdBlock>*)>& f) {
  // The list is handed to f before the loop starts, so f may erase blocks from it.
  f(blocks);
  for (MdBlock& b : *blocks) ForEachList(&b.children, f);
}

struct Definition {
  std::u32string label;
  MdText text;
};

// The notes a definition paragraph holds: one or more "[^label]: text" in a row.
std::vector<Definition> Definitions(const MdText& text) {
  std::vector<Definition> out;
  for (size_t i = 0; i < text.size(); ++i) {
    // A later definition in the paragraph needs a space or hard break before it: in "[^a]: x [^b]:
    // y" both start a note, but in "[^a]: x[^b]: y" the second stays in the text of a.
    const bool starts = i == 0 || text[i - 1].c == U' ' || text[i - 1].c == kHardBreak;
    if (!starts || !IsDefinitionAt(text, i)) {
      if (!out.empty()) out.back().text.push_back(text[i]);
      continue;
    }
    const auto l = LabelAt(text, i);
    out.push_back({l->first, {}});
    i = l->second;  // the ':'
  }
  for (Definition& d : out) d.text = Trimmed(d.text);
  return out;
}

bool IsDefinition(const MdBlock& b) {
  return b.kind == MdKind::kParagraph && IsDefinitionAt(b.text, 0);
}

}  // namespace

void ReadFootnotes(MdDocument* doc) {
  std::map<std::u32string, size_t> notes;  // each label's note
  // emplace keeps the first entry, so a label defined twice keeps its first note.
  for (size_t i = 0; i < doc->notes.size(); ++i) notes.emplace(doc->notes[i].label, i);
  ForEachList(&doc->root.children, [&](std::vector<MdBlock>* blocks) {
    for (const MdBlock& b : *blocks)
      if (IsDefinition(b))
        for (Definition& d : Definitions(b.text))
          if (notes.emplace(d.label, doc->notes.size()).second)
            doc->notes.push_back({d.label, std::move(d.text)});
  });
  if (notes.empty()) return;
  std::vector<bool> referred(doc->notes.size(), false);
  auto mark = [&](MdText* text) {
    MdText out;
    for (size_t i = 0; i < text->size(); ++i) {
      const auto l = LabelAt(*text, i);
      const auto it = l ? notes.find(l->first) : notes.end();
      if (it == notes.end()) {
        out.push_back((*text)[i]);
        continue;
      }
      referred[it->second] = true;
      out.push_back(
          {kNoteMark + static_cast<char32_t>(it->second), (*text)[i].highlight, (*text)[i].line});
      // The loop's ++i then lands just after the ']': for "[^a]" at 5, second is 9 and i becomes
      // 8.
      i = l->second - 1;
    }
    *text = std::move(out);
  };
  ForEachList(&doc->root.children, [&](std::vector<MdBlock>* blocks) {
    // Definition paragraphs stay unmarked because the last pass parses their labels again; code
    // keeps its brackets literally.
    for (MdBlock& b : *blocks)
      if (!IsDefinition(b) && b.kind != MdKind::kCode) mark(&b.text);
  });
  // A reference within a note's text counts as well, even when nothing refers to that note.
  for (MdNote& n : doc->notes) mark(&n.text);
  // A definition goes from the text once the text refers to each of its notes.
  ForEachList(&doc->root.children, [&](std::vector<MdBlock>* blocks) {
    std::erase_if(*blocks, [&](const MdBlock& b) {
      if (!IsDefinition(b)) return false;
      // One unreferred label keeps the whole paragraph. The first pass entered each of these
      // labels, so at() finds them.
      for (const Definition& d : Definitions(b.text))
        if (!referred[notes.at(d.label)]) return false;
      return true;
    });
  });
}
