// The terminal through its terminfo entry: /dev/tty and its modes, the display class, the
// bytes that hand the terminal back from a signal handler, and leaving and entering
// full-screen mode.
#pragma once

#include <termios.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/terminal/terminal_colours.h"
#include "platform/terminal/terminal_present.h"

struct TerminalTraits {
  bool utf8 = false;
  bool xterm = false;  // TERM starts with "xterm": meta sends Esc is switched on for the run
  DisplayClass display = DisplayClass::kMonochrome;
  int pairs = 0;  // colour pairs the terminal offers
};

class TerminalScreen {
 public:
  TerminalScreen() = default;
  ~TerminalScreen() { Stop(); }
  TerminalScreen(const TerminalScreen&) = delete;
  TerminalScreen& operator=(const TerminalScreen&) = delete;

  /// Takes the terminal; false with *error set (and everything undone) when it cannot.
  bool Start(std::string* error);
  /// Hands the terminal back for good; again is harmless.
  void Stop();

  /// Leaves full-screen mode: the terminal's normal state, cursor shown, the user's modes.
  void Leave();
  /// Enters full-screen mode again with every mode set anew; the next update repaints all.
  void Enter();
  bool in_screen() const { return in_screen_; }

  /// The terminal's size now (from the tty); false when it cannot be read.
  bool ReadSize(int* rows, int* cols) const;
  /// Takes the terminal's size when it changed; true when it did.
  bool FollowSize();
  int rows() const { return rows_; }
  int cols() const { return cols_; }

  /// Writes bytes straight to the terminal.
  void Write(std::string_view bytes) const;
  /// The terminal's bell.
  void Beep() const { Write(caps_.bel); }

  // ---- Outside full-screen mode (after Leave) ----
  /// Moves the cursor to the first column of a fresh line: the line it is on when it stands
  /// in the first column, else the next one.
  void StartFreshLine() const;
  /// Writes code page 437 text at the cursor as the screen shows it (UTF-8 or ASCII stand-ins,
  /// never a control byte), in the look of `style` (the terminal's own colours by default).
  void WriteText(std::string_view cp437, const CursesStyle& style = {}) const;
  /// Waits for one key with the terminal in raw mode and the user's modes again afterwards:
  /// `wait_key` waits for it (from the same key reader as in full-screen mode, so that keys
  /// read already come first and a sequence is taken whole) and tells whether it was Ctrl-Z,
  /// which stops the viewer with the user's modes and then waits again.
  void WaitForKeyOutside(const std::function<bool()>& wait_key) const;

  int tty_fd() const { return tty_fd_; }
  const TerminalTraits& traits() const { return traits_; }
  const TerminalCaps& caps() const { return caps_; }

 private:
  bool Open(std::string* error);
  bool StartTerminfo(std::string* error);
  void SetModes();
  void ArmRestore();
  void OnTeardown(std::function<void()> step) { teardown_.push_back(std::move(step)); }

  int tty_fd_ = -1;
  bool terminfo_ = false;  // the entry is set up
  bool in_screen_ = false;
  int rows_ = 24, cols_ = 80;
  TerminalTraits traits_;
  TerminalCaps caps_;
  termios user_modes_{};
  termios running_modes_{};
  std::vector<std::function<void()>> teardown_;  // undone last first
};
