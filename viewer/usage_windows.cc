// On Windows there is no man command: --help prints the program's manual page itself,
// rendered from manuscripts/man at build time.
#include <cstdio>

#include "help/manual_pages.h"
#include "viewer/usage.h"

std::optional<std::string> UsageRequested(std::string_view program,
                                          std::span<const std::string> args) {
  if (args.size() != 1 || (args[0] != "--help" && args[0] != "-h")) return std::nullopt;
  // A program that `docbuild --program` made reads as catview does: the same keys, printing,
  // program lines and environment, with its own document.
  const std::string_view page = program == "manview" || program == "docview" ? program
                                                                             : "catview";
  return std::string(ManualPage(page));
}

// Standard output is in text mode on Windows: the page's LF line ends go out as CR LF.
int PrintUsage(const std::string& text) {
  const bool written = std::fputs(text.c_str(), stdout) >= 0;
  return written && std::fflush(stdout) == 0 ? 0 : 2;
}
