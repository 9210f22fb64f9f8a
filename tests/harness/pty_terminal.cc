/*
 * Forks a program onto a new pseudo-terminal and drives it from the master side, on the caller's
 * own thread. Start holds the child at one pipe until the terminal is set up and learns from a
 * second whether exec worked. After that output moves when the caller waits or sends: the waits
 * loop over Step, which lets Pump read what has come and Reap look for the program's end. Pump
 * hands the bytes to Take, which records them, feeds the screen model and sends back the replies
 * the model owes.
 */
#include "tests/harness/pty_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ostream>
#include <thread>

#include "tests/harness/child_environment.h"
#include "tests/harness/xterm_keys.h"

namespace {

constexpr int kStepMs = 10;  // longest stretch between two checks for the program's end

// Rounds down, so less than a millisecond left gives 0, which the callers treat as expired. The
// clamp matters because a negative timeout would make poll wait without limit.
int MsUntil(PtyTerminal::Clock::time_point deadline) {
  auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - PtyTerminal::Clock::now());
  return static_cast<int>(std::max<int64_t>(0, left.count()));
}

// Searches the PATH the child will get, not the caller's; when env holds several PATH entries the
// last one counts. A name with a slash is taken as it is.
std::string FindOnPath(const std::string& name, const std::vector<std::string>& env) {
  if (name.find('/') != std::string::npos) return name;
  std::string path = "/usr/bin:/bin";
  for (const std::string& e : env) {
    if (e.starts_with("PATH=")) path = e.substr(5);
  }
  size_t start = 0;
  // The bound is <= so that an empty last entry is still visited: for "/bin:" the second round has
  // start 5, equal to the size, and tries the current directory.
  while (start <= path.size()) {
    size_t end = path.find(':', start);
    if (end == std::string::npos) end = path.size();
    std::string dir = path.substr(start, end - start);
    std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  // Nothing matched: execve gets the bare name, and its errno becomes the error that Start
  // reports.
  return name;
}

// The pointers lead into the strings themselves, so the vector must outlive them and stay
// unchanged. execve needs the null at the end.
std::vector<char*> PointersTo(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (std::string& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// Between fork and exec: only async-signal-safe calls.
[[noreturn]] void ExecChild(const char* path, char* const* argv, char* const* envp, int go_fd,
                            int error_fd) {
  struct sigaction dfl = {};
  dfl.sa_handler = SIG_DFL;
  // Ignored signals and the signal mask survive exec, so both are reset here; otherwise the
  // program would inherit what the test runner had set. The calls for SIGKILL and SIGSTOP fail
  // without effect.
  for (int sig = 1; sig < NSIG; ++sig) sigaction(sig, &dfl, nullptr);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  char go;
  while (read(go_fd, &go, 1) < 0 && errno == EINTR) {
  }
  execve(path, argv, envp);
  int err = errno;
  // Reached only when execve failed. On success the close-on-exec flag shuts this pipe, and the
  // parent reads end of file instead of an errno.
  ssize_t ignored = write(error_fd, &err, sizeof err);
  (void)ignored;
  _exit(127);
}

}  // namespace

// Masks out every other bit, so two terminals that differ elsewhere still compare equal.
TermModes ModesOf(const termios& t) {
  return TermModes{
      .lflag = t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN),
      .iflag = t.c_iflag & (IXON | ICRNL),
      .oflag = t.c_oflag & OPOST,
  };
}

void PrintTo(const TermModes& m, std::ostream* os) {
  *os << "{" << ((m.lflag & ICANON) ? "ICANON " : "-icanon ")
      << ((m.lflag & ECHO) ? "ECHO " : "-echo ") << ((m.lflag & ISIG) ? "ISIG " : "-isig ")
      << ((m.lflag & IEXTEN) ? "IEXTEN " : "-iexten ") << ((m.iflag & IXON) ? "IXON " : "-ixon ")
      << ((m.iflag & ICRNL) ? "ICRNL " : "-icrnl ") << ((m.oflag & OPOST) ? "OPOST" : "-opost")
      << "}";
}

void PrintTo(const ChildExit& e, std::ostream* os) {
  if (!e.ended) {
    *os << "{running}";
  } else if (e.signal != 0) {
    *os << "{killed by signal " << e.signal << " (" << strsignal(e.signal) << ")}";
  } else {
    *os << "{exit " << e.code << "}";
  }
}

PtyTerminal::~PtyTerminal() {
  if (pid_ > 0 && !exit_.ended) {
    // forkpty made the child a session leader, so its pid is also its process group id and the
    // negative pid reaches children that stayed in the group.
    kill(-pid_, SIGKILL);
    kill(pid_, SIGKILL);
    Reap(/*block=*/true);
  }
  if (master_ >= 0) close(master_);
}

bool PtyTerminal::Start(const std::vector<std::string>& argv, const PtyOptions& options,
                        std::string* error) {
  auto fail = [error](std::string message) {
    if (error != nullptr) *error = std::move(message);
    return false;
  };
  // pid_ stays set after the program ends, and also after a failed exec, so one object runs at
  // most one program.
  if (pid_ > 0) return fail("a program was already started");
  if (argv.empty()) return fail("no program");

  // Everything that allocates is prepared before the fork, because the child may make only
  // async-signal-safe calls.
  std::vector<std::string> env = ChildEnvironment(ProcessEnvironment(), options.term, options.env);
  std::vector<std::string> args = argv;
  std::string path = FindOnPath(argv[0], env);
  std::vector<char*> arg_ptrs = PointersTo(args);
  std::vector<char*> env_ptrs = PointersTo(env);

  int go[2], report[2];
  if (pipe2(go, O_CLOEXEC) != 0) return fail(std::string("pipe: ") + strerror(errno));
  if (pipe2(report, O_CLOEXEC) != 0) {
    close(go[0]);
    close(go[1]);
    return fail(std::string("pipe: ") + strerror(errno));
  }
  screen_ = std::make_unique<ScreenModel>(options.rows, options.cols);
  winsize size = {};
  size.ws_row = static_cast<unsigned short>(options.rows);
  size.ws_col = static_cast<unsigned short>(options.cols);
  pid_t pid = forkpty(&master_, nullptr, nullptr, &size);
  if (pid == 0) ExecChild(path.c_str(), arg_ptrs.data(), env_ptrs.data(), go[0], report[1]);
  close(go[0]);
  // The parent must drop its copy of the write end, or the read below would never see end of file
  // after a successful exec.
  close(report[1]);
  if (pid < 0) {
    close(go[1]);
    close(report[0]);
    master_ = -1;
    return fail(std::string("forkpty: ") + strerror(errno));
  }
  pid_ = pid;
  // Keeps programs started later from inheriting the master; a copy held there would stop Close
  // from hanging the terminal up. Non-blocking mode lets Pump read until EAGAIN.
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  // The child waits for the go byte, so these are the modes before it can change any.
  termios modes;
  if (tcgetattr(master_, &modes) == 0) modes_at_start_ = ModesOf(modes);
  last_output_ = Clock::now();
  ssize_t ignored = write(go[1], "g", 1);
  (void)ignored;
  close(go[1]);
  int exec_errno = 0;
  ssize_t n;
  // Blocks until exec has happened or failed: 0 bytes mean the program is running, an int is the
  // errno of execve.
  while ((n = read(report[0], &exec_errno, sizeof exec_errno)) < 0 && errno == EINTR) {
  }
  close(report[0]);
  if (n > 0) {
    Reap(/*block=*/true);
    return fail("cannot run " + path + ": " + strerror(exec_errno));
  }
  return true;
}

// Send may call Pump when the terminal is full and so come back here. The bytes are already
// recorded and the replies already taken out by then, so the order holds and no reply goes out
// twice.
void PtyTerminal::Take(const char* bytes, size_t len) {
  output_.append(bytes, len);
  last_output_ = Clock::now();
  screen_->Feed(std::string_view(bytes, len));
  std::string replies = screen_->TakeReplies();
  if (!replies.empty()) Send(replies);
}

// The timeout covers the wait for the first bytes; after that everything ready is read without
// waiting. False can mean silence, a closed master or the end of output.
bool PtyTerminal::Pump(int timeout_ms) {
  if (master_ < 0 || master_eof_) return false;
  pollfd p = {.fd = master_, .events = POLLIN, .revents = 0};
  if (poll(&p, 1, timeout_ms) <= 0) return false;
  bool got = false;
  char buffer[65536];
  for (;;) {
    ssize_t n = read(master_, buffer, sizeof buffer);
    if (n > 0) {
      Take(buffer, static_cast<size_t>(n));
      got = true;
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      // EIO: no process holds the terminal any more.
      if (n == 0 || errno != EAGAIN) master_eof_ = true;
      break;
    }
  }
  return got;
}

void PtyTerminal::Drain() {
  while (Pump(0)) {
  }
}

void PtyTerminal::Reap(bool block) {
  // Once waitpid has returned the pid the system may give it to another process, so it is never
  // waited for again.
  if (pid_ <= 0 || exit_.ended) return;
  int status = 0;
  pid_t r;
  while ((r = waitpid(pid_, &status, block ? 0 : WNOHANG)) < 0 && errno == EINTR) {
  }
  // Without block, 0 means the program is still running.
  if (r != pid_) return;
  exit_.ended = true;
  if (WIFEXITED(status)) exit_.code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) exit_.signal = WTERMSIG(status);
}

// The short step makes a silent program's end show up soon, since an exit need not bring output.
// With no master to poll it sleeps, which keeps the wait loops from spinning.
void PtyTerminal::Step(int timeout_ms) {
  timeout_ms = std::min(timeout_ms, kStepMs);
  if (master_ >= 0 && !master_eof_) {
    Pump(timeout_ms);
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(timeout_ms));
  }
  Reap(/*block=*/false);
}

bool PtyTerminal::WaitUntil(const std::function<bool()>& done, int timeout_ms) {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  // The condition is tested before the deadline, so one that already holds succeeds even with a
  // timeout of 0, and the last step's output still counts.
  for (;;) {
    if (done()) return true;
    int left = MsUntil(deadline);
    if (left == 0) return false;
    Step(left);
  }
}

// With quiet_ms 60 and a last output 40 ms after the call, it returns true about 100 ms after the
// call. Each new output moves that point, until timeout_ms ends the wait.
bool PtyTerminal::WaitQuiet(int quiet_ms, int timeout_ms) {
  const Clock::time_point start = Clock::now();
  const Clock::time_point deadline = start + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    // Quiet counts from the call: output from before it (e.g. before a key) does not end it.
    Clock::time_point since = std::max(start, last_output_);
    int quiet_left = MsUntil(since + std::chrono::milliseconds(quiet_ms));
    if (quiet_left == 0) return true;
    int left = MsUntil(deadline);
    if (left == 0) return false;
    Step(std::min(quiet_left, left));
  }
}

bool PtyTerminal::WaitForText(std::string_view text, int timeout_ms) {
  return WaitUntil([&] { return screen_->Contains(text); }, timeout_ms);
}

bool PtyTerminal::WaitForExit(int timeout_ms) {
  if (!WaitUntil([&] { return exit_.ended; }, timeout_ms)) return false;
  // The program may have written just before it ended; those bytes can still wait in the terminal
  // after the exit is seen.
  Drain();
  return true;
}

// A write may take part of the bytes, so the loop goes on with the rest. On false some of them may
// already have been sent.
bool PtyTerminal::Send(std::string_view bytes) {
  if (master_ < 0) return false;
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(5);
  while (!bytes.empty()) {
    ssize_t n = write(master_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
    } else if (n < 0 && errno == EAGAIN) {
      // The program is not reading: keep taking its output so that it cannot block on us.
      if (MsUntil(deadline) == 0) return false;
      Pump(kStepMs);
    } else if (!(n < 0 && errno == EINTR)) {
      return false;
    }
  }
  return true;
}

bool PtyTerminal::SendKey(std::string_view name) {
  // The model knows the cursor-key mode from output already taken in, so wait for the program's
  // setup before sending a key. An unknown name gives no bytes and returns false.
  std::string_view bytes = XtermKeyBytes(name, screen_->application_cursor_keys());
  return !bytes.empty() && Send(bytes);
}

bool PtyTerminal::ModesNow(TermModes* modes) const {
  termios t;
  if (master_ < 0 || tcgetattr(master_, &t) != 0) return false;
  *modes = ModesOf(t);
  return true;
}

void PtyTerminal::Resize(int rows, int cols) {
  // The model changes first, so that what the program redraws after the signal meets the new size.
  // After Close the model alone is resized.
  screen_->Resize(rows, cols);
  if (master_ < 0) return;
  winsize size = {};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(cols);
  ioctl(master_, TIOCSWINSZ, &size);
  if (pid_ > 0 && !exit_.ended) kill(pid_, SIGWINCH);
}

// Goes to the program itself, not its group, and not after it was reaped, when the pid may belong
// to another process.
bool PtyTerminal::Signal(int sig) { return pid_ > 0 && !exit_.ended && kill(pid_, sig) == 0; }

// The kernel answers with SIGHUP to the program's session. The screen and the output stay
// readable, while Pump and Send return false from here on.
void PtyTerminal::Close() {
  if (master_ < 0) return;
  close(master_);
  master_ = -1;
}
