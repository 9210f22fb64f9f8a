// The program's standard output on Windows: a console, or a pipe or file that receives the
// bytes as they are (no text-mode translation: the line ends are already CR LF).
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/console/console_text.h"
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

namespace {

bool WriteAll(HANDLE handle, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD n = 0;
    const DWORD count = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 20));
    if (!WriteFile(handle, bytes.data(), count, &n, nullptr) || n == 0) return false;
    bytes.remove_prefix(n);
  }
  return true;
}

}  // namespace

bool WritePersonText(PersonStream stream, std::string_view text) {
  // What the C streams hold goes first, so that the order stays as written.
  std::fflush(stdout);
  std::fflush(stderr);
  HANDLE handle =
      GetStdHandle(stream == PersonStream::kOutput ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  std::string crlf;
  for (const char c : text) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  DWORD mode = 0;
  if (!GetConsoleMode(handle, &mode)) return WriteAll(handle, crlf);
  std::wstring wide = WideFromUtf8(crlf);
  std::wstring_view rest = wide;
  while (!rest.empty()) {
    DWORD n = 0;
    const DWORD count = static_cast<DWORD>(std::min<size_t>(rest.size(), 1u << 14));
    if (!WriteConsoleW(handle, rest.data(), count, &n, nullptr) || n == 0) return false;
    rest.remove_prefix(n);
  }
  return true;
}
