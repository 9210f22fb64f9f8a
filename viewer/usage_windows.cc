// On Windows there is no man command: --help prints the program's manual page itself,
// rendered from manuscripts/man at build time.
#include "help/manual_pages.h"
#include "platform/text_output.h"
#include "viewer/usage.h"

std::optional<std::string> UsageRequested(std::string_view program,
                                          std::span<const std::string> args) {
  if (args.size() != 1 || (args[0] != "--help" && args[0] != "-h")) return std::nullopt;
  // A program that `docbuild --program` made reads as catview does: the same keys, printing,
  // program lines and environment, with its own document.
  const std::string_view page = program == "manview" || program == "docview" ? program : "catview";
  return std::string(ManualPage(page));
}

// The page's LF line ends go out as CR LF, into a console as UTF-16, whatever its code page.
int PrintUsage(const std::string& text) {
  return WritePersonText(PersonStream::kOutput, text) ? 0 : 2;
}
