// The process role on POSIX. Child programs: fork and exec, never a shell, with the signal
// state of a fresh program, and the DOS result codes of a failed start.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"

/// The load-and-execute result of an exec failure's errno: 2 no such file, 5 not allowed,
/// 8 memory short, 11 not an executable format, 1 anything else.
int RunResultForErrno(int err);

/// The descriptors a spawned child gets as 0, 1 and 2; -1 keeps the viewer's own.
struct ChildStreams {
  int in = -1;
  int out = -1;
  int err = -1;
};

struct SpawnResult {
  pid_t pid = -1;  // the running child, or -1
  int error = 0;   // the errno of the failed fork or exec
};

/// Starts argv[0] with argv as its arguments. The child has default dispositions for every
/// signal, an empty signal mask and the viewer's environment. An exec failure comes back as
/// its errno (the child is reaped then); a started child is the caller's to wait for.
SpawnResult SpawnChild(const std::vector<std::string>& argv, const ChildStreams& streams);

/// Waits for the child to end (retrying when a signal interrupts the wait).
void WaitForChild(pid_t pid);

/// Runs path with the arguments (argv: path, then args) on the viewer's own streams and
/// waits for it, ignoring SIGINT and SIGQUIT meanwhile. 0 when it was started, else the
/// code of RunResultForErrno.
int RunChildProgram(const std::string& path, const std::vector<std::string>& args);

/// What a signal that ends the viewer does first, safe in a signal handler: passes `sig` on
/// to the child that RunChildProgram waits for (none when sig is 0), and deletes the file of
/// the last DeleteOnAbnormalEnd.
void CleanUpForEnding(int sig);

/// The program a command name stands for: the name itself when it holds a '/', else the
/// first executable regular file of that name in the PATH directories; "" when there is none.
std::string FindOnPath(const std::string& name, const char* path_list);

/// The process role on POSIX: the environment of the viewer's process, and children run
/// with RunChildProgram.
class PosixProcess : public Process {
 public:
  /// after_child, when given, runs after each child has ended (the terminal platform takes
  /// the size the child may have left the terminal in).
  explicit PosixProcess(std::function<void()> after_child = {})
      : after_child_(std::move(after_child)) {}

  std::string GetEnv(const std::string& name, bool* found = nullptr) override;
  /// From /proc/self/exe.
  std::string ExecutableDirectory() override;
  int RunChild(const std::string& path, const std::vector<std::string>& args) override;
  /// Handed to the signal handlers (terminal_signals.h).
  void DeleteOnAbnormalEnd(const std::string& name) override;
  int ProcessId() override;
  /// kill with signal 0: a process that exists, also one we may not signal.
  bool ProcessRunning(int id) override;
  /// LF line ends, UTF-8 in a UTF-8 locale (HostTextConventions).
  TextConventions TextForPeople() override { return HostTextConventions(); }

 private:
  std::function<void()> after_child_;
};
