#include "platform/posix/posix_printer.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>

#include "platform/posix/posix_process.h"

namespace {

constexpr int kTermToKillMs = 500;
constexpr int kReapStepMs = 10;

bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

bool IsCharacterDevice(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
}

std::string DirectoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Opens without waiting for a device or a FIFO's reader (a FIFO that nobody reads fails at
// once), and stays non-blocking: the port is written only as far as it takes bytes.
// A device path that may not be created must be a character device when opened.
int OpenForAppending(const PrinterTarget& target) {
  const int flags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK |
                    (target.may_create ? O_CREAT : 0);
  int fd;
  do {
    fd = open(target.path.c_str(), flags, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0 || target.may_create) return fd;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode)) {
    close(fd);
    return -1;
  }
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
  int err = errno;
  // The pipe may also break in the middle of a write that then reports a part written: the
  // signal is pending either way, and is dropped before the mask comes back.
  sigset_t pending;
  sigpending(&pending);
  if (sigismember(&pending, SIGPIPE) && !sigismember(&old, SIGPIPE)) {
    timespec now{};
    sigtimedwait(&pipe_only, nullptr, &now);
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  errno = err;
  return n;
}

void SleepMs(int ms) {
  timespec wait{ms / 1000, (ms % 1000) * 1000000L};
  nanosleep(&wait, nullptr);
}

uint64_t NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000 + static_cast<uint64_t>(now.tv_nsec) / 1000000;
}

// True when the child has ended (and is reaped now); *failed tells how it ended.
bool Ended(pid_t pid, bool* failed = nullptr) {
  int status = 0;
  pid_t r;
  do {
    r = waitpid(pid, &status, WNOHANG);
  } while (r < 0 && errno == EINTR);
  if (r == 0) return false;
  if (failed != nullptr) *failed = r < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0;
  return true;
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

PrinterTarget PrinterTargetFor(const char* lpt1, std::span<const char* const> fallbacks) {
  PrinterTarget target;
  if (lpt1 == nullptr) {
    target.may_create = false;
    if (fallbacks.empty()) return target;
    auto device = std::find_if(fallbacks.begin(), fallbacks.end(),
                               [](const char* path) { return IsCharacterDevice(path); });
    target.path = device != fallbacks.end() ? *device : fallbacks.back();
    return target;
  }
  std::string_view value = lpt1;
  if (!value.empty() && value[0] == '|') {
    target.command = SplitCommandWords(value.substr(1));
  } else {
    target.path = std::string(value);
  }
  return target;
}

PrinterPort::~PrinterPort() {
  Close();
  EndCommands(0);
}

bool PrinterPort::Ready(const PrinterTarget& target) {
  if (!target.path.empty()) {
    if (!target.may_create && !IsCharacterDevice(target.path)) return false;
    if (!Exists(target.path)) return access(DirectoryOf(target.path).c_str(), W_OK | X_OK) == 0;
    int fd;  // only a look: nothing is created here
    do {
      fd = open(target.path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return false;
    close(fd);
    return true;
  }
  return !target.command.empty() && !FindOnPath(target.command[0], getenv("PATH")).empty();
}

bool PrinterPort::Open(const PrinterTarget& target) {
  Close();
  ReapLingering();
  failed_ = false;
  if (!target.path.empty()) {
    fd_ = OpenForAppending(target);
    return fd_ >= 0;
  }
  if (target.command.empty()) return false;
  std::vector<std::string> argv = target.command;
  argv[0] = FindOnPath(argv[0], getenv("PATH"));
  if (argv[0].empty()) return false;
  int bytes[2];
  if (pipe2(bytes, O_CLOEXEC) != 0) return false;
  // The command's own output would land on the viewer's screen.
  int null_fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
  SpawnResult spawned = SpawnChild(argv, ChildStreams{bytes[0], null_fd, null_fd});
  if (null_fd >= 0) close(null_fd);
  close(bytes[0]);
  if (spawned.pid < 0) {
    close(bytes[1]);
    return false;
  }
  // Only the viewer's end is non-blocking; the command reads its input as usual.
  fcntl(bytes[1], F_SETFL, fcntl(bytes[1], F_GETFL) | O_NONBLOCK);
  fd_ = bytes[1];
  command_ = spawned.pid;
  return true;
}

bool PrinterPort::Write(std::string_view bytes) {
  if (fd_ < 0 || failed_) return false;
  if (sent_ == pending_.size()) {
    pending_.clear();
    sent_ = 0;
  }
  pending_.append(bytes);
  return Push();
}

bool PrinterPort::Push() {
  if (fd_ < 0 || failed_) return false;
  while (sent_ < pending_.size()) {
    ssize_t n = WriteWithoutSigpipe(fd_, pending_.data() + sent_, pending_.size() - sent_);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    if (n <= 0) {
      failed_ = true;
      return false;
    }
    sent_ += static_cast<size_t>(n);
  }
  // What has been taken is let go of now and then, not at every write.
  if (sent_ > 0 && (sent_ == pending_.size() || sent_ >= 65536)) {
    pending_.erase(0, sent_);
    sent_ = 0;
  }
  return true;
}

PortWait PrinterPort::WaitWritable(std::span<const int> others, int timeout_ms) {
  std::vector<pollfd> fds;
  fds.push_back({fd_, POLLOUT, 0});
  for (int fd : others) fds.push_back({fd, POLLIN, 0});
  int n = poll(fds.data(), fds.size(), timeout_ms);
  if (n < 0) return errno == EINTR ? PortWait::kTimeout : PortWait::kWritable;
  if (n == 0) return PortWait::kTimeout;
  if (fds[0].revents != 0) return PortWait::kWritable;
  return PortWait::kOtherReady;
}

bool PrinterPort::CommandFailed() {
  if (command_ <= 0) return false;
  bool failed = false;
  if (!Ended(command_, &failed)) return false;
  command_ = -1;
  return failed;
}

bool PrinterPort::WaitForPortOrKey() {
  for (;;) {
    if (watch_.key_waiting && watch_.key_waiting()) return true;
    const int timeout = watch_.key_waiting ? watch_.interval_ms : -1;
    if (WaitWritable(watch_.fds, timeout) == PortWait::kWritable) return false;
  }
}

bool PrinterPort::PrinterWrite(std::string_view bytes) {
  if (!Write(bytes)) return false;
  while (pending() > kBehindBytes) {
    if (WaitForPortOrKey()) return true;  // the bytes are kept
    if (!Push()) return false;
  }
  return true;
}

PrinterFlushResult PrinterPort::PrinterFlush() {
  for (;;) {
    if (!Push()) return PrinterFlushResult::kFailed;
    if (pending() == 0) {
      return CommandFailed() ? PrinterFlushResult::kFailed : PrinterFlushResult::kDone;
    }
    if (WaitForPortOrKey()) return PrinterFlushResult::kKeyWaiting;
  }
}

void PrinterPort::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  pending_.clear();
  sent_ = 0;
  if (command_ > 0 && !Ended(command_)) lingering_.push_back(command_);
  command_ = -1;
  ReapLingering();
}

void PrinterPort::ReapLingering() {
  std::erase_if(lingering_, [](pid_t pid) { return Ended(pid); });
}

void PrinterPort::EndCommands(int grace_ms) {
  const uint64_t deadline = NowMs() + static_cast<uint64_t>(std::max(grace_ms, 0));
  for (ReapLingering(); !lingering_.empty() && NowMs() < deadline; ReapLingering()) {
    SleepMs(kReapStepMs);
  }
  if (lingering_.empty()) return;
  for (pid_t pid : lingering_) kill(pid, SIGTERM);
  const uint64_t kill_at = NowMs() + kTermToKillMs;
  for (ReapLingering(); !lingering_.empty() && NowMs() < kill_at; ReapLingering()) {
    SleepMs(kReapStepMs);
  }
  for (pid_t pid : lingering_) {
    kill(pid, SIGKILL);
    WaitForChild(pid);
  }
  lingering_.clear();
}

bool PrinterPort::PrinterReady() { return Ready(PrinterTargetFor(getenv("LPT1"))); }

bool PrinterPort::PrinterOpen() { return Open(PrinterTargetFor(getenv("LPT1"))); }
