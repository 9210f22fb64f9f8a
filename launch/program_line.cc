#include "launch/program_line.h"

#include "document/line_decoder.h"
#include "input/upper_cased.h"
#include "platform/path_rules.h"

namespace {

constexpr int kOptionGroups = 2;

}  // namespace

bool ParseProgramLine(std::string_view text, ProgramLine* line) {
  *line = ProgramLine{};
  if (!text.starts_with("[X")) return false;
  size_t i = 2;
  for (int group = 0; group < kOptionGroups; ++group) {
    while (i < text.size() && text[i] == ' ') ++i;
    if (i + 1 < text.size() && text[i] == '-') {
      const char letter = UpperCasedChar(text[i + 1]);
      if (letter == 'P') line->no_pause = true;
      if (letter == 'S') line->no_swap = true;
      i += 2;
    }
  }
  const size_t colon = text.find(':', i);
  if (colon == std::string_view::npos) return false;
  // The character right after the colon belongs to the command even when it is a "]".
  const size_t close = text.find(']', colon + 2);
  if (close == std::string_view::npos) return false;
  const std::string_view command = text.substr(colon + 1, close - colon - 1);

  const size_t space = command.find(' ');
  // A bare name is looked up case-blind; a path names one file, in the case it is written.
  const std::string name(command.substr(0, space));
  line->name = HasDirectoryPart(name) ? name : UpperCased(name);
  if (space != std::string_view::npos) {
    std::string_view rest = command.substr(space + 1);
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    line->parameters = std::string(rest);
  }
  return true;
}

bool IsProgramLine(Viewer& v, uint16_t n) {
  const LineText text = GetLineText(v.doc, n, true);
  if (text.length == 0 || v.doc.decode.LineKind.RunLine) return false;
  ProgramLine ignored;
  return ParseProgramLine(text.view(), &ignored);
}
