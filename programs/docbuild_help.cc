// On POSIX systems --help is the short usage; the manual page is man docbuild.
#include "programs/docbuild_help.h"

std::string DocbuildHelp(std::string_view usage, std::string_view settings) {
  return std::string(usage) + "\n" + std::string(settings);
}
