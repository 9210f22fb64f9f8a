/*
 * Decides from the arguments alone whether the program should answer and stop, and builds the text
 * of that answer. AnswerOptions returns the text with an exit code and leaves the writing to its
 * caller.
 */
#include "viewer/program_options.h"

#include "document/project_version.h"

std::string UsageLine(std::string_view program, bool own_document) {
  return "usage: " + std::string(program) + (own_document ? " [COLOUR]\n" : " IMAGE [COLOUR]\n");
}

std::string VersionText(std::string_view program) {
  return std::string(program) + " " + std::string(ProjectVersion()) + "\n";
}

bool LooksLikeOption(std::string_view arg) {
  if (arg.starts_with("--")) return true;
  return arg.size() >= 2 && arg[0] == '-' &&
         ((arg[1] >= 'a' && arg[1] <= 'z') || (arg[1] >= 'A' && arg[1] <= 'Z'));
}

std::optional<OptionAnswer> AnswerOptions(std::string_view program, bool own_document,
                                          std::span<const std::string> args) {
  if (args.size() == 1 && args[0] == "--version") return OptionAnswer{0, VersionText(program)};
  for (const std::string& arg : args) {
    // A --version with other arguments beside it misses the test above and is refused here as
    // unknown, while "-1" passes as a colour argument.
    if (arg == "--help" || arg == "-h" || !LooksLikeOption(arg)) continue;
    return OptionAnswer{2, std::string(program) + ": unknown option " + arg + "\n" +
                               UsageLine(program, own_document)};
  }
  return std::nullopt;
}
