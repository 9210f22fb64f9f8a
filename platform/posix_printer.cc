/*
 * Sends print bytes to a file, a device or the standard input of a command. LPT1's value becomes a
 * target, Ready probes that target, and Open turns it into a descriptor that Write feeds until
 * Close. The role calls PrinterReady and PrinterOpen each read LPT1 afresh, so a change takes
 * effect at the next call.
 */
#include "platform/posix_printer.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "platform/posix_process.h"

namespace {

constexpr const char* kUsbPrinter = "/dev/usb/lp0";
constexpr const char* kParallelPrinter = "/dev/lp0";

bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// "a/b" gives "a", "/x" gives "/" and "x" gives ".".
std::string DirectoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Opens without waiting for a device (or a FIFO's reader), then writes block as usual.
int OpenForAppending(const std::string& path, bool create) {
  int flags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (create ? O_CREAT : 0);
  int fd = open(path.c_str(), flags, 0666);
  if (fd >= 0) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

// A write to a command that has ended fails with EPIPE; SIGPIPE is held back and dropped.
ssize_t WriteWithoutSigpipe(int fd, const char* data, size_t len) {
  sigset_t pipe_only, old;
  sigemptyset(&pipe_only);
  sigaddset(&pipe_only, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe_only, &old);
  ssize_t n;
  do {
    n = write(fd, data, len);
  } while (n < 0 && errno == EINTR);
  // Saved because the signal calls below may change errno.
  int err = errno;
  // The pipe may also break in the middle of a write that then reports a part written: the
  // signal is pending either way, and is dropped before the mask comes back.
  sigset_t pending;
  sigpending(&pending);
  // A caller that had SIGPIPE blocked already may have one of its own pending, so it is left
  // alone.
  if (sigismember(&pending, SIGPIPE) && !sigismember(&old, SIGPIPE)) {
    // A zero timeout takes the pending signal without waiting.
    timespec now{};
    sigtimedwait(&pipe_only, nullptr, &now);
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  errno = err;
  return n;
}

}  // namespace

std::vector<std::string> SplitCommandWords(std::string_view line) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ') {
      ++i;
      continue;
    }
    size_t end = line.find(' ', i);
    if (end == std::string_view::npos) end = line.size();
    words.emplace_back(line.substr(i, end - i));
    i = end;
  }
  return words;
}

PrinterTarget PrinterTargetFor(const char* lpt1) {
  if (lpt1 == nullptr) {
    PrinterTarget target;
    target.path = Exists(kUsbPrinter) ? kUsbPrinter : kParallelPrinter;
    return target;
  }
  std::string_view value = lpt1;
  PrinterTarget target;
  if (!value.empty() && value[0] == '|') {
    // "|lp -o raw" gives three words. "|" alone gives none, and an empty LPT1 gives an empty path;
    // Ready and Open refuse both.
    target.command = SplitCommandWords(value.substr(1));
  } else {
    target.path = std::string(value);
  }
  return target;
}

bool PrinterPort::Ready(const PrinterTarget& target) {
  if (!target.path.empty()) {
    // Probing must not create the file, so the question is whether its directory would let Open do
    // so.
    if (!Exists(target.path)) return access(DirectoryOf(target.path).c_str(), W_OK | X_OK) == 0;
    int fd = OpenForAppending(target.path, false);
    if (fd < 0) return false;
    close(fd);
    return true;
  }
  return !target.command.empty() && !FindOnPath(target.command[0], getenv("PATH")).empty();
}

bool PrinterPort::Open(const PrinterTarget& target) {
  // Ends an earlier port first, so that its descriptor and child are not lost.
  Close();
  if (!target.path.empty()) {
    fd_ = OpenForAppending(target.path, true);
    return fd_ >= 0;
  }
  if (target.command.empty()) return false;
  std::vector<std::string> argv = target.command;
  argv[0] = FindOnPath(argv[0], getenv("PATH"));
  if (argv[0].empty()) return false;
  int bytes[2];
  // Close-on-exec keeps the write end out of the command. If it held a copy, it would never see
  // the end of its input.
  if (pipe2(bytes, O_CLOEXEC) != 0) return false;
  // The command's own output would land on the viewer's screen.
  int null_fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
  SpawnResult spawned = SpawnChild(argv, ChildStreams{bytes[0], null_fd, null_fd});
  if (null_fd >= 0) close(null_fd);
  // With the read end held only by the command, writes fail once it has ended instead of filling
  // the pipe.
  close(bytes[0]);
  if (spawned.pid < 0) {
    close(bytes[1]);
    return false;
  }
  fd_ = bytes[1];
  command_ = spawned.pid;
  return true;
}

bool PrinterPort::Write(std::string_view bytes) {
  if (fd_ < 0) return false;
  while (!bytes.empty()) {
    ssize_t n = WriteWithoutSigpipe(fd_, bytes.data(), bytes.size());
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

void PrinterPort::Close() {
  // The descriptor goes first: a command that reads to the end of its input would otherwise never
  // finish, and the wait would hang.
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (command_ > 0) WaitForChild(command_);
  command_ = -1;
}

bool PrinterPort::PrinterReady() { return Ready(PrinterTargetFor(getenv("LPT1"))); }

bool PrinterPort::PrinterOpen() { return Open(PrinterTargetFor(getenv("LPT1"))); }
