/*
 * Runs real child programs and checks what the caller can observe: result codes, arguments, signal
 * state, the end-of-child hook, environment lookups and whether a process id is alive. The fixture
 * gives each of its tests a scratch directory and removes it afterwards. Where the child's own
 * view matters, the child writes a file there, and the test reads it after the child has been
 * waited for.
 */
#include "platform/posix/posix_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class TerminalChildTest : public testing::Test {
 protected:
  TerminalChildTest() {
    // mkdtemp replaces the X's in place, so the pattern has to be a writable string.
    std::string pattern = (fs::temp_directory_path() / "terminal-child-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
  }
  ~TerminalChildTest() override { fs::remove_all(dir_); }

  // The subdirectory named in name must exist already. chmod sets the mode after the stream has
  // closed, so the umask has no part in it.
  std::string Put(const std::string& name, const std::string& content, mode_t mode) {
    std::string path = dir_ + "/" + name;
    std::ofstream(path) << content;
    chmod(path.c_str(), mode);
    return path;
  }
  // A file that cannot be opened reads as an empty string.
  std::string Read(const std::string& name) {
    std::ifstream in(dir_ + "/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::string dir_;
};

TEST_F(TerminalChildTest, RunResultsTellWhyAProgramDidNotStart) {
  struct Case {
    const char* what;
    std::string path;
    int result;
  };
  // 0 means that the program started, whatever its exit status. execve refuses the others with
  // different errnos: ENOENT and ENOTDIR share 2, EACCES covers both the missing execute bit and
  // the directory, and ENOEXEC gives 11 because no shell steps in to run the script.
  const Case cases[] = {
      {"a program that runs", "/bin/true", 0},
      {"its own failure does not count", "/bin/false", 0},
      {"a missing file", dir_ + "/missing", 2},
      {"a path through a file", Put("plain", "x", 0644) + "/x", 2},
      {"a file without execute permission", Put("data", "x", 0644), 5},
      {"a directory", dir_, 5},
      {"a script without #! line", Put("script", "exit 0\n", 0755), 11},
  };
  for (const Case& c : cases) EXPECT_EQ(RunChildProgram(c.path, {}), c.result) << c.what;
}

TEST_F(TerminalChildTest, ErrnosOutsideTheTableAreOtherFailures) {
  EXPECT_EQ(RunResultForErrno(ENOMEM), 8);
  EXPECT_EQ(RunResultForErrno(E2BIG), 8);
  EXPECT_EQ(RunResultForErrno(EPERM), 5);
  // 1 is the result for an errno that has no entry of its own.
  EXPECT_EQ(RunResultForErrno(ELOOP), 1);
  EXPECT_EQ(RunResultForErrno(ETXTBSY), 1);
}

TEST_F(TerminalChildTest, ArgumentsFollowThePathWithoutAShell) {
  std::string out = dir_ + "/args";
  // After -c, sh takes the next word as $0 and the one after as $1. A second shell in between
  // would squeeze the two spaces in "a  b" and expand the star.
  EXPECT_EQ(RunChildProgram("/bin/sh", {"-c", "echo \"$0|$1\" > " + out, "a  b", "*"}), 0);
  EXPECT_EQ(Read("args"), "a  b|*\n");
}

TEST_F(TerminalChildTest, TheChildStartsWithDefaultSignalsAndAnEmptyMask) {
  struct sigaction ignore {
  }, old_usr1{};
  // Ignored signals and the blocked mask both survive exec, so the child would inherit these two
  // settings if SpawnChild did not reset them.
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGUSR1, &ignore, &old_usr1);
  sigset_t usr2, old_mask;
  sigemptyset(&usr2);
  sigaddset(&usr2, SIGUSR2);
  sigprocmask(SIG_BLOCK, &usr2, &old_mask);

  int out = open((dir_ + "/status").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  // cat reads its own status, so the lines describe the child after exec.
  SpawnResult spawned = SpawnChild({"/bin/cat", "/proc/self/status"}, ChildStreams{.out = out});
  close(out);
  ASSERT_GT(spawned.pid, 0);
  // The file is complete only once cat has ended.
  WaitForChild(spawned.pid);

  sigprocmask(SIG_SETMASK, &old_mask, nullptr);
  sigaction(SIGUSR1, &old_usr1, nullptr);
  std::string status = Read("status");
  // Both fields are hexadecimal masks with one bit per signal. If SIGUSR2 is number 12, a mask
  // left blocked would read 0000000000000800.
  EXPECT_NE(status.find("SigBlk:\t0000000000000000"), std::string::npos) << status;
  EXPECT_NE(status.find("SigIgn:\t0000000000000000"), std::string::npos) << status;
}

int g_interrupts = 0;
void CountInterrupt(int) { ++g_interrupts; }

TEST_F(TerminalChildTest, TheViewerIgnoresInterruptsWhileItWaitsAndTakesItsHandlerBack) {
  struct sigaction counting {
  }, old{};
  counting.sa_handler = CountInterrupt;
  sigemptyset(&counting.sa_mask);
  sigaction(SIGINT, &counting, &old);
  g_interrupts = 0;

  // $PPID is this test process, which is signalled while it waits. SIGQUIT at its default action
  // would end the whole test run.
  EXPECT_EQ(RunChildProgram("/bin/sh", {"-c", "kill -INT $PPID; kill -QUIT $PPID"}), 0);
  EXPECT_EQ(g_interrupts, 0);
  struct sigaction now {};
  // A null new action only reads the current one.
  sigaction(SIGINT, nullptr, &now);
  EXPECT_EQ(now.sa_handler, CountInterrupt);
  // Shows that the handler is live again and not merely recorded: raise returns after the handler
  // has run.
  raise(SIGINT);
  EXPECT_EQ(g_interrupts, 1);
  sigaction(SIGINT, &old, nullptr);
}

TEST_F(TerminalChildTest, FindOnPathTakesTheFirstExecutableOfTheName) {
  fs::create_directory(dir_ + "/one");
  fs::create_directory(dir_ + "/two");
  Put("one/tool", "x", 0644);  // not executable: passed over
  std::string tool = Put("two/tool", "x", 0755);
  std::string path = dir_ + "/one:" + dir_ + "/two";
  EXPECT_EQ(FindOnPath("tool", path.c_str()), tool);
  EXPECT_EQ(FindOnPath("missing", path.c_str()), "");
  // A name with a slash is taken as a path and not searched for, so the empty search path does not
  // matter. It must still be executable, as the next line shows.
  EXPECT_EQ(FindOnPath(tool, ""), tool);
  EXPECT_EQ(FindOnPath(dir_ + "/one/tool", ""), "");
}

TEST_F(TerminalChildTest, TheProcessRoleRunsTheHookAfterEveryChild) {
  int ended = 0;
  PosixProcess process([&] { ++ended; });
  Process& role = process;
  EXPECT_EQ(role.RunChild("/bin/true", {}), 0);
  EXPECT_EQ(role.RunChild(dir_ + "/missing", {}), 2);
  EXPECT_EQ(ended, 2);  // whether or not the child started
  const std::string out = dir_ + "/out";
  // Without a hook, children run just the same.
  EXPECT_EQ(PosixProcess().RunChild("/bin/sh", {"-c", "echo \"$0\" > " + out, "arg"}), 0);
  EXPECT_EQ(Read("out"), "arg\n");
}

TEST_F(TerminalChildTest, TheProcessRoleTellsAnEmptyVariableFromAMissingOne) {
  setenv("POSIX_PROCESS_TEST_EMPTY", "", 1);
  setenv("POSIX_PROCESS_TEST_SET", "value", 1);
  unsetenv("POSIX_PROCESS_TEST_MISSING");
  PosixProcess process;
  bool found = false;
  EXPECT_EQ(process.GetEnv("POSIX_PROCESS_TEST_SET", &found), "value");
  EXPECT_TRUE(found);
  // The empty and the missing variable return the same string; only found tells them apart.
  EXPECT_EQ(process.GetEnv("POSIX_PROCESS_TEST_EMPTY", &found), "");
  EXPECT_TRUE(found);
  EXPECT_EQ(process.GetEnv("POSIX_PROCESS_TEST_MISSING", &found), "");
  EXPECT_FALSE(found);
  unsetenv("POSIX_PROCESS_TEST_EMPTY");
  unsetenv("POSIX_PROCESS_TEST_SET");
}

// A swap file names the process that made it; a later viewer asks whether that one still runs.
TEST(PosixProcessRunning, TheViewerItselfRunsAnEndedChildDoesNot) {
  PosixProcess process;
  EXPECT_EQ(process.ProcessId(), static_cast<int>(getpid()));
  EXPECT_TRUE(process.ProcessRunning(process.ProcessId()));
  // For an ordinary user kill(1, 0) fails with EPERM, which still proves that the process exists.
  EXPECT_TRUE(process.ProcessRunning(1)) << "init runs, though it may not be signalled";
  const pid_t child = fork();
  // _exit skips the exit handlers and stdio buffers copied from the parent, which could otherwise
  // print test output twice.
  if (child == 0) _exit(0);
  ASSERT_GT(child, 0);
  int status = 0;
  // Until it is waited for, an ended child is a zombie that still holds its process id.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_FALSE(process.ProcessRunning(static_cast<int>(child)));
  // To kill, 0 means the caller's own process group, not a process.
  EXPECT_FALSE(process.ProcessRunning(0));
}

}  // namespace
