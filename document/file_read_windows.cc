// Reading a whole regular file on Windows, refusing anything else by its kind without a read.
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "document/file_read.h"
#include "document/windows_errors.h"

namespace {

// File names are UTF-8 inside the programs; the system takes them as UTF-16.
std::wstring WidePath(const std::string& path) {
  // The first call, with no buffer, only returns the number of UTF-16 units; the second fills a
  // string of that length. The size passed excludes the terminator, which wstring supplies itself.
  const int n =
      MultiByteToWideChar(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), wide.data(), n);
  return wide;
}

// Must run right after the call that failed, because a later system call can replace the last
// error.
std::string CannotRead() { return "cannot be read: " + WindowsErrorText(GetLastError()); }

}  // namespace

bool ReadRegularFile(const std::string& path, size_t max_size, std::vector<uint8_t>* bytes,
                     std::string* error, const FileExpected& expected) {
  const std::wstring wide = WidePath(path);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  // INVALID_FILE_ATTRIBUTES has all bits set, so without the first test a missing file would be
  // called a directory. Directories are caught here because CreateFileW with the flags below fails
  // on them with a general error.
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    *error = "is a directory, not " + std::string(expected.kind);
    return false;
  }
  HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    *error = CannotRead();
    return false;
  }
  bool ok = true;
  const DWORD type = GetFileType(file);
  LARGE_INTEGER size{};
  if (type != FILE_TYPE_DISK) {
    *error = std::string("is ") + (type == FILE_TYPE_PIPE ? "a pipe" : "a device") +
             ", not " + std::string(expected.kind);
    ok = false;
  } else if (!GetFileSizeEx(file, &size)) {
    *error = CannotRead();
    ok = false;
  } else if (static_cast<uint64_t>(size.QuadPart) > max_size) {
    *error = "is " + std::to_string(size.QuadPart) +
             " bytes, larger than " + std::string(expected.largest);
    ok = false;
  } else {
    bytes->resize(static_cast<size_t>(size.QuadPart));
    size_t done = 0;
    while (ok && done < bytes->size()) {
      DWORD n = 0;
      // ReadFile takes a 32-bit count, so the file is read in pieces of at most 1 MiB: one of 2.5
      // MiB needs at least three calls.
      const DWORD count = static_cast<DWORD>(std::min<size_t>(bytes->size() - done, 1u << 20));
      if (!ReadFile(file, bytes->data() + done, count, &n, nullptr)) {
        *error = CannotRead();
        ok = false;
      } else if (n == 0) {
        break;  // the file shrank while it was read
      }
      done += n;
    }
    // Cuts off the part of the buffer that was never filled, after an early end or a failed read.
    bytes->resize(done);
  }
  CloseHandle(file);
  return ok;
}
