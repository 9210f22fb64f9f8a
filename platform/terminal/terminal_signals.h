// The signal side of the terminal platform: handlers that hand the terminal back in a usable
// state on every way out (a terminating signal, a fatal one, std::terminate, exit), first
// passing an ending signal on to a running child and deleting the swap file
// (CleanUpForEnding, posix_process.h), stop the viewer on SIGTSTP, and wake the key wait
// through a self-pipe.
#pragma once

#include <termios.h>

#include <string>
#include <string_view>

/// What the handlers have noted for the key loop since the last call.
struct SignalEvents {
  bool resized = false;  // SIGWINCH
  bool resumed = false;  // stopped by a SIGTSTP from outside and continued
};

/// Installs the handlers (before the terminal is taken) and the self-pipe; false with *error
/// set when that fails.
bool InstallSignalHandlers(std::string* error);
/// Puts back the dispositions that were there before InstallSignalHandlers.
void RemoveSignalHandlers();

/// Readable when an event is waiting.
int SignalWakeFd();
/// The events noted since the last call. Without a handler run since then the pipe is read
/// only when wake_fd_ready (a poll found SignalWakeFd readable).
SignalEvents TakeSignalEvents(bool wake_fd_ready = false);

/// What hands the terminal back from a handler: the bytes to write to fd, and the modes the
/// terminal had before the viewer (`user`) and while it runs (`running`, set again after a
/// stop). Arms the restore.
void SetTerminalRestore(int fd, std::string_view bytes, const termios& user,
                        const termios& running);
/// Disarms the restore: the terminal is handed back already, or the platform is gone.
void ClearTerminalRestore();
/// Writes the restore bytes and puts back the user's modes, once per arming; safe in a
/// signal handler.
void RestoreTerminalNow();

/// Stops the viewer as SIGTSTP would, and returns when it is continued.
void StopSelf();
