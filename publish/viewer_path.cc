// The viewer installed beside the running docbuild on POSIX: docview in the directory of
// /proc/self/exe.
#include <unistd.h>

#include <string>

#include "publish/program_maker.h"

std::string DefaultViewerPath() {
  char buf[4096];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf);
  if (n <= 0 || static_cast<size_t>(n) == sizeof buf) return "";
  std::string self(buf, static_cast<size_t>(n));
  const size_t slash = self.find_last_of('/');
  if (slash == std::string::npos) return "";
  return self.substr(0, slash + 1) + "docview";
}
