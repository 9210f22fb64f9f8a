// A program run in a pseudo-terminal whose screen is kept by libvterm: the end-to-end tests
// start a program, type keys at it, read the screen back and see how it ended.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tests/harness/screen_model.h"

struct PtyOptions {
  int rows = 25;
  int cols = 80;
  std::string term = "xterm-256color";
  /// "NAME=value" to set, a bare "NAME" to remove; LANG given here replaces C.UTF-8.
  std::vector<std::string> env;
};

/// The terminal modes a full-screen program changes and must put back.
struct TermModes {
  tcflag_t lflag = 0;  // ICANON | ECHO | ISIG | IEXTEN
  tcflag_t iflag = 0;  // IXON | ICRNL
  tcflag_t oflag = 0;  // OPOST

  bool operator==(const TermModes&) const = default;
};
TermModes ModesOf(const termios& t);
void PrintTo(const TermModes& modes, std::ostream* os);

/// How the program ended.
struct ChildExit {
  bool ended = false;
  int code = -1;   // its exit status when it exited
  int signal = 0;  // the signal that ended it, or 0

  bool operator==(const ChildExit&) const = default;
};
void PrintTo(const ChildExit& exit, std::ostream* os);

class PtyTerminal {
 public:
  using Clock = std::chrono::steady_clock;

  PtyTerminal() = default;
  /// Kills (SIGKILL to its process group) and reaps a program still running.
  ~PtyTerminal();
  PtyTerminal(const PtyTerminal&) = delete;
  PtyTerminal& operator=(const PtyTerminal&) = delete;

  /// Starts argv (argv[0] a path, or a name looked up on PATH) on a new pseudo-terminal of
  /// the given size; false with *error set when it cannot be started.
  bool Start(const std::vector<std::string>& argv, const PtyOptions& options = {},
             std::string* error = nullptr);

  // ---- Output (every wait is bounded by its timeout) ----
  /// Takes in what the program writes within timeout_ms; true when something came.
  bool Pump(int timeout_ms);
  /// Until nothing has come for quiet_ms since the call or the last output after it; false
  /// when output still flowed at the timeout.
  bool WaitQuiet(int quiet_ms, int timeout_ms);
  /// Until some row of the screen holds the text.
  bool WaitForText(std::string_view text, int timeout_ms);
  /// Until done() holds, taking in output meanwhile.
  bool WaitUntil(const std::function<bool()>& done, int timeout_ms);
  /// Until the program has ended and its last output is on the screen.
  bool WaitForExit(int timeout_ms);
  const ChildExit& exit_status() const { return exit_; }

  const ScreenModel& screen() const { return *screen_; }
  /// Bytes the program wrote to the terminal so far, and the bytes themselves.
  uint64_t bytes_received() const { return output_.size(); }
  const std::string& output() const { return output_; }
  Clock::time_point last_output_time() const { return last_output_; }

  // ---- Input ----
  bool Send(std::string_view bytes);
  /// Sends a key of the xterm table by name, in the cursor-key mode the program chose.
  bool SendKey(std::string_view name);

  // ---- Terminal modes, size, signals ----
  /// The modes the terminal had when the program started.
  const TermModes& modes_at_start() const { return modes_at_start_; }
  /// The modes the terminal has now (read through the master side).
  bool ModesNow(TermModes* modes) const;
  /// A new size: the terminal, the screen model and SIGWINCH to the program.
  void Resize(int rows, int cols);
  bool Signal(int sig);
  /// Hangs the terminal up by closing its master side.
  void Close();
  pid_t pid() const { return pid_; }

 private:
  void Step(int timeout_ms);
  void Reap(bool block);
  void Drain();
  void Take(const char* bytes, size_t len);

  pid_t pid_ = -1;
  int master_ = -1;
  bool master_eof_ = false;
  ChildExit exit_;
  TermModes modes_at_start_;
  std::unique_ptr<ScreenModel> screen_ = std::make_unique<ScreenModel>(25, 80);
  std::string output_;
  Clock::time_point last_output_ = Clock::now();
};
