/*
 * Reads a manuscript source into a Manuscript: settings down to the line ---, then a body of text
 * lines, picture rows and @ directives, with the backdrop after @backdrop. ParseSource splits the
 * source and runs ReadSettings, CheckPageBreak and ReadBody in that order over one shared Parser.
 * Its line field has to be set before anything is reported, since Error stamps each message with
 * it. Most errors do not stop the reading, so one pass can report several, and the parse succeeds
 * only if it added none.
 */
#include "publish/source_parser.h"

#include <algorithm>
#include <set>
#include <string>

#include "document/cp437.h"
#include "document/doc_header.h"
#include "publish/line_encoder.h"
#include "publish/line_markup.h"
#include "publish/manuscript_settings.h"
#include "publish/run_coder.h"

namespace {

// The source split into lines, without their line ends (LF or CR LF).
std::vector<std::string_view> SplitLines(std::string_view source) {
  // Drops a UTF-8 byte order mark, which would otherwise become part of the first setting's name.
  if (source.starts_with("\xEF\xBB\xBF")) source.remove_prefix(3);
  std::vector<std::string_view> lines;
  while (!source.empty()) {
    // A last line without a line end is kept, and a final line end adds no empty line: "a\nb" and
    // "a\nb\n" both give two lines.
    size_t end = source.find('\n');
    std::string_view line = source.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    source.remove_prefix(end + 1);
  }
  return lines;
}

// The state of one parse. The manuscript and the error list belong to the caller, and the list may
// already hold errors from before.
struct Parser {
  Manuscript* m;
  std::vector<SourceError>* errors;
  int line = 0;                             // current source line
  std::set<std::string, std::less<>> seen;  // settings given once
  bool too_many_sections = false;           // said once, at the first one too many
  // Where page-break was given, for the check once every setting is known.
  int page_break_line = 0, page_break_column = 0;

  void Error(int column, std::string message) {
    errors->push_back({line, column, std::move(message)});
  }

  // A header text of at most `limit` characters.
  bool Text(std::string_view value, int column, size_t limit, const char* what,
            std::string* bytes) {
    // The converter counts columns from 1 within the value, so they are shifted to the source
    // line: character 3 of a value that starts at column 8 is at column 10.
    LineError e;
    if (!HeaderTextToCp437(value, bytes, &e)) {
      Error(column + e.column - 1, e.message);
      return false;
    }
    // After conversion each character is one byte, so size() counts characters. The error points
    // at the first one that does not fit: column 48 for a limit of 40 and a value that starts at
    // column 8. The overlong text stays in *bytes; it is the reported error that fails the parse.
    if (bytes->size() > limit) {
      Error(column + static_cast<int>(limit),
            std::string(what) + " is " + std::to_string(bytes->size()) + " characters, at most " +
                std::to_string(limit) + " fit");
      return false;
    }
    return true;
  }

  void Setting(std::string_view key, std::string_view value, int column);
  void Directive(std::string_view name, std::string_view rest, int rest_column, bool* picture,
                 BodyLine* picture_line, bool* backdrop);
};

// A size or offset: decimal, or hexadecimal after 0x.
bool ParseSize(std::string_view text, size_t* value) {
  int base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  // Eight digits at most keep the value within 0xFFFFFFFF, so it fits even a 32-bit size_t.
  if (text.empty() || text.size() > 8) return false;
  size_t v = 0;
  for (char c : text) {
    const int d = c >= '0' && c <= '9'                 ? c - '0'
                  : base == 16 && c >= 'a' && c <= 'f' ? c - 'a' + 10
                  : base == 16 && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                       : -1;
    if (d < 0) return false;
    v = v * base + d;
  }
  *value = v;
  return true;
}

void Parser::Setting(std::string_view key, std::string_view value, int column) {
  ImageSpec& h = m->header;
  const ManuscriptSetting* s = FindSetting(key);
  if (s == nullptr) return Error(1, "unknown setting '" + std::string(key) + "'");
  // A kTextLines setting may be repeated, each time adding one text. Any other name is marked as
  // seen before its value is read, so a second try after a bad value is reported as well.
  if (s->form != SettingForm::kTextLines && !seen.emplace(key).second)
    return Error(1, "'" + std::string(key) + "' is set twice");
  int v = 0;
  std::string text;
  LineError e;
  switch (s->form) {
    case SettingForm::kText:
      Text(value, column, s->high, s->what.data(), &(h.*s->text));
      break;
    case SettingForm::kTextLines: {
      std::vector<std::string>& texts = h.*s->texts;
      if (texts.size() == static_cast<size_t>(s->count))
        return Error(
            1, "too many " + std::string(s->plural) + ": at most " + std::to_string(s->count));
      // The text is added even when Text reports an error, so the limit above counts the texts
      // given and not just the good ones.
      Text(value, column, s->high, s->what.data(), &text);
      texts.push_back(text);
      break;
    }
    case SettingForm::kCharacter:
      // The page-break setting is recognised by the field it fills. Only its place is noted here,
      // because a compression setting may still follow; CheckPageBreak does the check afterwards.
      if (s->byte == &ImageSpec::PageBreakChar) page_break_line = line, page_break_column = column;
      // A lone # is the character itself, while #12 is byte 12. Something like #A is no byte
      // number and, being two characters, ends in the error below.
      if (value.size() > 1 && value[0] == '#' && ParseByteNumber(value.substr(1), &v))
        h.*s->byte = static_cast<uint8_t>(v);
      else if (HeaderTextToCp437(value, &text, &e) && text.size() == 1)
        h.*s->byte = static_cast<uint8_t>(text[0]);
      else
        Error(column, std::string(key) + " is one character, or # and a byte number");
      break;
    case SettingForm::kBlocks:
      if (!ParseBlocks(value, &h.blocks)) Error(column, ByteSettingError(*s, value));
      break;
    default:
      if (ParseByteSetting(*s, value, &v))
        h.*s->byte = static_cast<uint8_t>(v);
      else
        Error(column, ByteSettingError(*s, value));
  }
}

// The three pointers are ReadBody's own state: changing them here decides how the lines after this
// directive are read. rest_column is the column of the first character of rest.
void Parser::Directive(std::string_view name, std::string_view rest, int rest_column, bool* picture,
                       BodyLine* picture_line, bool* backdrop) {
  auto& lines = *backdrop ? m->backdrop : m->lines;
  if (name == "section") {
    if (*backdrop) return Error(1, "a section cannot start in the backdrop");
    // Only the first section over the limit is reported; the later ones are skipped silently, as
    // its message covers them.
    if (m->sections.size() == kMaxSectionTitles) {
      if (too_many_sections) return;
      too_many_sections = true;
      return Error(1, "too many sections: at most " + std::to_string(kMaxSectionTitles) +
                          " (this and every later section start); join sections to fit");
    }
    SectionMark s;
    s.line = line;
    s.first_line = static_cast<int>(m->lines.size()) + 1;
    if (!m->sections.empty() && m->sections.back().first_line == s.first_line)
      return Error(1, "this section starts at the same line as the one before it");
    if (rest.find_first_not_of(' ') == std::string_view::npos)
      return Error(1, "@section has no title: write it after @section, as the menu shows it");
    if (Text(rest, rest_column, PString<40>::kCapacity, "a section title", &s.title))
      m->sections.push_back(s);
  } else if (name == "runs" || name == "attr-runs" || name == "raw") {
    // The items are not parsed here; the text is kept as written, together with its source line
    // and column.
    BodyLine b;
    b.line = line;
    b.column = rest_column;
    b.form = name == "runs"  ? BodyForm::kRuns
             : name == "raw" ? BodyForm::kRaw
                             : BodyForm::kAttrRuns;
    b.text = rest;
    lines.push_back(b);
  } else if (name == "picture") {
    *picture = true;
    *picture_line = BodyLine{};
    picture_line->line = line;
    picture_line->form = BodyForm::kPicture;
    // Picture mode is already on at this point, so a bad attribute does not make the rows that
    // follow read as text or directives.
    int attr = 0;
    if (!rest.empty()) {
      if (!ParseByteNumber(rest, &attr))
        return Error(rest_column, "@picture takes no argument or the attribute of its runs");
      picture_line->picture_has_attr = true;
      picture_line->picture_attr = static_cast<uint8_t>(attr);
    }
  } else if (name == "end") {
    Error(1, "@end without @picture");
  } else if (name == "backdrop") {
    // The backdrop lasts to the end of the source; nothing switches back to the manuscript lines.
    if (*backdrop) return Error(1, "@backdrop is given twice");
    *backdrop = true;
  } else if (name == "patch" || name == "fill") {
    // @patch OFFSET HEX...  /  @fill OFFSET COUNT BYTE
    const size_t blank = std::min(rest.find(' '), rest.size());
    const std::string_view args = blank < rest.size() ? rest.substr(blank + 1) : "";
    Patch p;
    p.line = line;
    if (!ParseSize(rest.substr(0, blank), &p.offset))
      return Error(rest_column, "@" + std::string(name) + " starts with the offset of its bytes");
    if (name == "patch") {
      LineError e;
      // rest_column plus blank is the column of the blank itself, and e.column counts from 1 after
      // it. In "@patch 0x10 zz", 8 + 4 + 1 gives 13, the first z.
      if (!ParseHexBytes(args, &p.bytes, &e))
        return Error(rest_column + static_cast<int>(blank) + e.column, e.message);
    } else {
      const size_t gap = std::min(args.find(' '), args.size());
      size_t count = 0;
      int value = 0;
      // The count is limited before the bytes are allocated, so a huge number cannot ask for a
      // huge string. "@fill 0x10 4 0xFF" becomes a patch of four 0xFF bytes at offset 16.
      if (!ParseSize(args.substr(0, gap), &count) || gap == args.size() ||
          !ParseByteNumber(args.substr(gap + 1), &value) || count > ImageSize(kMaxBlocks))
        return Error(rest_column, "@fill is followed by an offset, a count and a byte value");
      p.bytes.assign(count, static_cast<char>(value));
    }
    m->patches.push_back(p);
  } else {
    Error(1, "unknown directive @" + std::string(name) +
                 "; a text line that starts with @ is written with @@");
  }
}

// Reads the settings up to the line ---; returns the index of the first body line, or
// lines.size() + 1 when no line --- ends them (then one error says why).
size_t ReadSettings(Parser& p, const std::vector<std::string_view>& lines, size_t errors_before) {
  for (size_t i = 0; i < lines.size(); ++i) {
    p.line = static_cast<int>(i) + 1;
    const std::string_view l = lines[i];
    // The line must match exactly, without trailing blanks. When it is the last line, the result
    // equals lines.size(), a valid empty body, which is why failure needs lines.size() + 1.
    if (l == "---") return i + 1;
    if (l.find_first_not_of(" \t") == std::string_view::npos || l.starts_with('#')) continue;
    const size_t colon = l.find(':');
    if (colon == std::string_view::npos) {
      p.Error(1, "expected 'setting: value', or the line --- that ends the settings");
      continue;
    }
    size_t value_at = colon + 1;
    // Only one blank after the colon is dropped; further ones belong to the value. In "key: x" the
    // value starts at index 5, so its column is 6.
    if (value_at < l.size() && l[value_at] == ' ') ++value_at;
    p.Setting(l.substr(0, colon), l.substr(value_at), static_cast<int>(value_at) + 1);
  }
  // Without the line --- every body line reads as a broken setting: one error says why.
  std::vector<SourceError>& errors = *p.errors;
  // The earliest error of this parse marks where the lines stopped reading as settings; without
  // any, the last line is used. The errors of this parse are then replaced by the single one
  // below, and those from before it are kept.
  int first = static_cast<int>(lines.size());
  for (size_t e = errors_before; e < errors.size(); ++e) first = std::min(first, errors[e].line);
  errors.resize(errors_before);
  p.line = first;
  p.Error(1,
          "no line --- ends the settings: write a line holding only --- after the last "
          "setting, and the body after it");
  return lines.size() + 1;
}

// Checked once every setting is known: compression decides what some bytes mean.
void CheckPageBreak(Parser& p) {
  const ImageSpec& h = p.m->header;
  // Zero means page-break was not given, so there is no source position to report and the default
  // is not checked.
  if (p.page_break_line <= 0) return;
  const std::string clash = PageBreakClash(h.PageBreakChar, h.Compressed != 0);
  p.line = p.page_break_line;
  if (!clash.empty())
    p.Error(p.page_break_column, "page-break: byte " + std::to_string(h.PageBreakChar) + " " +
                                     clash + "; choose another character");
}

// Reads the body from line index i on: text lines, picture rows and directives.
void ReadBody(Parser& p, const std::vector<std::string_view>& lines, size_t i) {
  Manuscript* manuscript = p.m;
  bool picture = false, backdrop = false;
  BodyLine picture_line;
  for (; i < lines.size(); ++i) {
    p.line = static_cast<int>(i) + 1;
    const std::string_view l = lines[i];
    // Chosen anew for each line, because @backdrop may have just switched the target.
    auto& body = backdrop ? manuscript->backdrop : manuscript->lines;
    if (picture) {
      // Inside a picture only an exact @end is special; other lines are rows as they stand, even
      // those that start with @ or are empty.
      if (l == "@end") {
        picture = false;
        continue;
      }
      // Each row starts as a copy of picture_line, which carries the form and the attribute given
      // on @picture.
      BodyLine row = picture_line;
      row.line = p.line;
      row.text = l;
      body.push_back(row);
      continue;
    }
    if (l.starts_with("@@") || !l.starts_with('@')) {
      BodyLine b;
      b.line = p.line;
      // A doubled @ stands for one: "@@x" gives the text "@x" starting at column 2.
      b.column = l.starts_with('@') ? 2 : 1;
      b.text = l.substr(b.column - 1);
      body.push_back(b);
      continue;
    }
    if (l.starts_with("@#")) continue;
    // In "@fill 16 4 0" the blank is at index 5, so the name is "fill" and rest starts at column
    // 7. Without a blank, rest is empty.
    const size_t blank = std::min(l.find(' '), l.size());
    const std::string_view name = l.substr(1, blank - 1);
    const std::string_view rest = blank < l.size() ? l.substr(blank + 1) : "";
    p.Directive(name, rest, static_cast<int>(blank) + 2, &picture, &picture_line, &backdrop);
  }
  if (picture) {
    // Reported at the @picture line, since the end of the source would not show which picture is
    // open.
    p.line = picture_line.line;
    p.Error(1, "@picture has no @end");
  }
}

}  // namespace

// The column counts characters while pos moves by bytes. Each character gives exactly one byte,
// which Text relies on to measure length. On failure *bytes keeps what was converted so far.
bool HeaderTextToCp437(std::string_view text, std::string* bytes, LineError* error) {
  bytes->clear();
  int column = 0;
  for (size_t pos = 0; pos < text.size();) {
    ++column;
    char32_t c;
    if (!NextUtf8(text, &pos, &c)) {
      *error = {column, "malformed UTF-8"};
      return false;
    }
    const int b = UnicodeToCp437(c);
    if (b < 0) {
      *error = {column, DescribeChar(c) + " has no code page 437 byte"};
      return false;
    }
    bytes->push_back(static_cast<char>(b));
  }
  return true;
}

bool ParseSource(std::string_view source, Manuscript* manuscript,
                 std::vector<SourceError>* errors) {
  // The list may come in with errors from elsewhere, so success is judged by whether it grew.
  const size_t errors_before = errors->size();
  *manuscript = Manuscript{};
  Parser p{manuscript, errors, 0, {}};
  const std::vector<std::string_view> lines = SplitLines(source);
  manuscript->last_line = static_cast<int>(lines.size());

  if (lines.empty()) {
    p.line = 1;
    p.Error(1, "the source is empty: a manuscript is its settings, a line ---, then the body");
    return false;
  }
  const size_t body_start = ReadSettings(p, lines, errors_before);
  // Without the line --- there is no telling where the body starts, so none is read and the single
  // error stands.
  if (body_start > lines.size()) return false;
  CheckPageBreak(p);
  ReadBody(p, lines, body_start);
  // A section opened after 4 lines has first_line 5; if no further manuscript line came, 5 exceeds
  // the 4 lines there are. Backdrop lines do not count.
  for (const SectionMark& s : manuscript->sections)
    if (s.first_line > static_cast<int>(manuscript->lines.size())) {
      p.line = s.line;
      p.Error(1, "no manuscript line follows this section start");
    }
  return errors->size() == errors_before;
}
