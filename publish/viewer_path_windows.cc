// The viewer installed beside the running docbuild on Windows: docview.exe in the directory of
// docbuild's own executable.
#include <windows.h>

#include <string>

#include "platform/console/console_text.h"
#include "publish/program_maker.h"

std::string DefaultViewerPath() {
  // Long enough for a long path; the name comes in UTF-16, as the system keeps it.
  std::wstring buffer(32768, L'\0');
  const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
  if (n == 0 || n >= buffer.size()) return "";
  const std::string self = Utf8FromWide(std::wstring_view(buffer.data(), n));
  const size_t slash = self.find_last_of("\\/");
  if (slash == std::string::npos) return "";
  return self.substr(0, slash + 1) + "docview.exe";
}
