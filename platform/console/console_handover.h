// Which screen buffer the Windows console shows, and putting the user's back: the decisions
// of the console platform kept apart from the console calls, so that every way out can be
// tested on any machine. Free of <windows.h>.
#pragma once

#include <algorithm>
#include <atomic>

#include "platform/platform.h"

/// The console calls that the handover makes.
class ConsoleSwitch {
 public:
  virtual ~ConsoleSwitch() = default;
  /// The viewer's own buffer active, keys raw (processed input off, window events on).
  virtual void ShowOwn() = 0;
  /// The user's buffer active again, the user's input mode back.
  virtual void ShowUser() = 0;
};

/// The viewer's hold on the console. Enter and Leave follow full-screen mode; Restore is every
/// way out (an ending, a console control event from another thread, a fatal error): it puts
/// the user's buffer back once, if the viewer's is shown, and the console stays the user's.
class ConsoleHandover {
 public:
  explicit ConsoleHandover(ConsoleSwitch& console) : console_(console) {}

  void Enter() {
    if (ended_.load() || own_shown_.exchange(true)) return;
    console_.ShowOwn();
  }
  void Leave() {
    if (own_shown_.exchange(false)) console_.ShowUser();
  }
  void Restore() {
    ended_.store(true);
    Leave();
  }
  bool own_shown() const { return own_shown_.load(); }
  bool ended() const { return ended_.load(); }

 private:
  ConsoleSwitch& console_;
  std::atomic<bool> own_shown_{false};
  std::atomic<bool> ended_{false};
};

/// The fewest rows the viewer's buffer has: a smaller window scrolls over it.
inline constexpr int kMinConsoleRows = 24;

/// The text rows for a console window (or a resized buffer) of `window_rows` rows.
constexpr int ConsoleTextRows(int window_rows) {
  return std::clamp(window_rows, kMinConsoleRows, kMaxScreenRows);
}

/// The width of the viewer's buffer for a window of `window_columns`: 80 at least (the
/// screen), and never narrower than the window, which a buffer may not be.
constexpr int ConsoleBufferColumns(int window_columns) {
  return std::max(window_columns, kScreenColumns);
}

/// Console control events: whether the viewer ends on one. While a child runs, Ctrl-C and
/// Ctrl-Break are the child's (the viewer waits on, as it ignores SIGINT on POSIX); the
/// console's close always ends the viewer. Logoff and shutdown reach only a service's
/// handler: an interactive viewer is ended by the system then, with its console.
enum class ControlEvent { kCtrlC, kBreak, kClose, kLogoff, kShutdown };
constexpr bool EndsViewer(ControlEvent event, bool child_running) {
  if (event == ControlEvent::kCtrlC || event == ControlEvent::kBreak) return !child_running;
  return true;
}
