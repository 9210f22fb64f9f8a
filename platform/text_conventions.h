// How text that the viewer writes for a person to read (a sent file, standard output) is
// encoded on this host: the line end, and whether characters go out in UTF-8 or as the code
// page 437 bytes they are stored as.
#pragma once

#include <string>

struct TextConventions {
  std::string line_end = "\n";
  bool utf8 = false;

  bool operator==(const TextConventions&) const = default;
};

/// The host's conventions: LF line ends, and UTF-8 when the character set of the locale that
/// the environment names (LC_ALL, LC_CTYPE, LANG) is UTF-8. The program's own locale is left
/// as it was.
TextConventions HostTextConventions();
