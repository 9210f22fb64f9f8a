#include "platform/posix/posix_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <utility>

namespace {

int OpenFlags(FileMode mode) {
  switch (mode) {
    case FileMode::kRead:
      return O_RDONLY;
    case FileMode::kCreate:
      return O_WRONLY | O_CREAT | O_TRUNC;
    case FileMode::kAppend:
      return O_RDWR;
    case FileMode::kCreateExclusive:
      return O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW;
  }
  return O_RDONLY;
}

}  // namespace

PosixFileSystem::PosixFileSystem(std::string base_dir) : base_(std::move(base_dir)) {}

PosixFileSystem::~PosixFileSystem() {
  for (int fd : fds_) {
    if (fd >= 0) close(fd);
  }
}

std::string PosixFileSystem::Resolve(const std::string& name) const {
  if (!name.empty() && name[0] == '/') return name;
  if (base_.empty()) return name.empty() ? "." : name;
  if (name.empty()) return base_;
  return base_ + "/" + name;
}

int PosixFileSystem::FdOf(int handle) const {
  if (handle < 0 || handle >= static_cast<int>(fds_.size())) return -1;
  return fds_[handle];
}

int PosixFileSystem::open_count() const {
  return static_cast<int>(std::count_if(fds_.begin(), fds_.end(), [](int fd) { return fd >= 0; }));
}

namespace {

// Opens without waiting: a FIFO opened for writing fails at once (ENXIO) when nobody reads
// it, one opened for reading does not wait for a writer, and a device does not wait for its
// carrier. Reads and writes block as usual afterwards. Never takes a terminal as the
// controlling one.
int OpenWithoutWaiting(const std::string& path, int flags, mode_t perms) {
  int fd;
  do {
    fd = open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, perms);
  } while (fd < 0 && errno == EINTR);
  if (fd >= 0) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

bool IsFifo(int fd) {
  struct stat st;
  return fstat(fd, &st) == 0 && S_ISFIFO(st.st_mode);
}

}  // namespace

std::string PosixFileSystem::OpenFailure() {
  return open_errno_ == 0 ? "" : std::strerror(open_errno_);
}

int PosixFileSystem::FileOpen(const std::string& name, FileMode mode) {
  const std::string path = Resolve(name);
  const mode_t perms = mode == FileMode::kCreateExclusive ? 0600 : 0666;
  int fd = OpenWithoutWaiting(path, OpenFlags(mode), perms);
  if (fd < 0 && mode == FileMode::kAppend && errno == EACCES) {
    fd = OpenWithoutWaiting(path, O_WRONLY, 0);  // a file we may write but not read
  } else if (fd >= 0 && mode == FileMode::kAppend && IsFifo(fd)) {
    // Read and write, a FIFO would be its own reader and fill up with nobody to empty it:
    // it is opened for writing only, which needs a reader at the other end.
    close(fd);
    fd = OpenWithoutWaiting(path, O_WRONLY, 0);
  }
  open_errno_ = fd < 0 ? errno : 0;
  if (fd < 0) return -1;
  if (mode == FileMode::kAppend) lseek(fd, 0, SEEK_END);
  auto free_slot = std::find(fds_.begin(), fds_.end(), -1);
  if (free_slot != fds_.end()) {
    *free_slot = fd;
    return static_cast<int>(free_slot - fds_.begin());
  }
  fds_.push_back(fd);
  return static_cast<int>(fds_.size()) - 1;
}

int PosixFileSystem::FileRead(int handle, void* buffer, int count) {
  const int fd = FdOf(handle);
  if (fd < 0 || count < 0) return -1;
  char* out = static_cast<char*>(buffer);
  int done = 0;
  while (done < count) {
    const ssize_t n = read(fd, out + done, static_cast<size_t>(count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    done += static_cast<int>(n);
  }
  return done;
}

int PosixFileSystem::FileWrite(int handle, const void* buffer, int count) {
  const int fd = FdOf(handle);
  if (fd < 0 || count < 0) return -1;
  const char* in = static_cast<const char*>(buffer);
  int done = 0;
  while (done < count) {
    const ssize_t n = write(fd, in + done, static_cast<size_t>(count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return -1;
    done += static_cast<int>(n);
  }
  return done;
}

bool PosixFileSystem::FileSeek(int handle, int64_t position) {
  const int fd = FdOf(handle);
  return fd >= 0 && position >= 0 && lseek(fd, static_cast<off_t>(position), SEEK_SET) >= 0;
}

int64_t PosixFileSystem::FileLength(int handle) {
  struct stat st;
  const int fd = FdOf(handle);
  if (fd < 0 || fstat(fd, &st) != 0) return -1;
  return st.st_size;
}

bool PosixFileSystem::FileTruncate(int handle, int64_t length) {
  const int fd = FdOf(handle);
  return fd >= 0 && length >= 0 && ftruncate(fd, static_cast<off_t>(length)) == 0;
}

bool PosixFileSystem::FileSync(int handle) {
  const int fd = FdOf(handle);
  return fd >= 0 && fsync(fd) == 0;
}

bool PosixFileSystem::FileClose(int handle) {
  const int fd = FdOf(handle);
  if (fd < 0) return false;
  fds_[handle] = -1;
  return close(fd) == 0;
}

bool PosixFileSystem::FileDelete(const std::string& name) {
  return unlink(Resolve(name).c_str()) == 0;
}

namespace {

// The path searches at start-up stat every directory of PATH: the user is asked for once.
uid_t EffectiveUser() {
  static const uid_t user = geteuid();
  return user;
}

FileInfo Stat(const std::string& path, bool follow_links) {
  FileInfo info;
  struct stat st;
  if ((follow_links ? stat(path.c_str(), &st) : lstat(path.c_str(), &st)) != 0) return info;
  info.exists = true;
  info.regular = S_ISREG(st.st_mode);
  info.directory = S_ISDIR(st.st_mode);
  info.owned_by_user = st.st_uid == EffectiveUser();
  info.executable = info.regular && access(path.c_str(), X_OK) == 0;
  info.size = st.st_size;
  info.device = static_cast<uint64_t>(st.st_dev);
  info.inode = static_cast<uint64_t>(st.st_ino);
  // A file's date only: the local time zone is read at the first date, and the look-ups of
  // start-up stat nothing but directories when they find nothing.
  struct tm local;
  const time_t mtime = st.st_mtime;
  if (info.regular && localtime_r(&mtime, &local) != nullptr) {
    info.modified = Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
  }
  return info;
}

}  // namespace

FileInfo PosixFileSystem::FileStat(const std::string& name) { return Stat(Resolve(name), false); }

FileInfo PosixFileSystem::FileStatTarget(const std::string& name) {
  return Stat(Resolve(name), true);
}

std::vector<std::string> PosixFileSystem::ListDirectory(const std::string& dir) {
  std::vector<std::string> names;
  DIR* d = opendir(Resolve(dir).c_str());
  if (d == nullptr) return names;
  while (const dirent* entry = readdir(d)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(d);
  std::sort(names.begin(), names.end());
  return names;
}

// A directory of a thousand programs is read at every start-up: no string per entry.
std::vector<std::string> PosixFileSystem::NamesIgnoringCase(const std::string& dir,
                                                            std::string_view name) {
  std::vector<std::string> names;
  DIR* d = opendir(Resolve(dir).c_str());
  if (d == nullptr) return names;
  auto same = [](char a, char b) {
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
    return upper(a) == upper(b);
  };
  while (const dirent* entry = readdir(d)) {
    const std::string_view entry_name = entry->d_name;
    if (entry_name.size() == name.size() && entry_name != "." && entry_name != ".." &&
        std::equal(name.begin(), name.end(), entry_name.begin(), same))
      names.emplace_back(entry_name);
  }
  closedir(d);
  std::sort(names.begin(), names.end());
  return names;
}

std::string PosixFileSystem::CurrentDirectory() {
  if (!base_.empty()) return base_;
  std::string cwd(4096, '\0');
  if (getcwd(cwd.data(), cwd.size()) == nullptr) return ".";
  cwd.resize(cwd.find('\0'));
  return cwd;
}

int64_t PosixFileSystem::FreeSpace(const std::string& dir) {
  struct statvfs vfs;
  if (statvfs(Resolve(dir).c_str(), &vfs) != 0) return -1;
  return static_cast<int64_t>(vfs.f_bavail) * static_cast<int64_t>(vfs.f_frsize);
}

bool PosixFileSystem::DirectoryWritable(const std::string& dir) {
  const std::string path = Resolve(dir);
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
         access(path.c_str(), W_OK | X_OK) == 0;
}
