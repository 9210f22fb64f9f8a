#include "markdown/markdown_charset.h"

#include <algorithm>
#include <charconv>
#include <iterator>

#include "document/cp437.h"
#include "markdown/markdown_entities.h"

namespace {

// One replacement, used by both tables below. The text is appended without another check, so an
// entry must itself use characters a document can hold; an empty text drops the character.
struct Stand {
  char32_t c;
  std::u32string_view text;
};

// Characters code page 437 lacks (or holds only as a control byte of text), and what stands
// for them. Sorted by code point.
// clang-format off
constexpr Stand kStandIns[] = {
    {U'\u00A9', U"(c)"},  {U'\u00AD', U""},     {U'\u00AE', U"(R)"},  {U'\u00B3', U"3"},
    {U'\u00B4', U"'"},    {U'\u00B8', U","},    {U'\u00B9', U"1"},    {U'\u00BE', U"3/4"},
    {U'\u00D7', U"x"},    {U'\u00F7', U"/"},    {U'\u02B9', U"'"},    {U'\u02BA', U"\""},
    {U'\u02BB', U"'"},    {U'\u02BC', U"'"},    {U'\u02C6', U"^"},    {U'\u02C8', U"'"},
    {U'\u02DC', U"~"},    {U'\u2002', U" "},    {U'\u2003', U" "},    {U'\u2004', U" "},
    {U'\u2005', U" "},    {U'\u2006', U" "},    {U'\u2007', U" "},    {U'\u2008', U" "},
    {U'\u2009', U" "},    {U'\u200A', U" "},    {U'\u200B', U""},     {U'\u200C', U""},
    {U'\u200D', U""},     {U'\u200E', U""},     {U'\u200F', U""},     {U'\u2010', U"-"},
    {U'\u2011', U"-"},    {U'\u2012', U"-"},    {U'\u2013', U"-"},    {U'\u2014', U"--"},
    {U'\u2015', U"--"},   {U'\u2016', U"||"},   {U'\u2018', U"'"},    {U'\u2019', U"'"},
    {U'\u201A', U","},    {U'\u201B', U"'"},    {U'\u201C', U"\""},   {U'\u201D', U"\""},
    {U'\u201E', U"\""},   {U'\u201F', U"\""},   {U'\u2020', U"+"},    {U'\u2023', U"\u2022"},
    {U'\u2024', U"."},    {U'\u2026', U"..."},  {U'\u2027', U"\u00B7"}, {U'\u202F', U" "},
    {U'\u2030', U"%o"},   {U'\u2032', U"'"},    {U'\u2033', U"\""},   {U'\u2039', U"<"},
    {U'\u203A', U">"},    {U'\u2044', U"/"},    {U'\u205F', U" "},    {U'\u2060', U""},
    {U'\u20AC', U"EUR"},  {U'\u2122', U"(TM)"}, {U'\u2139', U"i"}, {U'\u21D0', U"<="},   {U'\u21D2', U"=>"},
    {U'\u21D4', U"<=>"},  {U'\u2212', U"-"},    {U'\u2217', U"*"},    {U'\u2260', U"/="},
    {U'\u22C5', U"\u00B7"}, {U'\u25B6', U">"}, {U'\u25BA', U">"},
    {U'\u25C0', U"<"},    {U'\u25C4', U"<"},    {U'\u25CB', U"o"},    {U'\u25CF', U"\u2022"},
    {U'\u2605', U"*"},    {U'\u2606', U"*"},
    {U'\u2610', U"[ ]"},  {U'\u2611', U"[\u221A]"}, {U'\u2612', U"[x]"},
    {U'\u2640', U"(f)"},  {U'\u2660', U"(spades)"}, {U'\u2663', U"(clubs)"},
    {U'\u2665', U"(hearts)"}, {U'\u2666', U"(diamonds)"}, {U'\u266A', U"(note)"},
    {U'\u26A0', U"!"},    {U'\u26A1', U"!"},    {U'\u2705', U"\u221A"}, {U'\u2713', U"\u221A"},
    {U'\u2714', U"\u221A"}, {U'\u2716', U"x"},  {U'\u2717', U"x"},    {U'\u2718', U"x"},
    {U'\u2728', U"*"},    {U'\u274C', U"x"},    {U'\u274E', U"x"},    {U'\u2753', U"?"},
    {U'\u2757', U"!"},    {U'\u2764', U"(heart)"}, {U'\u2794', U"\u2192"},
    {U'\u27A1', U"\u2192"}, {U'\u2B50', U"*"},  {U'\u3000', U" "},    {U'\uFE0E', U""},
    {U'\uFE0F', U""},     {U'\uFEFF', U""},     {U'\U0001F389', U"(party)"},
    {U'\U0001F44D', U"(+1)"}, {U'\U0001F44E', U"(-1)"},
    {U'\U0001F4A1', U"(idea)"}, {U'\U0001F4DD', U"(note)"}, {U'\U0001F680', U"(rocket)"},
};
// clang-format on
static_assert(std::is_sorted(std::begin(kStandIns), std::end(kStandIns),
                             [](const Stand& a, const Stand& b) { return a.c < b.c; }));

// Latin letters with diacritics that code page 437 lacks, by their letter alone: U+00C0..U+017F.
// '*' marks the ligatures, which take two letters (kLigatures).
constexpr std::u32string_view kLatinLetters =
    U"AAAAAA*CEEEEIIIIDNOOOOOxOUUUUYTs"   // U+00C0..U+00DF
    U"aaaaaa*ceeeeiiiidnooooo/ouuuuyty"   // U+00E0..U+00FF
    U"AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGg"   // U+0100..U+011F
    U"GgGgHhHhIiIiIiIiIi**JjKkkLlLlLlL"   // U+0120..U+013F
    U"lLlNnNnNnnNnOoOoOo**RrRrRrSsSsSs"   // U+0140..U+015F
    U"SsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";  // U+0160..U+017F

// Every '*' in kLatinLetters needs its entry here, or the letter falls through to '?'.
constexpr Stand kLigatures[] = {
    {U'\u00C6', U"AE"}, {U'\u00E6', U"ae"}, {U'\u0132', U"IJ"},
    {U'\u0133', U"ij"}, {U'\u0152', U"OE"}, {U'\u0153', U"oe"},
};

// Bytes that act in text instead of showing: the highlight codes, tab, form feed, line end.
bool IsControlInText(int b) {
  // The glyphs of these bytes, such as the card suits, need an entry in kStandIns to show as more
  // than '?'.
  return b == 3 || b == 4 || b == 5 || b == 6 || b == 9 || b == 12 || b == 13 || b == 16 || b == 17;
}

}  // namespace

bool AppendDocumentChar(char32_t c, std::u32string* out) {
  const int b = UnicodeToCp437(c);
  if (b >= 0 && !IsControlInText(b)) {
    out->push_back(c);
    return true;
  }
  // The binary search relies on the order that the static_assert above checks at compile time.
  const auto stand = std::lower_bound(std::begin(kStandIns), std::end(kStandIns), c,
                                      [](const Stand& s, char32_t v) { return s.c < v; });
  if (stand != std::end(kStandIns) && stand->c == c) {
    out->append(stand->text);
    return true;
  }
  // Combining marks: the letter before stands for itself.
  if (c >= 0x300 && c <= 0x36F) return true;
  // The index is the distance from U+00C0. U+0151 gives 0x151 - 0xC0 = 145, the 18th letter of the
  // fifth row, 'o'. Letters the code page has, such as U+00E9, never get this far.
  if (c >= 0xC0 && c < 0xC0 + kLatinLetters.size()) {
    const char32_t letter = kLatinLetters[c - 0xC0];
    if (letter != U'*') {
      out->push_back(letter);
      return true;
    }
    for (const Stand& l : kLigatures)
      if (l.c == c) {
        out->append(l.text);
        return true;
      }
  }
  out->push_back(U'?');
  return false;
}

// Returns the input unchanged, widened to char32_t, whenever it is malformed or unknown, so a
// caller always has text to show.
std::u32string DecodeEntity(std::string_view entity) {
  std::u32string as_written;
  // The cast keeps a byte of 0x80 or more from being sign-extended into a huge code point where
  // char is signed.
  for (char ch : entity) as_written.push_back(static_cast<unsigned char>(ch));
  // At least three characters means one between '&' and ';', so name.front() below has something
  // to read.
  if (entity.size() < 3 || entity.front() != '&' || entity.back() != ';') return as_written;
  std::string_view name = entity.substr(1, entity.size() - 2);
  if (name.front() == '#') {
    name.remove_prefix(1);
    int base = 10;
    if (!name.empty() && (name.front() == 'x' || name.front() == 'X')) {
      base = 16;
      name.remove_prefix(1);
    }
    unsigned long v = 0;
    const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), v, base);
    // The whole name must be digits of the base: "&#12a;" stops early at 'a', and "&#;" and "&#x;"
    // have no digits, so all three stay as written.
    if (ec != std::errc() || end != name.data() + name.size() || name.empty()) return as_written;
    // CommonMark: zero and code points beyond Unicode or among the surrogates become U+FFFD.
    if (v == 0 || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) v = 0xFFFD;
    return std::u32string(1, static_cast<char32_t>(v));
  }
  const NamedEntity* const end = kNamedEntities + kNamedEntityCount;
  // Needs kNamedEntities sorted by name in string_view order. lower_bound gives the first name not
  // less than the one sought, so equality is still to be checked.
  const NamedEntity* e =
      std::lower_bound(kNamedEntities, end, name,
                       [](const NamedEntity& x, std::string_view n) { return x.name < n; });
  if (e != end && e->name == name) return std::u32string(e->text);
  return as_written;
}
