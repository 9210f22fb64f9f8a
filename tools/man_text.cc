#include "tools/man_text.h"

#include <cstddef>
#include <vector>

namespace {

constexpr std::size_t kWidth = 79;
constexpr std::size_t kIndent = 7;      // the body of a section
constexpr std::size_t kTagIndent = 7;   // the body of a tagged paragraph, beyond kIndent
constexpr std::size_t kSubIndent = 3;   // a subsection heading
constexpr char kUnbreakable = '\x01';   // "\ ": a space that does not end a word

// Lines filled word by word, at an indent that paragraphs and tags set.
class Filler {
 public:
  // A finished output line, without trailing spaces.
  void Emit(std::string line) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    for (char& c : line) {
      if (c == kUnbreakable) c = ' ';
    }
    out_ += line + "\n";
    blank_ = line.empty();
  }

  void Word(const std::string& word) {
    if (word.empty()) return;
    if (!line_.empty() && line_.size() + 1 + word.size() > kWidth) Break();
    if (line_.empty()) {
      line_ = std::string(next_indent_, ' ');
      next_indent_ = indent_;
    } else if (line_.size() > next_indent_ || !tag_pending_) {
      line_ += ' ';
    }
    tag_pending_ = false;
    line_ += word;
  }

  void Text(std::string_view text) {
    std::string word;
    for (char c : text) {
      if (c == ' ' || c == '\t') {
        Word(word);
        word.clear();
      } else {
        word += c;
      }
    }
    Word(word);
  }

  // Ends the line being filled, if any.
  void Break() {
    if (!line_.empty()) Emit(line_);
    line_.clear();
    tag_pending_ = false;
  }

  // A new paragraph: one empty line before it (never two, none at the start).
  void Paragraph() {
    Break();
    if (!out_.empty() && !blank_) Emit("");
  }

  // A heading line: what follows it needs no empty line between.
  void Heading(const std::string& line) {
    Emit(line);
    blank_ = true;
  }

  void SetIndent(std::size_t indent) {
    indent_ = indent;
    next_indent_ = indent;
  }

  // A tag at `tag_indent`, its body at `body_indent`: on the tag's own line when the tag
  // leaves a column free before the body, else from the next line.
  void Tag(const std::string& tag, std::size_t tag_indent, std::size_t body_indent) {
    Break();
    indent_ = body_indent;
    std::string line = std::string(tag_indent, ' ') + tag;
    if (tag.empty()) {
      next_indent_ = body_indent;
      return;
    }
    if (line.size() < body_indent) {
      line_ = line + std::string(body_indent - line.size(), ' ');
      next_indent_ = body_indent;
      tag_pending_ = true;
    } else {
      Emit(line);
      next_indent_ = body_indent;
    }
  }

  std::string Finish() {
    Break();
    while (out_.size() >= 2 && out_.compare(out_.size() - 2, 2, "\n\n") == 0) out_.pop_back();
    return out_;
  }

 private:
  std::string out_;
  std::string line_;
  std::size_t indent_ = kIndent;
  std::size_t next_indent_ = kIndent;
  bool tag_pending_ = false;  // line_ holds a tag and its padding, no body word yet
  bool blank_ = true;
};

struct Escape {
  std::string_view name;
  std::string_view text;
};

// The named characters \(xx that the pages use.
constexpr Escape kCharacters[] = {
    {"em", "\xE2\x80\x94"}, {"en", "\xE2\x80\x93"}, {"sr", "\xE2\x88\x9A"}, {"bu", "\xE2\x80\xA2"},
    {"aq", "'"},           {"dq", "\""},           {"lq", "\""},           {"rq", "\""},
    {"co", "(C)"},         {"mu", "x"},            {"hy", "-"},            {"ti", "~"},
    {"Fc", "\xC2\xBB"},
};

// The text of `in` with its escapes resolved; false with *what set for an unknown one.
bool Unescape(std::string_view in, std::string* out, std::string* what) {
  out->clear();
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (in[i] != '\\') {
      *out += in[i];
      continue;
    }
    if (++i == in.size()) {
      *out += ' ';  // an escaped line end joins the next line; here, a word break
      break;
    }
    switch (in[i]) {
      case '-': *out += '-'; break;
      case 'e': case '\\': *out += '\\'; break;
      case '&': case '|': case '^': break;
      case ' ': case '~': *out += kUnbreakable; break;
      case '.': *out += '.'; break;
      case '\'': *out += '\''; break;
      case '`': *out += '`'; break;
      case '"': return true;  // a comment to the end of the line
      case 'f':
        if (i + 1 >= in.size()) {
          *what = "\\f without a font";
          return false;
        }
        if (in[i + 1] == '(') {
          i += 3;
        } else {
          ++i;
        }
        if (i >= in.size()) {
          *what = "\\f( without a font";
          return false;
        }
        break;
      case '(': {
        const std::string_view name = in.substr(i + 1, 2);
        bool known = false;
        for (const Escape& e : kCharacters) {
          if (e.name == name) {
            *out += e.text;
            known = true;
          }
        }
        if (!known) {
          *what = "unknown character \\(" + std::string(name);
          return false;
        }
        i += 2;
        break;
      }
      default:
        *what = std::string("unknown escape \\") + in[i];
        return false;
    }
  }
  return true;
}

// The arguments of a macro line: words, or "quoted texts" in which "" is a quote.
std::vector<std::string> Arguments(std::string_view rest) {
  std::vector<std::string> args;
  std::size_t i = 0;
  while (true) {
    while (i < rest.size() && (rest[i] == ' ' || rest[i] == '\t')) ++i;
    if (i == rest.size()) break;
    std::string arg;
    if (rest[i] == '"') {
      for (++i; i < rest.size(); ++i) {
        if (rest[i] == '"') {
          if (i + 1 < rest.size() && rest[i + 1] == '"') {
            arg += '"';
            ++i;
            continue;
          }
          ++i;
          break;
        }
        arg += rest[i];
      }
    } else {
      while (i < rest.size() && rest[i] != ' ' && rest[i] != '\t') arg += rest[i++];
    }
    args.push_back(arg);
  }
  return args;
}

std::string Joined(const std::vector<std::string>& args, std::string_view between) {
  std::string text;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i > 0) text += between;
    text += args[i];
  }
  return text;
}

// A plain-text line with `left` at the start, `middle` centred and `right` at the end.
std::string HeaderLine(const std::string& left, const std::string& middle,
                       const std::string& right) {
  std::string line(kWidth, ' ');
  line.replace(0, left.size(), left);
  if (left.size() + middle.size() + right.size() + 2 <= kWidth) {
    line.replace((kWidth - middle.size()) / 2, middle.size(), middle);
  }
  if (right.size() < kWidth) line.replace(kWidth - right.size(), right.size(), right);
  return line.substr(0, kWidth);
}

}  // namespace

std::optional<std::string> ManToText(std::string_view source, std::string* error) {
  Filler fill;
  enum class Pending { kNone, kTag } pending = Pending::kNone;
  std::size_t number = 0;
  std::size_t start = 0;
  while (start < source.size()) {
    std::size_t end = source.find('\n', start);
    if (end == std::string_view::npos) end = source.size();
    std::string_view raw = source.substr(start, end - start);
    start = end + 1;
    ++number;
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);

    std::string what;
    std::string line;
    if (!Unescape(raw, &line, &what)) {
      *error = "line " + std::to_string(number) + ": " + what;
      return std::nullopt;
    }
    const bool request = !raw.empty() && (raw[0] == '.' || raw[0] == '\'');
    if (!request) {
      if (pending == Pending::kTag) {
        fill.Tag(line, kIndent, kIndent + kTagIndent);
        pending = Pending::kNone;
      } else if (raw.empty()) {
        fill.Paragraph();
      } else {
        if (raw[0] == ' ') fill.Break();
        fill.Text(line);
      }
      continue;
    }

    const std::size_t name_end = line.find_first_of(" \t", 1);
    const std::string name = line.substr(1, name_end == std::string::npos ? std::string::npos
                                                                          : name_end - 1);
    const std::vector<std::string> args =
        Arguments(name_end == std::string::npos ? std::string_view()
                                                : std::string_view(line).substr(name_end));
    if (name.empty() || raw.compare(0, 3, ".\\\"") == 0) continue;  // a comment or a lone dot
    if (name == "TH") {
      const std::string page = (args.empty() ? "" : args[0]) + "(" +
                               (args.size() > 1 ? args[1] : "") + ")";
      fill.Emit(HeaderLine(page, args.size() > 4 ? args[4] : "", page));
      fill.Emit("");
    } else if (name == "SH" || name == "SS") {
      fill.Paragraph();
      const std::size_t at = name == "SH" ? 0 : kSubIndent;
      fill.Heading(std::string(at, ' ') + Joined(args, " "));
      fill.SetIndent(kIndent);
    } else if (name == "PP" || name == "LP" || name == "P") {
      fill.Paragraph();
      fill.SetIndent(kIndent);
    } else if (name == "TP") {
      fill.Paragraph();
      pending = Pending::kTag;
    } else if (name == "IP") {
      fill.Paragraph();
      fill.Tag(args.empty() ? "" : args[0], kIndent, kIndent + kTagIndent);
    } else if (name == "br") {
      fill.Break();
    } else if (name == "sp") {
      fill.Break();
      fill.Emit("");
    } else if (name == "B" || name == "I" || name == "SM" || name == "SB") {
      const std::string text = Joined(args, " ");
      if (pending == Pending::kTag) {
        fill.Tag(text, kIndent, kIndent + kTagIndent);
        pending = Pending::kNone;
      } else {
        fill.Text(text);
      }
    } else if (name == "BR" || name == "RB" || name == "IR" || name == "RI" || name == "BI" ||
               name == "IB") {
      // Alternating fonts: the arguments run together, with no space between them.
      const std::string text = Joined(args, "");
      if (pending == Pending::kTag) {
        fill.Tag(text, kIndent, kIndent + kTagIndent);
        pending = Pending::kNone;
      } else {
        fill.Text(text);
      }
    } else {
      *error = "line " + std::to_string(number) + ": unknown macro ." + name;
      return std::nullopt;
    }
  }
  return fill.Finish();
}
