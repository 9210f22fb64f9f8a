/*
 * Cuts an HTML fragment into pieces in one forward pass, with no nesting or matching of tags.
 * SplitHtml looks for each '<', puts the text before it in a piece of its own, and has ReadTag
 * read a tag and say where to go on. Text pieces are views into the input, so the input must
 * outlive them; names and attribute values are copies.
 */
#include "markdown/markdown_html.h"

#include <cctype>

namespace {

// The cast matters: isalpha is undefined for a negative char, which a UTF-8 byte can be.
bool IsLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// A tag from its '<' at `pos`; returns the offset after it.
size_t ReadTag(std::string_view html, size_t pos, HtmlPiece* tag) {
  tag->kind = HtmlPiece::kTag;
  size_t i = pos + 1;
  if (html[i] == '/') {
    tag->closing = true;
    ++i;
  }
  const size_t name = i;
  while (i < html.size() && !IsBlank(html[i]) && html[i] != '>' && html[i] != '/') ++i;
  tag->name = Lower(html.substr(name, i - name));
  while (i < html.size() && html[i] != '>') {
    if (IsBlank(html[i]) || html[i] == '/') {
      ++i;
      continue;
    }
    const size_t key = i;
    while (i < html.size() && !IsBlank(html[i]) && html[i] != '=' && html[i] != '>') ++i;
    const std::string attribute = Lower(html.substr(key, i - key));
    while (i < html.size() && IsBlank(html[i])) ++i;
    // An attribute without a value ends here; i already stands on the next one, on '>' or at the
    // end.
    if (i >= html.size() || html[i] != '=') continue;
    ++i;
    while (i < html.size() && IsBlank(html[i])) ++i;
    size_t start = i, end;
    if (i < html.size() && (html[i] == '"' || html[i] == '\'')) {
      // A quoted value may hold '>' without ending the tag.
      const size_t close = html.find(html[i], i + 1);
      start = i + 1;
      end = close == std::string_view::npos ? html.size() : close;
      i = end == html.size() ? end : end + 1;
    } else {
      while (i < html.size() && !IsBlank(html[i]) && html[i] != '>') ++i;
      end = i;
    }
    if (attribute == "href") tag->href = html.substr(start, end - start);
    if (attribute == "alt") tag->alt = html.substr(start, end - start);
  }
  return i < html.size() ? i + 1 : i;
}

}  // namespace

std::vector<HtmlPiece> SplitHtml(std::string_view html) {
  std::vector<HtmlPiece> pieces;
  size_t text = 0;  // the start of the text not yet taken
  auto take_text = [&](size_t end) {
    if (end > text) {
      HtmlPiece& p = pieces.emplace_back();
      p.offset = text;
      p.text = html.substr(text, end - text);
    }
  };
  for (size_t pos = 0; pos < html.size();) {
    const size_t lt = html.find('<', pos);
    if (lt == std::string_view::npos) break;
    const std::string_view after = html.substr(lt + 1);
    const bool comment = after.starts_with("!--");
    const bool declaration = !comment && (after.starts_with('!') || after.starts_with('?'));
    const bool tag = (!after.empty() && IsLetter(after[0])) ||
                     (after.size() > 1 && after[0] == '/' && IsLetter(after[1]));
    if (!comment && !declaration && !tag) {
      // `text` stays put, so "a < b" comes out as one piece.
      pos = lt + 1;
      continue;
    }
    take_text(lt);
    HtmlPiece piece;
    piece.offset = lt;
    if (tag) {
      pos = ReadTag(html, lt, &piece);
    } else {
      piece.kind = HtmlPiece::kComment;
      // Searching from just after the '<' lets "<!-->" count as a whole comment.
      const size_t end = html.find(comment ? "-->" : ">", lt + 1);
      pos = end == std::string_view::npos ? html.size() : end + (comment ? 3 : 1);
    }
    pieces.push_back(std::move(piece));
    text = pos;
  }
  take_text(html.size());
  return pieces;
}
