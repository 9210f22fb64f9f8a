/*
 * Converts run-length lines between source items, CharRun lists and stored bytes. ParseRunItems
 * and PictureRuns make the lists from source text, StoreRuns and ReadStoredRuns take them to
 * stored bytes and back, and FormatRunItems writes them as source items again. EscapeDigit and
 * EscapedValue must stay inverses of each other, since one serves the writing side and the other
 * the reading side.
 */
#include "publish/run_coder.h"

#include <cctype>
#include <cstdio>

#include "document/cp437.h"
#include "document/line_decoder.h"

namespace {

// The digit of the escape 0, 0, d for value v, or 0 when v stands plainly.
char EscapeDigit(uint8_t v) {
  switch (v) {
    case 9:
      return '1';
    case 10:
      return '2';
    case 13:
      return '3';
    case 26:
      return '4';
    case 27:
      return '5';
    case 0:
      return '0';  // escaped only when a 0 follows it
    default:
      return 0;
  }
}

// The first stored byte of value v.
uint8_t FirstByte(uint8_t v) { return EscapeDigit(v) != 0 ? 0 : v; }

// The inverse of EscapeDigit: '3' gives 13. Any digit outside '1' to '5' reads as 0, '0' among
// them, and is not reported.
uint8_t EscapedValue(uint8_t d) {
  switch (d) {
    case '1':
      return 9;
    case '2':
      return 10;
    case '3':
      return 13;
    case '4':
      return 26;
    case '5':
      return 27;
    default:
      return 0;
  }
}

// Counts the bytes that do not continue a UTF-8 character (10xxxxxx), so a letter of two bytes
// counts once.
int CountChars(std::string_view s) {
  int n = 0;
  for (char c : s) n += (static_cast<uint8_t>(c) & 0xC0) != 0x80;
  return n;
}

// A run character given as a character: one the code page holds and that does not show as a
// blank in a run-length line.
bool RunCharOf(char32_t c, int column, uint8_t* out, LineError* error) {
  const int b = UnicodeToCp437(c);
  if (b < 0) {
    *error = {column, DescribeChar(c) + " has no code page 437 byte"};
    return false;
  }
  // This applies to quoted characters and picture rows only; a run given by byte number does not
  // pass through here, so 7*3 is accepted.
  if (b < 32) {
    *error = {column, DescribeChar(c) +
                          " shows as a blank in a run-length line; write its "
                          "byte number " +
                          std::to_string(b) + " if that is meant"};
    return false;
  }
  *out = static_cast<uint8_t>(b);
  return true;
}

}  // namespace

bool ParseByteNumber(std::string_view text, int* value) {
  int base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  // Three digits at most keep v within 0xFFF, so it cannot overflow before the check against 255.
  // Leading zeros count as digits: 007 is 7, but 0007 is refused. A bare 0x keeps base 10 and
  // fails at the x.
  if (text.empty() || text.size() > 3) return false;
  int v = 0;
  for (char c : text) {
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else
      return false;
    v = v * base + d;
  }
  if (v > 255) return false;
  *value = v;
  return true;
}

std::string StoreRuns(const std::vector<CharRun>& runs, bool with_attrs) {
  std::vector<uint8_t> values;
  for (const CharRun& r : runs) {
    if (with_attrs) values.push_back(r.attr);
    values.push_back(r.ch);
    values.push_back(r.count);
  }
  std::string out(1, static_cast<char>(with_attrs ? kRunWithAttrsMark : kRunPlainMark));
  // Values are escaped one at a time, looking one value ahead. The values 65, 3, 0, 0 are stored
  // as 65, 3, then 0, 0, '0' for the first zero, and a plain 0 for the last, which has nothing
  // after it. A 0 before a 10 is escaped too, because the 10 itself begins with a 0.
  for (size_t i = 0; i < values.size(); ++i) {
    const uint8_t v = values[i];
    const char d = EscapeDigit(v);
    // A plain 0 is read as the start of an escape when another 0 follows it.
    const bool escape =
        d != 0 && (v != 0 || (i + 1 < values.size() && FirstByte(values[i + 1]) == 0));
    if (escape)
      out += std::string{'\0', '\0', d};
    else
      out.push_back(static_cast<char>(v));
  }
  return out;
}

bool ReadStoredRuns(std::string_view stored, std::vector<CharRun>* runs, bool* with_attrs) {
  runs->clear();
  if (stored.empty()) return false;
  const uint8_t mark = static_cast<uint8_t>(stored[0]);
  if (mark != kRunWithAttrsMark && mark != kRunPlainMark) return false;
  *with_attrs = mark == kRunWithAttrsMark;
  const auto at = [&](size_t i) { return static_cast<uint8_t>(stored[i]); };
  size_t p = 1;
  // One value; the line end follows the last stored byte.
  const auto value = [&](uint8_t* v) {
    if (p >= stored.size()) return false;
    // Two zeros in a row start an escape of three bytes; a single zero is the value 0. An escape
    // cut off before its digit makes the line incomplete.
    if (at(p) == 0 && p + 1 < stored.size() && at(p + 1) == 0) {
      if (p + 2 >= stored.size()) return false;
      *v = EscapedValue(at(p + 2));
      p += 3;
    } else {
      *v = at(p);
      p += 1;
    }
    return true;
  };
  // The loop may end only between runs: a line that stops inside one fails in value(). The runs
  // read before that stay in the list.
  while (p < stored.size()) {
    CharRun r;
    if (*with_attrs && !value(&r.attr)) return false;
    if (!value(&r.ch) || !value(&r.count)) return false;
    runs->push_back(r);
  }
  return true;
}

bool ParseRunItems(std::string_view text, bool with_attrs, std::vector<CharRun>* runs,
                   LineError* error) {
  runs->clear();
  size_t pos = 0;
  // Turns a byte offset into a column counted in characters from 1, so multibyte characters
  // earlier in the text do not shift the reported place.
  const auto column = [&](size_t at) { return CountChars(text.substr(0, at)) + 1; };
  // Takes the whole stretch of letters and digits as one number, so 12ab fails instead of reading
  // as 12. On failure *at does not move, and the error then points at the start of the number.
  const auto number_at = [&](size_t* at, int* v) {
    size_t end = *at;
    while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])))) ++end;
    if (!ParseByteNumber(text.substr(*at, end - *at), v)) return false;
    *at = end;
    return true;
  };
  const char* form = with_attrs ? "ATTR:CHAR*COUNT" : "CHAR*COUNT";
  int total = 0;
  while (true) {
    while (pos < text.size() && text[pos] == ' ') ++pos;
    if (pos >= text.size()) break;
    const size_t start = pos;
    CharRun r;
    int v = 0;
    if (with_attrs) {
      if (!number_at(&pos, &v) || pos >= text.size() || text[pos] != ':') {
        *error = {column(start), std::string("expected a run ") + form};
        return false;
      }
      r.attr = static_cast<uint8_t>(v);
      ++pos;
    }
    if (pos < text.size() && text[pos] == '\'') {
      // The character is read before the closing quote is looked for, so ''' is a quoted
      // apostrophe.
      size_t q = pos + 1;
      char32_t c;
      if (q >= text.size() || !NextUtf8(text, &q, &c) || q >= text.size() || text[q] != '\'') {
        *error = {column(pos), "a quoted run character is one character between ' and '"};
        return false;
      }
      if (!RunCharOf(c, column(pos + 1), &r.ch, error)) return false;
      pos = q + 1;
    } else if (number_at(&pos, &v)) {
      r.ch = static_cast<uint8_t>(v);
    } else {
      *error = {column(pos), std::string("expected a run ") + form +
                                 " with CHAR a quoted character or a byte number"};
      return false;
    }
    if (pos >= text.size() || text[pos] != '*') {
      *error = {column(pos), "expected '*' and the count of the run"};
      return false;
    }
    ++pos;
    const size_t count_at = pos;
    if (!number_at(&pos, &v)) {
      *error = {column(count_at), "a run count is a number from 0 to 255"};
      return false;
    }
    r.count = static_cast<uint8_t>(v);
    if (pos < text.size() && text[pos] != ' ') {
      *error = {column(pos), "runs are separated by blanks"};
      return false;
    }
    // Each count is at most 255 and the total is checked after every run, so the sum cannot
    // overflow. A count of 0 is accepted and adds nothing.
    total += r.count;
    if (total > kMaxLineText) {
      *error = {column(start), "the runs make the line longer than " +
                                   std::to_string(kMaxLineText) + " characters"};
      return false;
    }
    runs->push_back(r);
  }
  return true;
}

bool PictureRuns(std::string_view row, uint8_t attr, std::vector<CharRun>* runs, LineError* error) {
  runs->clear();
  int column = 0;
  for (size_t pos = 0; pos < row.size();) {
    ++column;
    char32_t c;
    if (!NextUtf8(row, &pos, &c)) {
      *error = {column, "malformed UTF-8"};
      return false;
    }
    if (column > kMaxLineText) {
      *error = {column,
                "a picture row is at most " + std::to_string(kMaxLineText) + " characters wide"};
      return false;
    }
    uint8_t b;
    if (!RunCharOf(c, column, &b, error)) return false;
    // The whole row shares one attribute, so comparing characters is enough. The count is a single
    // byte: at 255 a new run starts even when the character stays the same.
    if (!runs->empty() && runs->back().ch == b && runs->back().count < 255)
      ++runs->back().count;
    else
      runs->push_back({attr, b, 1});
  }
  return true;
}

std::string FormatRunItems(const std::vector<CharRun>& runs, bool with_attrs) {
  std::string out;
  char buf[16];
  for (const CharRun& r : runs) {
    if (!out.empty()) out.push_back(' ');
    if (with_attrs) {
      std::snprintf(buf, sizeof buf, "0x%02X:", r.attr);
      out += buf;
    }
    // Characters below 32 must go out as byte numbers, because RunCharOf refuses them when quoted.
    // An attribute 0x1F with three times A gives 0x1F:'A'*3, while character 7 gives 0x1F:7*3.
    if (r.ch >= 32 && r.ch != '\'' && r.ch != 255) {
      out.push_back('\'');
      AppendUtf8(Cp437ToUnicode(r.ch), &out);
      out.push_back('\'');
    } else {
      out += std::to_string(r.ch);
    }
    out += "*" + std::to_string(r.count);
  }
  return out;
}
