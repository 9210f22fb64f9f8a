#include "platform/terminal_child.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string_view>

#include "platform/terminal_signals.h"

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

  // A SIGTERM or SIGHUP that ends the viewer meanwhile is passed on to the child, so the
  // handler must know the child from the moment it exists until it is reaped (a reaped pid
  // may be another process's soon): the ending signals are held while the pid is noted and
  // while it is forgotten, and the child is waited for before it is reaped.
  sigset_t ending, old_mask;
  sigemptyset(&ending);
  sigaddset(&ending, SIGTERM);
  sigaddset(&ending, SIGHUP);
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
