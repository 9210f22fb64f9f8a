/*
 * Writes an output so that a reader of the path finds either the old file or the complete new one.
 * The bytes go to a temporary file in the same directory, are flushed, and take over the name
 * through rename, which replaces a file in one step within one file system. Targets other than
 * regular files are refused before the work starts and again just before the rename. Failures
 * after creation meet at one exit that removes the temporary file.
 */
#include "publish/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

namespace {

// Call it straight after the failed call, before another one can change errno.
std::string Errno(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// Why `path` cannot be replaced, or empty when it is a regular file or absent.
std::string TargetProblem(const std::string& path) {
  struct stat st;
  // lstat looks at a link itself, so a symbolic link is refused even when it points to a regular
  // file.
  if (lstat(path.c_str(), &st) != 0) return errno == ENOENT ? "" : Errno("cannot be written");
  if (S_ISREG(st.st_mode)) return "";
  const char* kind = S_ISLNK(st.st_mode)    ? "a symbolic link"
                     : S_ISDIR(st.st_mode)  ? "a directory"
                     : S_ISCHR(st.st_mode)  ? "a character device"
                     : S_ISBLK(st.st_mode)  ? "a block device"
                     : S_ISFIFO(st.st_mode) ? "a FIFO"
                     : S_ISSOCK(st.st_mode) ? "a socket"
                                            : "not a regular file";
  return std::string("is ") + kind + "; docbuild replaces only a regular file";
}

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  // "out.bin" gives ".", "/out.bin" gives "/" and "a/out.bin" gives "a".
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    // A signal before any byte was written is no failure, so the same span is tried again. A short
    // write moves the span on by n.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A return of zero does not set errno, so a value is supplied for the caller's message.
      if (n == 0) errno = EIO;
      return false;
    }
    bytes = bytes.subspan(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

bool WriteOutputFile(const std::string& path, std::span<const uint8_t> bytes, bool executable,
                     std::string* error) {
  *error = TargetProblem(path);
  if (!error->empty()) return false;
  const std::string dir = DirectoryOf(path);

  // A name of fixed length, whatever the length of the output's own name.
  std::random_device random;
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string name = ".docbuild-";
    for (int k = 0; k < 6; ++k) name += kLetters[random() % (sizeof kLetters - 1)];
    temp = (dir == "/" ? "" : dir) + "/" + name;
    // O_EXCL makes creation fail if the name exists, so no other file is opened by chance; only
    // that failure leads to another name. The umask still trims the mode.
    fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
              executable ? 0777 : 0666);
    if (fd < 0 && errno != EEXIST) {
      *error = Errno(("cannot create a file in " + dir).c_str());
      return false;
    }
  }
  if (fd < 0) {
    *error = "cannot create a file in " + dir + ": every name tried exists";
    return false;
  }
  // The file replaced keeps its mode: a private output stays private.
  struct stat old;
  bool ok = lstat(path.c_str(), &old) != 0 || !S_ISREG(old.st_mode) ||
            fchmod(fd, old.st_mode & 07777) == 0;
  // The data is flushed before the rename, so that a crash does not leave the final name on a file
  // with missing contents.
  ok = ok && WriteAll(fd, bytes) && fsync(fd) == 0;
  if (!ok) *error = Errno("cannot be written");
  // The descriptor is closed even after a failure, but an earlier error message is kept.
  if (close(fd) != 0 && ok) {
    *error = Errno("cannot be written");
    ok = false;
  }
  if (ok) {
    // Checked again: something other than a file may have appeared meanwhile.
    *error = TargetProblem(path);
    ok = error->empty();
  }
  if (ok && rename(temp.c_str(), path.c_str()) != 0) {
    *error = Errno("cannot be written");
    ok = false;
  }
  if (!ok) {
    unlink(temp.c_str());
    return false;
  }
  // The new name reaches the disk with the directory; a failure here loses nothing written.
  const int dir_fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd >= 0) {
    fsync(dir_fd);
    close(dir_fd);
  }
  return true;
}

bool IsSameFile(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  // stat follows links, so two spellings or a link and its target count as the same. Inode numbers
  // are unique only within a device, hence both comparisons. A path that cannot be examined gives
  // false.
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}
