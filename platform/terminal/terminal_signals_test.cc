/*
 * Checks the restore and the handlers without a real terminal: the restore is armed with the write
 * end of a pipe, and the test reads back what arrives. Cases that end the process run in the child
 * of EXPECT_EXIT, which shares the pipe, so the parent can compare the bytes afterwards. Tests
 * that install handlers in the test process itself remove them at the end.
 */
#include "platform/terminal/terminal_signals.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <string.h>
#include <unistd.h>

#include <exception>
#include <string>

namespace {

constexpr char kRestore[] = "\033[?1049l\033[?25h";

// A pipe stands in for the terminal: what a restore writes can be read back.
class TerminalSignalsTest : public testing::Test {
 protected:
  // Non-blocking, so that Written stops at an empty pipe instead of waiting for more.
  TerminalSignalsTest() { EXPECT_EQ(pipe2(fds_, O_CLOEXEC | O_NONBLOCK), 0); }
  ~TerminalSignalsTest() override {
    close(fds_[0]);
    close(fds_[1]);
  }

  // Empty modes will do: tcsetattr fails on a pipe, and the restore ignores its result.
  void Arm() { SetTerminalRestore(fds_[1], kRestore, termios{}, termios{}); }
  std::string Written() {
    std::string out;
    char buffer[256];
    ssize_t n;
    while ((n = read(fds_[0], buffer, sizeof buffer)) > 0) out.append(buffer, n);
    return out;
  }

  int fds_[2] = {-1, -1};
};

TEST_F(TerminalSignalsTest, ARestoreHappensOncePerArming) {
  Arm();
  RestoreTerminalNow();
  RestoreTerminalNow();
  EXPECT_EQ(Written(), kRestore);
  Arm();
  ClearTerminalRestore();
  RestoreTerminalNow();
  EXPECT_EQ(Written(), "");
}

TEST_F(TerminalSignalsTest, EndingAndFatalSignalsRestoreThenEndTheProgramBySignal) {
  const int signals[] = {SIGTERM, SIGHUP,  SIGINT,  SIGQUIT,   SIGUSR1, SIGUSR2,  SIGALRM,
                         SIGXCPU, SIGPROF, SIGSYS,  SIGVTALRM, SIGTRAP, SIGRTMIN, SIGRTMAX,
                         SIGSEGV, SIGABRT, SIGFPE};
  for (int sig : signals) {
    SCOPED_TRACE(strsignal(sig));
    EXPECT_EXIT(
        {
          InstallSignalHandlers(nullptr);
          Arm();
          raise(sig);
          _exit(0);  // not reached
        },
        testing::KilledBySignal(sig), "");
    // Reading also empties the pipe, so the next signal starts afresh and a restore written twice
    // would show.
    EXPECT_EQ(Written(), kRestore);
  }
}

TEST_F(TerminalSignalsTest, AnUncaughtExceptionRestoresToo) {
  EXPECT_EXIT(
      {
        InstallSignalHandlers(nullptr);
        Arm();
        std::terminate();
      },
      testing::KilledBySignal(SIGABRT), "");
  // std::terminate ends in abort, so two handlers run, yet the bytes come once.
  EXPECT_EQ(Written(), kRestore);
}

TEST_F(TerminalSignalsTest, ExitWithTheScreenTakenRestores) {
  EXPECT_EXIT(
      {
        InstallSignalHandlers(nullptr);
        Arm();
        exit(4);
      },
      testing::ExitedWithCode(4), "");
  EXPECT_EQ(Written(), kRestore);
}

TEST_F(TerminalSignalsTest, AResizeWakesTheKeyWait) {
  ASSERT_TRUE(InstallSignalHandlers(nullptr));
  EXPECT_FALSE(TakeSignalEvents().resized);
  // The handler has run by the time raise returns, so the byte is already in the pipe.
  raise(SIGWINCH);
  pollfd wake{SignalWakeFd(), POLLIN, 0};
  EXPECT_EQ(poll(&wake, 1, 1000), 1);
  SignalEvents events = TakeSignalEvents();
  EXPECT_TRUE(events.resized);
  EXPECT_FALSE(events.resumed);
  // The call before took the byte and cleared the flag, so one resize is reported once.
  EXPECT_FALSE(TakeSignalEvents().resized);
  RemoveSignalHandlers();
}

TEST_F(TerminalSignalsTest, RemovingTheHandlersPutsBackWhatWasThere) {
  struct sigaction before {};
  sigaction(SIGTERM, nullptr, &before);
  ASSERT_TRUE(InstallSignalHandlers(nullptr));
  struct sigaction during {
  }, pipe_during{};
  sigaction(SIGTERM, nullptr, &during);
  sigaction(SIGPIPE, nullptr, &pipe_during);
  EXPECT_NE(during.sa_handler, before.sa_handler);
  EXPECT_EQ(pipe_during.sa_handler, SIG_IGN);
  RemoveSignalHandlers();
  struct sigaction after {};
  sigaction(SIGTERM, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
}

}  // namespace
