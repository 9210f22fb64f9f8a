// The program's standard output on Windows: a console, or a pipe or file that receives the
// bytes as they are (no text-mode translation: the line ends are already CR LF).
#include <windows.h>

#include <algorithm>
#include <string>

#include "platform/text_output.h"

bool StandardOutputIsTerminal() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

bool WriteStandardOutput(std::string_view bytes, std::string* error) {
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  while (!bytes.empty()) {
    DWORD n = 0;
    const DWORD count = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 20));
    if (!WriteFile(out, bytes.data(), count, &n, nullptr) || n == 0) {
      *error = GetLastError() == ERROR_NO_DATA || GetLastError() == ERROR_BROKEN_PIPE
                   ? "the reading end of the pipe is closed"
                   : "error " + std::to_string(GetLastError());
      return false;
    }
    bytes.remove_prefix(n);
  }
  return true;
}
