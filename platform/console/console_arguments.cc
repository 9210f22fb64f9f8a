// The command line as Windows keeps it, in UTF-16, split by the rules of the C run-time.
#include <windows.h>
// After <windows.h>, which it needs.
#include <shellapi.h>

#include "platform/console/console_text.h"
#include "platform/program_arguments.h"

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return std::vector<std::string>(argv, argv + argc);
  std::vector<std::string> args;
  for (int i = 0; i < count; ++i) args.push_back(Utf8FromWide(wide[i]));
  LocalFree(wide);
  return args;
}
