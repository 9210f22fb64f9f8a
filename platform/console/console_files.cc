/*
 * Carries out file operations through the wide Windows API and hands callers small integers in
 * place of system handles. A name goes through Resolve and then to UTF-16 before a system call
 * sees it; FileOpen stores the resulting handle in a slot of handles_, and the other handle calls
 * look it up with HandleOf. A failed FileOpen leaves its error code in open_error_, which
 * OpenFailure turns into text, so it must be asked before the next FileOpen. Stat serves both
 * status calls, and ForEachEntry both directory listings.
 */
#include "platform/console/console_files.h"

#include <windows.h>

#include <algorithm>

#include "platform/console/console_text.h"

namespace {

// Not a system error code (bit 29, the customer bit, is set): a directory opened as a file.
constexpr unsigned long kIsADirectory = 0x20000001;

HANDLE AsHandle(void* h) { return static_cast<HANDLE>(h); }

std::wstring Wide(const std::string& path) { return WideFromUtf8(path); }

// Folds ASCII letters only; the bytes of other UTF-8 characters pass unchanged.
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

// The date is the local one, so a file written shortly before midnight UTC may show the next day.
// A time that cannot be converted gives a default Date.
Date DateOf(const FILETIME& utc) {
  FILETIME local;
  SYSTEMTIME t;
  if (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToSystemTime(&local, &t)) return Date{};
  return Date{t.wYear, t.wMonth, t.wDay};
}

bool HasExtension(std::string_view name, std::string_view ext) {
  // Without this check the iterator below would start before the beginning of a short name.
  if (name.size() < ext.size()) return false;
  return std::equal(ext.begin(), ext.end(), name.end() - static_cast<long>(ext.size()),
                    [](char a, char b) { return Upper(a) == Upper(b); });
}

// Asks by name first, then through a handle, which adds the volume and file index and, when links
// are followed, describes the target. If the handle cannot be had, the answer by name still
// serves, except for a link that should be followed.
FileInfo Stat(const std::string& path, bool follow_links) {
  FileInfo info;
  WIN32_FILE_ATTRIBUTE_DATA data;
  const std::wstring wide = Wide(path);
  // Nothing by that name, or no access to it: the caller gets the default FileInfo.
  if (!GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data)) return info;
  const bool link = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  DWORD flags = FILE_FLAG_BACKUP_SEMANTICS;  // directories open too
  // With this flag the handle is to the link itself; without it CreateFileW goes on to the target.
  if (!follow_links) flags |= FILE_FLAG_OPEN_REPARSE_POINT;
  HANDLE h = CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, flags, nullptr);
  BY_HANDLE_FILE_INFORMATION by_handle{};
  const bool have_ids = h != INVALID_HANDLE_VALUE && GetFileInformationByHandle(h, &by_handle);
  if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  if (follow_links && link && !have_ids) return info;  // a link that leads nowhere
  DWORD attributes = data.dwFileAttributes;
  FILETIME written = data.ftLastWriteTime;
  // Windows gives the size as two 32-bit halves: high 1 and low 5 make 4294967301. The cast comes
  // before the shift, which would otherwise be lost in 32 bits.
  uint64_t size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  if (have_ids) {
    attributes = by_handle.dwFileAttributes;
    written = by_handle.ftLastWriteTime;
    size = (static_cast<uint64_t>(by_handle.nFileSizeHigh) << 32) | by_handle.nFileSizeLow;
  }
  // A link that is not followed counts as neither a directory nor a regular file, and so not as
  // executable.
  const bool is_link = !follow_links && link;
  info.exists = true;
  info.directory = !is_link && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  info.regular = !is_link && !info.directory && (attributes & FILE_ATTRIBUTE_DEVICE) == 0;
  info.owned_by_user = true;  // the user's own temporary directory holds the swap files
  // Judged by the ending of the name that was asked for, not by the file's content or the name of
  // a link's target.
  info.executable = info.regular && (HasExtension(path, ".exe") || HasExtension(path, ".com"));
  info.size = static_cast<int64_t>(size);
  info.modified = DateOf(written);
  if (have_ids) {
    // Volume serial number and file index together tell whether two names lead to the same file.
    // They are set only when the handle could be queried.
    info.device = by_handle.dwVolumeSerialNumber;
    info.inode = (static_cast<uint64_t>(by_handle.nFileIndexHigh) << 32) | by_handle.nFileIndexLow;
  }
  return info;
}

// The entries of a directory, "." and ".." left out.
template <typename Visit>
void ForEachEntry(const std::string& dir, Visit visit) {
  WIN32_FIND_DATAW found;
  const std::wstring pattern = Wide(dir + "\\*");
  HANDLE h = FindFirstFileW(pattern.c_str(), &found);
  // A directory that is missing or cannot be read looks like an empty one to the callers.
  if (h == INVALID_HANDLE_VALUE) return;
  // FindFirstFileW has already filled in the first entry, so it is visited before the next is
  // asked for. The order is the file system's, which is why both callers sort.
  do {
    const std::string name = Utf8FromWide(found.cFileName);
    if (name != "." && name != "..") visit(name);
  } while (FindNextFileW(h, &found));
  FindClose(h);
}

}  // namespace

bool IsAbsoluteWindowsPath(std::string_view path) {
  if (!path.empty() && (path[0] == '/' || path[0] == '\\')) return true;
  // A drive letter is enough: "c:x" counts as absolute and gets no base put before it, which
  // leaves Windows to resolve it on that drive.
  return path.size() >= 2 && path[1] == ':' && Upper(path[0]) >= 'A' && Upper(path[0]) <= 'Z';
}

ConsoleFileSystem::ConsoleFileSystem(std::string base_dir) : base_(std::move(base_dir)) {}

ConsoleFileSystem::~ConsoleFileSystem() {
  // Closes what callers left open; null marks slots that FileClose has already emptied.
  for (void* h : handles_) {
    if (h != nullptr) CloseHandle(AsHandle(h));
  }
}

std::string ConsoleFileSystem::Resolve(const std::string& name) const {
  if (IsAbsoluteWindowsPath(name)) return name;
  // With no base the name is passed on as it is, and the system applies the current directory. An
  // empty name then becomes ".", since it stands for the directory itself.
  if (base_.empty()) return name.empty() ? "." : name;
  if (name.empty()) return base_;
  return base_ + "\\" + name;
}

// Gives null for a number out of range and for a closed slot alike, so the callers need only one
// check.
void* ConsoleFileSystem::HandleOf(int handle) const {
  if (handle < 0 || handle >= static_cast<int>(handles_.size())) return nullptr;
  return handles_[handle];
}

int ConsoleFileSystem::open_count() const {
  return static_cast<int>(
      std::count_if(handles_.begin(), handles_.end(), [](void* h) { return h != nullptr; }));
}

std::string ConsoleFileSystem::OpenFailure() {
  if (open_error_ == 0) return "";
  // This code is the class's own, so it is answered before FormatMessageA, which looks up system
  // codes.
  if (open_error_ == kIsADirectory) return "Is a directory";
  char text[256];
  // System messages end in a period and a line break; the loop below trims them, so that "Access
  // is denied." loses its period. A code without a message is shown as its number.
  DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                           open_error_, MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT), text,
                           sizeof text, nullptr);
  while (n > 0 && (text[n - 1] == '\r' || text[n - 1] == '\n' || text[n - 1] == '.')) --n;
  return n == 0 ? "Windows error " + std::to_string(open_error_) : std::string(text, n);
}

// Returns an index into handles_, or -1 with the reason kept for OpenFailure. Only kCreate empties
// an existing file; kRead and kAppend need the file to exist, and kCreateExclusive needs it not
// to.
int ConsoleFileSystem::FileOpen(const std::string& name, FileMode mode) {
  const std::wstring path = Wide(Resolve(name));
  const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  DWORD access = GENERIC_READ, disposition = OPEN_EXISTING, flags = FILE_ATTRIBUTE_NORMAL;
  switch (mode) {
    case FileMode::kRead:
      break;
    case FileMode::kCreate:
      access = GENERIC_WRITE;
      disposition = CREATE_ALWAYS;
      break;
    case FileMode::kAppend:
      access = GENERIC_READ | GENERIC_WRITE;
      break;
    case FileMode::kCreateExclusive:
      // A swap file: new only (an existing name, a link among them, fails), hidden and
      // system, and a reparse point is never followed.
      access = GENERIC_READ | GENERIC_WRITE;
      disposition = CREATE_NEW;
      flags = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_FLAG_OPEN_REPARSE_POINT;
      break;
  }
  HANDLE h = CreateFileW(path.c_str(), access, share, nullptr, disposition, flags, nullptr);
  // Append asks for reading as well; a target that refuses this is tried once more for writing
  // alone, and FileRead then fails on that handle.
  if (h == INVALID_HANDLE_VALUE && mode == FileMode::kAppend &&
      GetLastError() == ERROR_ACCESS_DENIED) {
    h = CreateFileW(path.c_str(), GENERIC_WRITE, share, nullptr, OPEN_EXISTING, flags, nullptr);
  }
  // Taken before any other system call can overwrite the thread's last error. A second attempt
  // above replaces the error of the first.
  open_error_ = h == INVALID_HANDLE_VALUE ? GetLastError() : 0;
  if (h == INVALID_HANDLE_VALUE) return -1;
  if (GetFileType(h) == FILE_TYPE_DISK && mode != FileMode::kCreateExclusive) {
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileInformationByHandle(h, &info) &&
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      CloseHandle(h);
      open_error_ = kIsADirectory;
      return -1;
    }
  }
  // The end is sought once, at opening. Later writes go on from the handle's position, so a
  // FileSeek moves them away from the end.
  if (mode == FileMode::kAppend) SetFilePointerEx(h, LARGE_INTEGER{}, nullptr, FILE_END);
  // The lowest free slot is used again: with 0 and 1 open, closing 0 makes the next open return 0.
  // A number kept after FileClose may therefore come to mean another file.
  auto free_slot = std::find(handles_.begin(), handles_.end(), nullptr);
  if (free_slot != handles_.end()) {
    *free_slot = h;
    return static_cast<int>(free_slot - handles_.begin());
  }
  handles_.push_back(h);
  return static_cast<int>(handles_.size()) - 1;
}

// Reads on until count bytes have come or the input ends, as one ReadFile on a pipe or a console
// may give fewer. A result below count means the end; a real error gives -1 even when some bytes
// had arrived.
int ConsoleFileSystem::FileRead(int handle, void* buffer, int count) {
  HANDLE h = AsHandle(HandleOf(handle));
  if (h == nullptr || count < 0) return -1;
  char* out = static_cast<char*>(buffer);
  int done = 0;
  while (done < count) {
    DWORD n = 0;
    if (!ReadFile(h, out + done, static_cast<DWORD>(count - done), &n, nullptr)) {
      // The writer has closed its end of the pipe, which is the normal end of the input.
      if (GetLastError() == ERROR_BROKEN_PIPE) break;
      return -1;
    }
    if (n == 0) break;
    done += static_cast<int>(n);
  }
  return done;
}

int ConsoleFileSystem::FileWrite(int handle, const void* buffer, int count) {
  HANDLE h = AsHandle(HandleOf(handle));
  if (h == nullptr || count < 0) return -1;
  const char* in = static_cast<const char*>(buffer);
  int done = 0;
  while (done < count) {
    DWORD n = 0;
    // A write that succeeds with no bytes counts as a failure, or the loop would never end.
    if (!WriteFile(h, in + done, static_cast<DWORD>(count - done), &n, nullptr) || n == 0) {
      return -1;
    }
    done += static_cast<int>(n);
  }
  return done;
}

bool ConsoleFileSystem::FileSeek(int handle, int64_t position) {
  HANDLE h = AsHandle(HandleOf(handle));
  LARGE_INTEGER to;
  to.QuadPart = position;
  return h != nullptr && position >= 0 && SetFilePointerEx(h, to, nullptr, FILE_BEGIN);
}

int64_t ConsoleFileSystem::FileLength(int handle) {
  HANDLE h = AsHandle(HandleOf(handle));
  LARGE_INTEGER size;
  if (h == nullptr || !GetFileSizeEx(h, &size)) return -1;
  return size.QuadPart;
}

bool ConsoleFileSystem::FileTruncate(int handle, int64_t length) {
  HANDLE h = AsHandle(HandleOf(handle));
  if (h == nullptr || length < 0) return false;
  LARGE_INTEGER here{}, to;
  // SetEndOfFile cuts at the current position, so the position has to move to length and back. A
  // length beyond the end makes the file longer, and after a cut the restored position may lie
  // past the new end.
  if (!SetFilePointerEx(h, LARGE_INTEGER{}, &here, FILE_CURRENT)) return false;
  to.QuadPart = length;
  const bool done = SetFilePointerEx(h, to, nullptr, FILE_BEGIN) && SetEndOfFile(h);
  SetFilePointerEx(h, here, nullptr, FILE_BEGIN);  // the position stays, as ftruncate leaves it
  return done;
}

bool ConsoleFileSystem::FileSync(int handle) {
  HANDLE h = AsHandle(HandleOf(handle));
  return h != nullptr && FlushFileBuffers(h);
}

bool ConsoleFileSystem::FileClose(int handle) {
  HANDLE h = AsHandle(HandleOf(handle));
  if (h == nullptr) return false;
  // Emptied before the close, so a second FileClose returns false and the destructor does not
  // close the handle again.
  handles_[handle] = nullptr;
  return CloseHandle(h);
}

bool ConsoleFileSystem::FileDelete(const std::string& name) {
  return DeleteFileW(Wide(Resolve(name)).c_str());
}

FileInfo ConsoleFileSystem::FileStat(const std::string& name) { return Stat(Resolve(name), false); }

FileInfo ConsoleFileSystem::FileStatTarget(const std::string& name) {
  return Stat(Resolve(name), true);
}

std::vector<std::string> ConsoleFileSystem::ListDirectory(const std::string& dir) {
  std::vector<std::string> names;
  ForEachEntry(Resolve(dir), [&](const std::string& name) { names.push_back(name); });
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> ConsoleFileSystem::NamesIgnoringCase(const std::string& dir,
                                                              std::string_view name) {
  std::vector<std::string> names;
  auto same = [](char a, char b) { return Upper(a) == Upper(b); };
  ForEachEntry(Resolve(dir), [&](const std::string& entry) {
    // Compared byte by byte with only ASCII letters folded, so accented letters must match
    // exactly. Several names can come back where a directory holds names that differ only in case.
    if (entry.size() == name.size() && std::equal(name.begin(), name.end(), entry.begin(), same))
      names.push_back(entry);
  });
  std::sort(names.begin(), names.end());
  return names;
}

std::string ConsoleFileSystem::CurrentDirectory() {
  if (!base_.empty()) return base_;
  wchar_t buffer[MAX_PATH + 1];
  const DWORD n = GetCurrentDirectoryW(MAX_PATH + 1, buffer);
  // A result above MAX_PATH is the size the call would have needed; the buffer then holds no
  // usable path.
  if (n == 0 || n > MAX_PATH) return ".";
  return Utf8FromWide(std::wstring_view(buffer, n));
}

int64_t ConsoleFileSystem::FreeSpace(const std::string& dir) {
  ULARGE_INTEGER free_to_caller;
  // The space open to this user, which a quota can make smaller than the free space of the volume.
  if (!GetDiskFreeSpaceExW(Wide(Resolve(dir)).c_str(), &free_to_caller, nullptr, nullptr)) {
    return -1;
  }
  return static_cast<int64_t>(free_to_caller.QuadPart);
}

bool ConsoleFileSystem::DirectoryWritable(const std::string& dir) {
  const std::string path = Resolve(dir);
  const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    return false;
  }
  // Writable is what a file created there shows: one that vanishes when closed.
  const std::wstring probe = Wide(path + "\\~wprobe" + std::to_string(GetCurrentProcessId()));
  // The process id keeps two running programs from using the same probe name, and CREATE_NEW
  // leaves an existing file alone: such a name makes the answer false. Closing the handle deletes
  // the probe.
  HANDLE h = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  CloseHandle(h);
  return true;
}
