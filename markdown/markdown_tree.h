// A Markdown text read through md4c into a tree of blocks, each with the characters it shows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "publish/manuscript.h"

/// The highlights a character can carry, as the manuscript markup names them.
enum class Highlight : uint8_t { kNone, kA, kB, kC };

/// Where a link ends, a character kLinkMark + n stands for link n (MdDocument::links).
inline constexpr char32_t kLinkMark = 0x110000;
/// Where a footnote is referred to, kNoteMark + n stands for note n (MdDocument::notes).
inline constexpr char32_t kNoteMark = 0x200000;
/// A hard line break within a paragraph.
inline constexpr char32_t kHardBreak = U'\n';

/// One shown character: already one that code page 437 holds, with its highlight and the
/// Markdown line it comes from.
struct MdChar {
  char32_t c = 0;
  Highlight highlight = Highlight::kNone;
  int line = 0;
};
using MdText = std::vector<MdChar>;

enum class MdKind {
  kDocument,
  kQuote,
  kBulletList,
  kNumberedList,
  kItem,
  kRule,
  kHeading,
  kCode,
  kParagraph,
  kTable,
  kTableRow,
  kTableCell,
};

enum class MdAlign { kLeft, kCentre, kRight };

struct MdBlock {
  MdKind kind = MdKind::kDocument;
  int line = 0;           // Markdown line of its first character (or the line read before it)
  int level = 0;          // heading: 1..6
  bool tight = false;     // list: items without blank lines between them
  unsigned start = 1;     // numbered list: the first number
  int task = -1;          // item: -1 no task, 0 open, 1 done
  bool run = false;       // code: the info string is "run"
  bool head = false;      // table row: a row of the table's head
  bool implicit = false;  // paragraph: the text of a tight list item
  bool html = false;      // heading: an HTML heading
  MdAlign align = MdAlign::kLeft;  // table cell
  MdText text;                     // paragraph, heading, cell; code: verbatim, lines ended by '\n'
  std::vector<MdBlock> children;
};

struct MdLink {
  std::u32string address;  // as code page 437 characters
  bool is_text = false;    // the link's text is its address (an autolink)
};

struct MdNote {
  std::u32string label;
  MdText text;
};

struct MdDocument {
  MdBlock root;
  std::vector<MdLink> links;
  std::vector<MdNote> notes;  // the footnotes that the text refers to
  std::vector<SourceError> warnings;
};

/// Reads CommonMark with the GitHub tables, strikethrough and task lists. Line numbers count
/// from first_line, the Markdown line of the text's first byte. Characters without a stand-in
/// in code page 437 become '?' with one warning per character; raw HTML is dropped with a
/// warning per line. False only when md4c fails (out of memory).
bool ReadMarkdown(std::string_view text, int first_line, MdDocument* doc);

/// A piece of text that md4c hands over, as far as it may be read: one that starts within the
/// input or at its very end stops at the input's end, whatever length md4c gives it (a piece
/// at the end, empty by rights, has come with a length of one); md4c's own pieces (the blank
/// of a soft break, say) lie elsewhere and are as given.
std::string_view InputPiece(std::string_view input, const char* text, size_t size);

/// The characters of a text without highlights, links or breaks (a break becomes a blank).
std::u32string PlainText(const MdText& text);

/// The text cut to at most `limit` characters, at a blank when one stands in its second half.
std::u32string CutAtWord(std::u32string text, size_t limit);
