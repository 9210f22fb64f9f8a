// Windows has no man command: --help prints the manual page itself. Standard output is in
// text mode there, so its LF line ends go out as CR LF.
#include "programs/docbuild_help.h"
#include "help/manual_pages.h"

std::string DocbuildHelp(std::string_view /*usage*/, std::string_view settings) {
  return std::string(ManualPage("docbuild")) + "\n" + std::string(settings);
}
