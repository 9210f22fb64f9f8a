// On POSIX systems --help is the short usage; the manual page is man docbuild.
#include "programs/docbuild_help.h"

std::string DocbuildHelp(std::string_view usage) { return std::string(usage); }
