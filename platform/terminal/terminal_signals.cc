/*
 * Keeps one process-wide record of how to give the terminal back, and the handlers that use it on
 * the way out. SetTerminalRestore arms the record and the next RestoreTerminalNow uses it up,
 * whether a signal, std::terminate, exit or an ordinary call gets there first. The ending and
 * fatal handlers clean up, restore, then raise the same signal again under its default action. The
 * stop and resize handlers send a byte through a non-blocking pipe, which TakeSignalEvents turns
 * into flags.
 */
#include "platform/terminal/terminal_signals.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <exception>

#include "platform/posix/posix_process.h"

namespace {

// Every signal whose default action ends the process, but the faults below: the terminal is
// restored, then the signal ends the viewer. The real-time signals end it too (see Install).
constexpr int kEndingSignals[] = {
    SIGTERM,   SIGHUP,  SIGINT,  SIGQUIT, SIGUSR1, SIGUSR2,   SIGALRM,
    SIGXCPU,   SIGXFSZ, SIGPROF, SIGSYS,  SIGTRAP, SIGVTALRM,
#ifdef SIGPOLL
    SIGPOLL,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};
// Faults: the terminal is restored, then the fault kills the viewer as it would have.
constexpr int kFatalSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

constexpr char kResizeByte = 'w';
constexpr char kResumeByte = 'c';

// What the handlers need, set with every signal blocked.
struct RestoreState {
  int fd = -1;
  char bytes[1024];
  size_t length = 0;
  termios user{};
  termios running{};
  bool armed = false;
};
RestoreState g_restore;

int g_wake[2] = {-1, -1};
volatile sig_atomic_t g_woken = 0;  // a byte may be in the pipe: saves a read per key
bool g_installed = false;
bool g_exit_hook_registered = false;
std::terminate_handler g_previous_terminate = nullptr;

struct Saved {
  int sig;
  struct sigaction action;
};
Saved g_saved[NSIG];  // each signal is installed once
int g_saved_count = 0;

// Holds signals back for a scope, so that no handler sees g_restore half written. The earlier mask
// is put back, not an empty one, so it also works inside a handler, where signals must stay
// blocked.
class BlockSignals {
 public:
  BlockSignals() {
    sigset_t all;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &old_);
  }
  ~BlockSignals() { sigprocmask(SIG_SETMASK, &old_, nullptr); }

 private:
  sigset_t old_;
};

// Runs in handlers: errno is put back because the interrupted code may be about to read it.
void Notify(char byte) {
  int saved = errno;
  g_woken = 1;
  if (g_wake[1] >= 0) {
    ssize_t ignored = write(g_wake[1], &byte, 1);
    (void)ignored;
  }
  errno = saved;
}

// A short write goes on from where it stopped, and EINTR tries again. Another error gives up
// rather than loop on a terminal that is gone.
void WriteAll(int fd, const char* data, size_t len) {
  while (len > 0) {
    ssize_t n = write(fd, data, len);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    len -= static_cast<size_t>(n);
  }
}

void SetDisposition(int sig, void (*handler)(int), int flags) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sa.sa_flags = flags;
  sigemptyset(&sa.sa_mask);
  sigaction(sig, &sa, nullptr);
}

void OnEnding(int sig) {
  CleanUpForEnding(sig);
  RestoreTerminalNow();
  SetDisposition(sig, SIG_DFL, 0);
  raise(sig);  // pending until the handler returns, then the default action ends the viewer
}

void OnFatal(int sig) {
  CleanUpForEnding(0);
  RestoreTerminalNow();
  SetDisposition(sig, SIG_DFL, 0);
  raise(sig);
}

void OnStop(int) {
  int saved = errno;
  // Read before the restore, which clears it. If the terminal was not taken, its modes are left
  // alone after the stop as well.
  bool was_armed = g_restore.armed;
  RestoreTerminalNow();
  StopSelf();
  if (was_armed) {
    tcsetattr(g_restore.fd, TCSANOW, &g_restore.running);
    g_restore.armed = true;
    Notify(kResumeByte);
  }
  errno = saved;
}

void OnResize(int) { Notify(kResizeByte); }

void OnTerminate() {
  {
    BlockSignals block;
    CleanUpForEnding(0);
  }
  RestoreTerminalNow();
  // A handler that returns, or none at all, falls through to abort. Its SIGABRT reaches OnFatal,
  // where the restore is already spent and writes nothing more.
  if (g_previous_terminate != nullptr) g_previous_terminate();
  abort();
}

void Install(int sig, void (*handler)(int), int flags) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sa.sa_flags = flags;
  sigfillset(&sa.sa_mask);  // no handler interrupts another
  Saved& saved = g_saved[g_saved_count++];
  saved.sig = sig;
  sigaction(sig, &sa, &saved.action);
}

}  // namespace

bool InstallSignalHandlers(std::string* error) {
  if (g_installed) return true;
  if (pipe2(g_wake, O_CLOEXEC | O_NONBLOCK) != 0) {
    if (error != nullptr) *error = std::string("cannot make a pipe: ") + strerror(errno);
    return false;
  }
  g_saved_count = 0;
  for (int sig : kEndingSignals) Install(sig, OnEnding, 0);
#ifdef SIGRTMIN
  // A loop, since SIGRTMIN and SIGRTMAX need not be compile-time constants.
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) Install(sig, OnEnding, 0);
#endif
  for (int sig : kFatalSignals) Install(sig, OnFatal, 0);
  Install(SIGTSTP, OnStop, SA_RESTART);
  Install(SIGWINCH, OnResize, SA_RESTART);
  // A write to a pipe nobody reads then fails with EPIPE instead of ending the viewer.
  Install(SIGPIPE, SIG_IGN, 0);
  g_previous_terminate = std::set_terminate(OnTerminate);
  // atexit has no way to unregister, so this flag outlives RemoveSignalHandlers and a later
  // install adds no second hook.
  if (!g_exit_hook_registered) {
    atexit(RestoreTerminalNow);  // exit() with the screen still taken
    g_exit_hook_registered = true;
  }
  g_installed = true;
  return true;
}

void RemoveSignalHandlers() {
  if (!g_installed) return;
  ClearTerminalRestore();
  for (int i = 0; i < g_saved_count; ++i) sigaction(g_saved[i].sig, &g_saved[i].action, nullptr);
  g_saved_count = 0;
  std::set_terminate(g_previous_terminate);
  {
    // The old dispositions are back by now, so OnResize and OnStop can no longer write to a closed
    // descriptor.
    BlockSignals block;
    close(g_wake[0]);
    close(g_wake[1]);
    g_wake[0] = g_wake[1] = -1;
  }
  g_installed = false;
}

int SignalWakeFd() { return g_wake[0]; }

SignalEvents TakeSignalEvents(bool wake_fd_ready) {
  SignalEvents events;
  if (!g_woken && !wake_fd_ready) return events;
  // Cleared before the reads: a signal that lands during them sets it again, so its byte is found
  // by the next call at the latest.
  g_woken = 0;
  char buffer[64];
  ssize_t n;
  while (g_wake[0] >= 0 && (n = read(g_wake[0], buffer, sizeof buffer)) > 0) {
    for (ssize_t i = 0; i < n; ++i) {
      if (buffer[i] == kResizeByte) events.resized = true;
      if (buffer[i] == kResumeByte) events.resumed = true;
    }
  }
  return events;
}

void SetTerminalRestore(int fd, std::string_view bytes, const termios& user,
                        const termios& running) {
  BlockSignals block;
  g_restore.fd = fd;
  // Bytes that do not fit are dropped whole, not cut inside an escape sequence: 1023 are kept,
  // 1024 give length 0. The user's modes are still put back.
  g_restore.length = bytes.size() < sizeof g_restore.bytes ? bytes.size() : 0;
  memcpy(g_restore.bytes, bytes.data(), g_restore.length);
  g_restore.user = user;
  g_restore.running = running;
  g_restore.armed = true;
}

void ClearTerminalRestore() {
  BlockSignals block;
  g_restore.armed = false;
}

void RestoreTerminalNow() {
  BlockSignals block;
  if (!g_restore.armed) return;
  // Cleared first, with signals blocked, so the bytes go out once per arming.
  g_restore.armed = false;
  WriteAll(g_restore.fd, g_restore.bytes, g_restore.length);
  tcsetattr(g_restore.fd, TCSANOW, &g_restore.user);
}

void StopSelf() {
  struct sigaction dfl {
  }, old{};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(SIGTSTP, &dfl, &old);
  sigset_t tstp, previous;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  // OnStop runs with SIGTSTP blocked, where the raise below would only leave it pending and the
  // viewer would not stop.
  sigprocmask(SIG_UNBLOCK, &tstp, &previous);
  raise(SIGTSTP);  // the viewer stops here until SIGCONT
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  sigaction(SIGTSTP, &old, nullptr);
}
