/*
 * Turns program names, arguments and a printer port setting into what a Windows process start
 * needs, working on strings alone with no system call. CommandLineFor joins what QuoteArgument
 * makes of the program and of each argument, so the escaping rules sit in one place. The name
 * checks compare ASCII letters without case and look only at the spelling, not at the disk.
 */
#include "platform/console/console_command_line.h"

#include <algorithm>

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EndsWithIgnoringCase(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() &&
         std::equal(tail.begin(), tail.end(), s.end() - static_cast<long>(tail.size()),
                    [](char a, char b) { return Lower(a) == Lower(b); });
}

// The file name part of a path: what follows the last "\", "/" or drive colon.
std::string_view BaseName(std::string_view path) {
  const size_t cut = path.find_last_of("\\/:");
  return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

}  // namespace

std::string QuoteArgument(std::string_view arg) {
  // An empty argument must be quoted too, or it would vanish between two blanks and shift the ones
  // after it.
  if (!arg.empty() && arg.find_first_of(" \t\n\v\"") == std::string_view::npos) {
    return std::string(arg);
  }
  std::string quoted = "\"";
  // Counts the backslashes held back until the next character shows whether they need doubling: in
  // a\"b one is pending at the quote, so 1 * 2 + 1 = 3 are written before it.
  size_t backslashes = 0;
  for (const char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    if (c == '"') {
      quoted.append(backslashes * 2 + 1, '\\');  // each backslash doubled, the quote escaped
    } else {
      quoted.append(backslashes, '\\');  // backslashes before anything else stand as they are
    }
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, '\\');  // so that the closing quote stays a quote
  quoted += '"';
  return quoted;
}

std::string CommandLineFor(const std::string& program, const std::vector<std::string>& args) {
  std::string line = QuoteArgument(program);
  for (const std::string& arg : args) {
    line += ' ';
    line += QuoteArgument(arg);
  }
  return line;
}

bool IsBatchFile(std::string_view path) {
  return EndsWithIgnoringCase(path, ".bat") || EndsWithIgnoringCase(path, ".cmd");
}

std::vector<std::string> ProgramNameTries(const std::string& name) {
  std::vector<std::string> tries = {name};
  // Only the last path part is searched, so the dot in C:\v1.2\EDIT does not count as an
  // extension.
  if (!name.empty() && BaseName(name).find('.') == std::string_view::npos) {
    tries.push_back(name + ".com");
    tries.push_back(name + ".exe");
  }
  return tries;
}

PortTarget PortTargetFor(std::string_view lpt1) {
  PortTarget target;
  if (lpt1.empty() || lpt1[0] != '|') {
    target.path = std::string(lpt1);
    return target;
  }
  lpt1.remove_prefix(1);
  size_t at = 0;
  while ((at = lpt1.find_first_not_of(' ', at)) != std::string_view::npos) {
    const size_t end = lpt1.find(' ', at);
    // At the last word end may be npos; the count is then too large and substr stops at the end of
    // the text.
    target.command.emplace_back(lpt1.substr(at, end - at));
    if (end == std::string_view::npos) break;
    at = end;
  }
  return target;
}
