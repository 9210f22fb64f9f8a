/*
 * Turns GitHub's alert markers into label lines. The walk visits the tree depth first and edits in
 * place the text of a quote's first paragraph; the tree keeps its shape. A marker is looked up in
 * a fixed table, and a quote that matches none stays as it is.
 */
#include "markdown/markdown_alerts.h"

#include <string_view>

namespace {

struct Alert {
  std::u32string_view marker, shown;
};
constexpr Alert kAlerts[] = {
    {U"[!NOTE]", U"Note:"},       {U"[!TIP]", U"Tip:"},         {U"[!IMPORTANT]", U"Important:"},
    {U"[!WARNING]", U"Warning:"}, {U"[!CAUTION]", U"Caution:"},
};

// Folds ASCII letters only, so "[!caution]" finds the table's upper-case marker.
char32_t Upper(char32_t c) { return c >= U'a' && c <= U'z' ? c - U'a' + U'A' : c; }

// The alert whose marker the text starts with, followed by nothing but a blank or a break.
const Alert* AlertOf(const MdText& text) {
  for (const Alert& a : kAlerts) {
    if (text.size() < a.marker.size()) continue;
    bool same = true;
    for (size_t i = 0; i < a.marker.size() && same; ++i) same = Upper(text[i].c) == a.marker[i];
    // The size test comes first, so the character after the marker is read only where one exists.
    // "[!NOTE]x" matches nothing.
    if (same && (text.size() == a.marker.size() || text[a.marker.size()].c == U' ' ||
                 text[a.marker.size()].c == kHardBreak))
      return &a;
  }
  return nullptr;
}

}  // namespace

void MarkAlerts(MdBlock* root) {
  for (MdBlock& b : root->children) {
    MarkAlerts(&b);
    if (b.kind != MdKind::kQuote || b.children.empty() ||
        b.children.front().kind != MdKind::kParagraph)
      continue;
    MdText& text = b.children.front().text;
    const Alert* alert = AlertOf(text);
    if (alert == nullptr) continue;
    const int line = text.front().line;
    size_t rest = alert->marker.size();
    while (rest < text.size() && (text[rest].c == U' ' || text[rest].c == kHardBreak)) ++rest;
    MdText shown;
    for (char32_t c : alert->shown) shown.push_back({c, Highlight::kC, line});
    // A marker with no text after it gives the label alone, without a trailing break.
    if (rest < text.size()) shown.push_back({kHardBreak, Highlight::kNone, line});
    shown.insert(shown.end(), text.begin() + static_cast<std::ptrdiff_t>(rest), text.end());
    text = std::move(shown);
  }
}
