/*
 * Writes raw bytes to standard output through write, and text for a person through stdio with a
 * flush.
 */
#include "platform/text_output.h"

#include <errno.h>
#include <string.h>
#include <unistd.h>

#include <cstdio>

bool StandardOutputIsTerminal() { return isatty(STDOUT_FILENO) == 1; }

bool WriteStandardOutput(std::string_view bytes, std::string* error) {
  while (!bytes.empty()) {
    const ssize_t n = write(STDOUT_FILENO, bytes.data(), bytes.size());
    // Interrupted before anything was written: try again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      *error = n < 0 ? strerror(errno) : "nothing could be written";
      return false;
    }
    // write may take only part; the loop goes on with the rest.
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

bool WritePersonText(PersonStream stream, std::string_view text) {
  std::FILE* file = stream == PersonStream::kOutput ? stdout : stderr;
  return std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fflush(file) == 0;
}
