// docbuild's output file on Windows: written under a new temporary name in the same
// directory, flushed, then moved over the output's name in one step.
#include <windows.h>

#include <algorithm>
#include <random>
#include <string>

#include "document/windows_errors.h"
#include "platform/console/console_text.h"
#include "publish/output_file.h"

namespace {

std::string LastError(const std::string& what) {
  return what + ": " + WindowsErrorText(GetLastError());
}

// Why `path` cannot be replaced, or empty when it is a regular file or absent.
std::string TargetProblem(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(WideFromUtf8(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
               ? ""
               : LastError("cannot be written");
  }
  const char* kind = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ? "a symbolic link"
                     : (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0   ? "a directory"
                     : (attributes & FILE_ATTRIBUTE_DEVICE) != 0      ? "a device"
                                                                      : nullptr;
  if (kind == nullptr) return "";
  return std::string("is ") + kind + "; docbuild replaces only a regular file";
}

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.find_last_of("\\/");
  if (slash == std::string::npos)
    return path.size() >= 2 && path[1] == ':' ? path.substr(0, 2) : ".";
  return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

}  // namespace

bool WriteOutputFile(const std::string& path, std::span<const uint8_t> bytes, bool,
                     std::string* error) {
  *error = TargetProblem(path);
  if (!error->empty()) return false;
  const std::string dir = DirectoryOf(path);

  std::random_device random;
  std::string temp;
  HANDLE file = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string name = ".docbuild-";
    for (int k = 0; k < 6; ++k) name += kLetters[random() % (sizeof kLetters - 1)];
    temp = dir + "\\" + name;
    // A new file only: an existing name, a link among them, is never opened.
    file = CreateFileW(WideFromUtf8(temp).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) {
      *error = LastError("cannot create a file in " + dir);
      return false;
    }
  }
  if (file == INVALID_HANDLE_VALUE) {
    *error = "cannot create a file in " + dir + ": every name tried exists";
    return false;
  }
  bool ok = true;
  while (ok && !bytes.empty()) {
    DWORD n = 0;
    const DWORD count = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 20));
    ok = WriteFile(file, bytes.data(), count, &n, nullptr) && n > 0;
    if (ok) bytes = bytes.subspan(n);
  }
  ok = ok && FlushFileBuffers(file);
  if (!ok) *error = LastError("cannot be written");
  CloseHandle(file);
  if (ok) {
    *error = TargetProblem(path);  // something other than a file may have appeared meanwhile
    ok = error->empty();
  }
  if (ok && !MoveFileExW(WideFromUtf8(temp).c_str(), WideFromUtf8(path).c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    *error = LastError("cannot be written");
    ok = false;
  }
  if (!ok) DeleteFileW(WideFromUtf8(temp).c_str());
  return ok;
}

namespace {

// The volume and file index of a name, the way Windows tells one file from another.
bool FileIdentity(const std::string& path, BY_HANDLE_FILE_INFORMATION* info) {
  HANDLE file = CreateFileW(WideFromUtf8(path).c_str(), 0,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool ok = GetFileInformationByHandle(file, info) != 0;
  CloseHandle(file);
  return ok;
}

}  // namespace

bool IsSameFile(const std::string& a, const std::string& b) {
  BY_HANDLE_FILE_INFORMATION ia, ib;
  return FileIdentity(a, &ia) && FileIdentity(b, &ib) &&
         ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber &&
         ia.nFileIndexHigh == ib.nFileIndexHigh && ia.nFileIndexLow == ib.nFileIndexLow;
}
