// The viewer installed beside the running docbuild on Windows: docview.exe in the directory of
// docbuild's own executable.
#include <windows.h>

#include <string>

#include "publish/program_maker.h"

std::string DefaultViewerPath() {
  char buffer[MAX_PATH + 1];
  const DWORD n = GetModuleFileNameA(nullptr, buffer, sizeof buffer);
  if (n == 0 || n >= sizeof buffer) return "";
  const std::string self(buffer, n);
  const size_t slash = self.find_last_of("\\/");
  if (slash == std::string::npos) return "";
  return self.substr(0, slash + 1) + "docview.exe";
}
