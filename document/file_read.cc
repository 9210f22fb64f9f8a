// Reading a whole regular file with POSIX calls, refusing anything else by its kind.
#include "document/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Picks the words for the refusal message; a kind without a test of its own gets the last, general
// phrase.
const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

// Calls read until size bytes have arrived, since one call may return fewer; on success *bytes is
// as long as what was really read.
bool ReadAll(int fd, size_t size, std::vector<uint8_t>* bytes, std::string* error) {
  bytes->resize(size);
  size_t done = 0;
  while (done < size) {
    const ssize_t n = read(fd, bytes->data() + done, size - done);
    // A signal interrupted the call before any data came, so the same read is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *error = std::string("cannot be read: ") + std::strerror(errno);
      return false;
    }
    if (n == 0) break;  // the file shrank while it was read
    done += static_cast<size_t>(n);
  }
  bytes->resize(done);
  return true;
}

}  // namespace

bool ReadRegularFile(const std::string& path, size_t max_size, std::vector<uint8_t>* bytes,
                     std::string* error, const FileExpected& expected) {
  // O_NONBLOCK: opening a FIFO without a writer, or a device, must not wait.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    *error = std::string("cannot be read: ") + std::strerror(errno);
    return false;
  }
  // Asking the open descriptor rather than the path means that the file checked is the one that is
  // read.
  struct stat st;
  bool ok = fstat(fd, &st) == 0;
  if (!ok) {
    *error = std::string("cannot be read: ") + std::strerror(errno);
  } else if (!S_ISREG(st.st_mode)) {
    *error = std::string("is ") + KindOf(st.st_mode) + ", not " + std::string(expected.kind);
    ok = false;
  } else if (static_cast<uintmax_t>(st.st_size) > max_size) {
    *error = "is " + std::to_string(st.st_size) +
             " bytes, larger than " + std::string(expected.largest);
    ok = false;
  } else {
    // The size is within max_size by now, which bounds the buffer that ReadAll allocates.
    ok = ReadAll(fd, static_cast<size_t>(st.st_size), bytes, error);
  }
  // The refusals above set ok instead of returning, so that the descriptor is closed for them too.
  close(fd);
  return ok;
}
