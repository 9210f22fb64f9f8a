/*
 * Turns one body line of the source into its stored bytes, its decoded length and its warnings.
 * EncodeBodyLine chooses a route by the line's form: text goes through markup parsing, a check of
 * its leading mark, a length count and then literal, coded or plain storage, while runs go to the
 * run coder and raw bytes are taken as written. The routes report columns within the text they are
 * given, and EncodeBodyLine moves them to the source line at the end.
 */
#include "publish/line_encoder.h"

#include <vector>

#include "document/dictionary.h"
#include "document/line_decoder.h"
#include "publish/dictionary_coder.h"
#include "publish/run_coder.h"

namespace {

// Byte 255, which a no-break space gives, is outside the range, so it does not by itself make a
// compressed line literal.
bool IsHighByte(uint8_t b) { return b >= 127 && b <= 254; }

// The number of leading units that must be stored as they are: the "-C-" mark, or a program
// line's "[X", options, ':' and command through its ']'. A malformed program line is an error.
bool MarkerLength(const std::vector<Unit>& u, size_t* length, LineError* error) {
  // False past the end, so the lookahead below needs no length checks of its own.
  const auto is = [&](size_t i, char c) { return i < u.size() && u[i].byte == c; };
  *length = 0;
  if (is(0, '-') && is(1, 'C') && is(2, '-')) {
    *length = 3;
    return true;
  }
  if (!(is(0, '[') && is(1, 'X'))) return true;
  // For "[X -P -S:" i goes 2, 5, 8 and stops on the ':'.
  size_t i = 2;
  while (is(i, ' ') && is(i + 1, '-') && (is(i + 2, 'P') || is(i + 2, 'S'))) i += 3;
  // Units know their source column, which differs from i + 1 once markup comes before them. If the
  // line ends here, the error points one past its last character: 3 for "[X".
  const int column = i < u.size() ? u[i].column : u.back().column + 1;
  if (!is(i, ':')) {
    *error = {column,
              "a program line is [X, options ' -P' or ' -S', ':', the command, ']' "
              "and the caption; expected an option or ':' here"};
    return false;
  }
  size_t close = i + 1;
  while (close < u.size() && u[close].byte != ']') ++close;
  if (close == u.size()) {
    *error = {column, "the program line has no ']' after its command"};
    return false;
  }
  if (close == i + 1) {
    *error = {u[close].column, "the program line has no command before its ']'"};
    return false;
  }
  *length = close + 1;
  // The ']' counts as part of the mark: "[X:ab]" gives close 5 and length 6.
  return true;
}

}  // namespace

bool EncodeTextLine(std::string_view text, const LineContext& context, EncodedLine* out,
                    LineError* error) {
  std::vector<Unit> units;
  // ParseMarkup only appends warnings, so those of an earlier line must go first.
  out->warnings.clear();
  if (!ParseMarkup(text, context.page_break, &units, error, &out->warnings)) return false;
  out->stored.clear();
  out->decoded_length = 0;
  // An empty line stores nothing, and the code below reads units[0].
  if (units.empty()) return true;

  const uint8_t first = units[0].byte;
  if (first == kRunPlainMark || (first == kRunWithAttrsMark && !context.compressed)) {
    *error = {units[0].column,
              "byte " + std::to_string(first) + " at the start of a line marks a run-length line"};
    return false;
  }
  bool literal = false;
  if (context.compressed) {
    literal = first == kLiteralMark || first == kRunWithAttrsMark;
    // A byte written {#N} is skipped, so {#200} stays a dictionary code. If another character
    // makes the line literal, that same byte stands for one character instead.
    for (const Unit& u : units) literal |= u.kind != UnitKind::kByte && IsHighByte(u.byte);
  }
  size_t fixed = 0;
  // Called for uncompressed documents too, so a malformed program line is refused in both kinds.
  if (!MarkerLength(units, &fixed, error)) return false;

  // The decoded length does not depend on the coding: a code stands for the characters it
  // replaces. Only a code written as {#N} adds its expansion.
  const bool codes_expand = context.compressed && !literal;
  int length = 0;
  for (const Unit& u : units) {
    if (u.byte == kTab)
      length += 8;
    else if (codes_expand && IsDictionaryCode(u.byte))
      length += static_cast<int>(Expansion(u.byte).size());
    else
      length += 1;
    // Tested after each unit so that the error names the one that crosses the limit. A tab adds 8
    // wherever it stands: 247 characters and a tab make 255 and still fit.
    if (length > kMaxLineText) {
      *error = {u.column,
                "the line decodes to more than " + std::to_string(kMaxLineText) + " characters"};
      return false;
    }
  }
  out->decoded_length = length;

  std::string bytes;
  // Runs parallel to bytes, one flag for each. Only typed characters 32..126 after the mark may be
  // replaced by codes; tokens and {#N} bytes are kept as they are.
  std::vector<bool> codable;
  for (size_t i = 0; i < units.size(); ++i) {
    bytes.push_back(static_cast<char>(units[i].byte));
    codable.push_back(i >= fixed && units[i].kind == UnitKind::kChar && units[i].byte >= 32 &&
                      units[i].byte < 127);
  }
  if (literal)
    out->stored = std::string(1, static_cast<char>(kLiteralMark)) + bytes;
  else if (context.compressed)
    out->stored = ShortestCoding(bytes, codable);
  else
    out->stored = bytes;
  return true;
}

bool ParseHexBytes(std::string_view text, std::string* bytes, LineError* error) {
  bytes->clear();
  const auto digit = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  for (size_t i = 0; i < text.size();) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    const int hi = digit(text[i]);
    // A lone last digit gets -1 here and is refused at its own column: the 4 of "1b 07 4" at 7.
    // Blanks may part pairs but not the two digits of one.
    const int lo = i + 1 < text.size() ? digit(text[i + 1]) : -1;
    if (hi < 0 || lo < 0) {
      *error = {static_cast<int>(i) + 1, "expected two hexadecimal digits"};
      return false;
    }
    bytes->push_back(static_cast<char>(hi * 16 + lo));
    i += 2;
  }
  return true;
}

bool EncodeBodyLine(const BodyLine& line, const LineContext& context, EncodedLine* out,
                    LineError* error) {
  bool ok = true;
  std::vector<CharRun> runs;
  switch (line.form) {
    case BodyForm::kText:
      ok = EncodeTextLine(line.text, context, out, error);
      break;
    case BodyForm::kRuns:
    case BodyForm::kAttrRuns:
    // The same with_attrs must steer both parsing and storing, since it sets whether the stored
    // runs carry attributes.
    case BodyForm::kPicture: {
      const bool with_attrs = line.form == BodyForm::kAttrRuns ||
                              (line.form == BodyForm::kPicture && line.picture_has_attr);
      ok = line.form == BodyForm::kPicture ? PictureRuns(line.text, line.picture_attr, &runs, error)
                                           : ParseRunItems(line.text, with_attrs, &runs, error);
      if (ok) {
        out->stored = StoreRuns(runs, with_attrs);
        out->decoded_length = 0;
        for (const CharRun& r : runs) out->decoded_length += r.count;
      }
      break;
    }
    case BodyForm::kRaw:
      ok = ParseHexBytes(line.text, &out->stored, error);
      // The terminator inside a line would end it early. The error points to the start of the
      // text, not to the byte.
      if (ok && out->stored.find(static_cast<char>(kLineEnd)) != std::string::npos) {
        *error = {1, "a stored line cannot hold byte 0D, the line end"};
        ok = false;
      }
      out->decoded_length = static_cast<int>(out->stored.size());
      break;
  }
  // Column 1 of the text is line.column in the source, hence the -1: column 7 of a text that
  // starts at 6 becomes 12.
  if (!ok) error->column += line.column - 1;
  for (LineError& w : out->warnings) w.column += line.column - 1;
  return ok;
}
