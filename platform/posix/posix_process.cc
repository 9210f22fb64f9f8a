#include "platform/posix/posix_process.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string_view>
#include <system_error>

namespace {

struct ErrnoResult {
  int err;
  int result;
};

// clang-format off
constexpr ErrnoResult kErrnoResults[] = {
    {ENOENT,  2},
    {ENOTDIR, 2},
    {EACCES,  5},
    {EPERM,   5},
    {ENOMEM,  8},
    {E2BIG,   8},
    {ENOEXEC, 11},
};
// clang-format on
constexpr int kOtherFailure = 1;

// What an ending signal cleans up, changed only with the ending signals held.
volatile pid_t g_ending_child = -1;
char g_ending_file[4096] = "";

// Holds the signals whose handlers read the state above.
class HoldEndingSignals {
 public:
  HoldEndingSignals() {
    sigset_t all;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &old_);
  }
  ~HoldEndingSignals() { sigprocmask(SIG_SETMASK, &old_, nullptr); }

 private:
  sigset_t old_;
};

void SetEndingChild(pid_t pid) {
  HoldEndingSignals hold;
  g_ending_child = pid;
}

// In the child between fork and exec: only async-signal-safe calls.
[[noreturn]] void ExecInChild(char* const* argv, const ChildStreams& streams, int report_fd) {
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  for (int sig = 1; sig < NSIG; ++sig) sigaction(sig, &dfl, nullptr);  // KILL, STOP: refused
  const int wanted[3] = {streams.in, streams.out, streams.err};
  for (int fd = 0; fd < 3; ++fd) {
    if (wanted[fd] >= 0 && wanted[fd] != fd) dup2(wanted[fd], fd);
  }
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  execv(argv[0], argv);
  int err = errno;
  ssize_t ignored = write(report_fd, &err, sizeof err);
  (void)ignored;
  _exit(127);
}

}  // namespace

int RunResultForErrno(int err) {
  for (const ErrnoResult& r : kErrnoResults) {
    if (r.err == err) return r.result;
  }
  return kOtherFailure;
}

SpawnResult SpawnChild(const std::vector<std::string>& argv, const ChildStreams& streams) {
  if (argv.empty()) return SpawnResult{.error = ENOENT};
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  // The exec error comes back through a pipe that a successful exec closes.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return SpawnResult{.error = errno};
  // No handler of the viewer may run in the child before its dispositions are reset.
  sigset_t all, old;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &old);
  pid_t pid = fork();
  if (pid == 0) {
    close(report[0]);
    ExecInChild(args.data(), streams, report[1]);
  }
  int fork_error = errno;
  sigprocmask(SIG_SETMASK, &old, nullptr);
  close(report[1]);
  if (pid < 0) {
    close(report[0]);
    return SpawnResult{.error = fork_error};
  }
  int exec_error = 0;
  ssize_t n;
  do {
    n = read(report[0], &exec_error, sizeof exec_error);
  } while (n < 0 && errno == EINTR);
  close(report[0]);
  if (n == static_cast<ssize_t>(sizeof exec_error)) {
    WaitForChild(pid);
    return SpawnResult{.error = exec_error};
  }
  return SpawnResult{.pid = pid};
}

void WaitForChild(pid_t pid) {
  int status;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

int RunChildProgram(const std::string& path, const std::vector<std::string>& args) {
  struct sigaction ignore {
  }, old_int{}, old_quit{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGINT, &ignore, &old_int);
  sigaction(SIGQUIT, &ignore, &old_quit);

  // A signal that ends the viewer meanwhile is passed on to the child, so the handler must
  // know the child from the moment it exists until it is reaped (a reaped pid may be another
  // process's soon): every signal is held while the pid is noted and while it is forgotten,
  // and the child is waited for before it is reaped.
  sigset_t ending, old_mask;
  sigfillset(&ending);
  sigprocmask(SIG_BLOCK, &ending, &old_mask);
  std::vector<std::string> argv = {path};
  argv.insert(argv.end(), args.begin(), args.end());
  SpawnResult spawned = SpawnChild(argv, ChildStreams{});
  if (spawned.pid > 0) SetEndingChild(spawned.pid);
  sigprocmask(SIG_SETMASK, &old_mask, nullptr);
  if (spawned.pid > 0) {
    siginfo_t info;
    while (waitid(P_PID, static_cast<id_t>(spawned.pid), &info, WEXITED | WNOWAIT) < 0 &&
           errno == EINTR) {
    }
    sigprocmask(SIG_BLOCK, &ending, &old_mask);
    SetEndingChild(-1);
    WaitForChild(spawned.pid);
    sigprocmask(SIG_SETMASK, &old_mask, nullptr);
  }

  sigaction(SIGINT, &old_int, nullptr);
  sigaction(SIGQUIT, &old_quit, nullptr);
  return spawned.pid > 0 ? 0 : RunResultForErrno(spawned.error);
}

std::string FindOnPath(const std::string& name, const char* path_list) {
  auto runnable = [](const std::string& p) {
    struct stat st;
    return stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(p.c_str(), X_OK) == 0;
  };
  if (name.empty()) return "";
  if (name.find('/') != std::string::npos) return runnable(name) ? name : "";
  std::string_view rest = path_list != nullptr ? path_list : "/usr/bin:/bin";
  for (;;) {
    size_t colon = rest.find(':');
    std::string dir(rest.substr(0, colon));
    std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + name;
    if (runnable(candidate)) return candidate;
    if (colon == std::string_view::npos) return "";
    rest.remove_prefix(colon + 1);
  }
}

std::string PosixProcess::GetEnv(const std::string& name, bool* found) {
  const char* value = getenv(name.c_str());
  if (found != nullptr) *found = value != nullptr;
  return value != nullptr ? value : "";
}

int PosixProcess::RunChild(const std::string& path, const std::vector<std::string>& args) {
  const int result = RunChildProgram(path, args);
  if (after_child_) after_child_();
  return result;
}

std::string PosixProcess::ExecutableDirectory() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error || !self.is_absolute() ? "" : self.parent_path().string();
}

void PosixProcess::DeleteOnAbnormalEnd(const std::string& name) {
  HoldEndingSignals hold;
  // A name too long to keep is not kept: a part of it would name another file.
  const size_t n = name.size() < sizeof g_ending_file ? name.size() : 0;
  memcpy(g_ending_file, name.data(), n);
  g_ending_file[n] = '\0';
}

void CleanUpForEnding(int sig) {
  // The child would run on without the viewer that waits for it: it gets the same signal.
  if (sig != 0 && g_ending_child > 0) kill(g_ending_child, sig);
  // The swap file of a run that cannot be taken back any more is of no use to anyone.
  if (g_ending_file[0] != '\0') unlink(g_ending_file);
  g_ending_file[0] = '\0';
}

int PosixProcess::ProcessId() { return static_cast<int>(getpid()); }

bool PosixProcess::ProcessRunning(int id) {
  if (id <= 0) return false;
  return kill(static_cast<pid_t>(id), 0) == 0 || errno == EPERM;
}
