// Child programs on Windows: CreateProcessW with the viewer's console and environment, a
// command line quoted by the standard rules, never a batch file.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/text_conventions.h"

/// The run result of a CreateProcessW failure: the Windows error number, which is the DOS
/// one (2 not found, 5 access denied, 8 memory short), with the Windows-only numbers of a
/// file that is no program of this machine given as 11 (bad format); 1 for a number beyond
/// 16 bits.
int RunResultForWindowsError(uint32_t error);

/// A started child: its process handle (the caller's to wait for and close), or the error.
struct ConsoleChild {
  void* process = nullptr;
  uint32_t error = 0;
};

/// Starts path with args on the given standard streams (null: the viewer's own, inherited).
ConsoleChild StartConsoleChild(const std::string& path, const std::vector<std::string>& args,
                               void* std_in = nullptr);

/// Runs path with args on the viewer's console and waits for it: 0 when it was started, else
/// RunResultForWindowsError of the failure. A batch file is not run (11).
int RunConsoleChild(const std::string& path, const std::vector<std::string>& args);

/// The value of an environment variable in UTF-8; found tells an empty one from a missing one.
std::string ConsoleGetEnv(const std::string& name, bool* found);

/// The process role on Windows: the environment, the program's own directory, children run
/// with RunConsoleChild, text for people in UTF-8 with CR LF line ends.
class ConsoleProcess : public Process {
 public:
  std::string GetEnv(const std::string& name, bool* found = nullptr) override {
    return ConsoleGetEnv(name, found);
  }
  std::string ExecutableDirectory() override;
  /// Ctrl-C and Ctrl-Break in the console meanwhile are the child's (child_running()).
  int RunChild(const std::string& path, const std::vector<std::string>& args) override;
  void DeleteOnAbnormalEnd(const std::string& name) override;
  int ProcessId() override;
  /// A process that can be opened and has not exited, or one we may not open.
  bool ProcessRunning(int id) override;
  TextConventions TextForPeople() override { return HostTextConventions(); }

  /// Whether a child runs now (asked from the console's control handler thread).
  static bool child_running() { return child_running_.load(); }
  /// Deletes the file named by DeleteOnAbnormalEnd (on an abnormal end of the program).
  static void DeleteAbandonedFile();

 private:
  static std::atomic<bool> child_running_;
};
