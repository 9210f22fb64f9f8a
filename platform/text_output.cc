/*
 * Sends bytes to standard output and tells whether that is a terminal and which character set the
 * environment's locale uses.
 */
#include "platform/text_output.h"

#include <errno.h>
#include <langinfo.h>
#include <locale.h>
#include <string.h>
#include <unistd.h>

TextConventions PersonTextConventions() {
  // Only the character set is asked for; the locale in force is put back afterwards.
  const char* current = setlocale(LC_CTYPE, nullptr);
  // Copied because the next setlocale may overwrite the string that the query returned.
  const std::string previous = current != nullptr ? current : "C";
  setlocale(LC_CTYPE, "");
  const bool utf8 = strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  setlocale(LC_CTYPE, previous.c_str());
  return TextConventions{.utf8 = utf8, .line_end = "\n"};
}

bool StandardOutputIsTerminal() { return isatty(STDOUT_FILENO) == 1; }

bool WriteStandardOutput(std::string_view bytes, std::string* error) {
  while (!bytes.empty()) {
    const ssize_t n = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      *error = n < 0 ? strerror(errno) : "nothing could be written";
      return false;
    }
    // A write may take only part: 10 bytes of 30 leave 20 for the next round.
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}
