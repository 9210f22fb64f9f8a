/*
 * Drives the printer port against real files, FIFOs, devices and child processes, with ordinary
 * commands such as tee, sleep, true and false standing in for a printer. Targets come from two
 * small helpers or from an LPT1 value, and then pass through the readiness check, open, write and
 * close. Close does not wait for a command, so tests that read a command's output call EndCommands
 * first. Time limits are measured on the monotonic clock.
 */
#include "platform/posix/posix_printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// may_create keeps its default of true, so the path counts as a print file that Open may create.
PrinterTarget Path(std::string path) {
  PrinterTarget target;
  target.path = std::move(path);
  return target;
}

// The path stays empty, which is what makes Ready and Open look at the command: a path, when there
// is one, wins.
PrinterTarget Command(std::vector<std::string> words) {
  PrinterTarget target;
  target.command = std::move(words);
  return target;
}

TEST(PrinterCommandTest, WordsAreSplitAtRunsOfSpaces) {
  struct Case {
    const char* line;
    std::vector<std::string> words;
  };
  // In the second line the scan skips two spaces, takes "lp" from index 2 up to 4, and the
  // trailing spaces add no empty word.
  const Case cases[] = {
      {"lp -o raw", {"lp", "-o", "raw"}},
      {"  lp   -o  raw  ", {"lp", "-o", "raw"}},
      {"cat", {"cat"}},
      {"a\"b 'c d'", {"a\"b", "'c", "d'"}},  // no quoting
      {"", {}},
      {"   ", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitCommandWords(c.line), c.words) << c.line;
}

TEST(PrinterCommandTest, Lpt1NamesAPathOrACommand) {
  // The comparison covers every member, so this also checks that the path is empty and may_create
  // is still true.
  EXPECT_EQ(PrinterTargetFor("|lp -o raw"), (Command({"lp", "-o", "raw"})));
  EXPECT_EQ(PrinterTargetFor("/tmp/out.prn"), (Path("/tmp/out.prn")));
  EXPECT_TRUE(PrinterTargetFor("/tmp/out.prn").may_create) << "LPT1 may name a print file";
}

// Writes and waits until the port has taken every byte, failed, or a second has passed.
bool WriteAll(PrinterPort& port, std::string_view bytes) {
  if (!port.Write(bytes)) return false;
  for (int waits = 0; port.pending() > 0 && waits < 100; ++waits) {
    // The wait ends early when the port is writable or broken; the Push that follows tells which.
    port.WaitWritable({}, 10);
    if (!port.Push()) return false;
  }
  return port.pending() == 0;
}

uint64_t NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000 + static_cast<uint64_t>(now.tv_nsec) / 1000000;
}

class PrinterPortTest : public testing::Test {
 protected:
  PrinterPortTest() {
    std::string pattern = (fs::temp_directory_path() / "printer-port-XXXXXX").string();
    // mkdtemp writes the final name into the pattern itself, so it needs a mutable buffer.
    dir_ = mkdtemp(pattern.data());
  }
  // The ports are locals of the test bodies, so their commands have been ended before the
  // directory is removed.
  ~PrinterPortTest() override { fs::remove_all(dir_); }

  std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::string dir_;
};

TEST_F(PrinterPortTest, AFileIsCreatedThenAppendedTo) {
  PrinterTarget target = Path(dir_ + "/out.prn");
  EXPECT_TRUE(PrinterPort::Ready(target));
  PrinterPort port;
  ASSERT_TRUE(port.Open(target));
  EXPECT_TRUE(WriteAll(port, "first\r\n"));
  port.Close();
  ASSERT_TRUE(port.Open(target));
  // The length 7 is the six letters and the form feed.
  EXPECT_TRUE(WriteAll(port, std::string("second\x0c", 7)));
  port.Close();
  EXPECT_EQ(Read(target.path), "first\r\nsecond\x0c");
}

TEST_F(PrinterPortTest, TheRoleUsesThePortThatLpt1NamesNow) {
  const std::string path = dir_ + "/lpt1.prn";
  setenv("LPT1", path.c_str(), 1);
  PrinterPort port;
  Printer& printer = port;
  EXPECT_TRUE(printer.PrinterReady());
  ASSERT_TRUE(printer.PrinterOpen());
  EXPECT_TRUE(printer.PrinterWrite("text\r\n"));
  EXPECT_EQ(printer.PrinterFlush(), PrinterFlushResult::kDone);
  printer.PrinterClose();
  EXPECT_FALSE(port.is_open());
  EXPECT_EQ(Read(path), "text\r\n");
  // LPT1 is read again at each PrinterReady and PrinterOpen, so the same port object now gets the
  // new target.
  setenv("LPT1", (dir_ + "/missing/lpt1.prn").c_str(), 1);
  EXPECT_FALSE(printer.PrinterReady());
  EXPECT_FALSE(printer.PrinterOpen());
  unsetenv("LPT1");
}

TEST_F(PrinterPortTest, APathThatCannotBeOpenedIsNotReady) {
  PrinterTarget missing_dir = Path(dir_ + "/no/such/dir/out.prn");
  EXPECT_FALSE(PrinterPort::Ready(missing_dir));
  PrinterPort port;
  EXPECT_FALSE(port.Open(missing_dir));
  // The failed Open left no descriptor, so Write refuses without keeping the byte.
  EXPECT_FALSE(port.Write("x"));
  EXPECT_FALSE(PrinterPort::Ready(PrinterTarget{}));
}

TEST_F(PrinterPortTest, ACommandReceivesTheBytesOnItsInput) {
  std::string out = dir_ + "/piped.prn";
  PrinterTarget target = Command({"tee", out});
  EXPECT_TRUE(PrinterPort::Ready(target));
  PrinterPort port;
  ASSERT_TRUE(port.Open(target));
  EXPECT_TRUE(WriteAll(port, "page one\r\n"));
  EXPECT_TRUE(WriteAll(port, "page two\r\n"));
  // tee still runs because its input is open, and a running command has not failed.
  EXPECT_FALSE(port.CommandFailed());
  // This must come before EndCommands: it gives tee the end of its input and puts it on the list
  // that EndCommands works through.
  port.Close();
  port.EndCommands(4000);  // tee ends on the end of its input
  EXPECT_EQ(port.commands_left(), 0u);
  EXPECT_EQ(Read(out), "page one\r\npage two\r\n");
}

TEST_F(PrinterPortTest, ACommandThatEndsEarlyFailsWritesWithoutEndingTheViewer) {
  PrinterPort port;
  ASSERT_TRUE(port.Open(Command({"true"})));
  std::string block(1 << 20, 'x');  // more than a pipe holds
  // If the command is already gone, the first write fails with EPIPE; otherwise the pipe fills and
  // a later Push meets the error. Both give false.
  EXPECT_FALSE(WriteAll(port, block));
  EXPECT_TRUE(port.is_open());
  EXPECT_FALSE(port.Write("x")) << "a failed port stays failed";
  port.Close();
  EXPECT_FALSE(port.is_open());
}

TEST_F(PrinterPortTest, ACommandThatEndsInFailureIsReported) {
  PrinterPort port;
  ASSERT_TRUE(port.Open(Command({"false"})));
  const uint64_t until = NowMs() + 4000;
  // CommandFailed reports a failure once, since it reaps the command and forgets its pid, so the
  // loop must keep the answer.
  bool failed = false;
  while (!(failed = port.CommandFailed()) && NowMs() < until) port.WaitWritable({}, 10);
  EXPECT_TRUE(failed);
}

// A command that never reads: the port fills up and then takes nothing, but a write never
// blocks; the command is left running at the close and ended at the end.
TEST_F(PrinterPortTest, ACommandThatNeverReadsNeverBlocksTheViewer) {
  PrinterPort port;
  ASSERT_TRUE(port.Open(Command({"sleep", "100"})));
  std::string block(1 << 20, 'x');
  const uint64_t start = NowMs();
  // True means only that no write failed; what the full pipe did not take stays pending.
  EXPECT_TRUE(port.Write(block));
  EXPECT_GT(port.pending(), 0u);
  EXPECT_EQ(port.WaitWritable({}, 50), PortWait::kTimeout);
  int readable[2];
  ASSERT_EQ(pipe(readable), 0);
  ASSERT_EQ(write(readable[1], "k", 1), 1);  // a key that is waiting
  const int others[] = {readable[0]};
  // WaitWritable looks at the port first, so this result also shows that the port is still full.
  EXPECT_EQ(port.WaitWritable(others, 1000), PortWait::kOtherReady);
  close(readable[0]);
  close(readable[1]);
  port.Close();
  EXPECT_EQ(port.commands_left(), 1u) << "left to finish its job";
  port.EndCommands(100);
  EXPECT_EQ(port.commands_left(), 0u);
  // The 50 ms wait, 100 ms of grace and at most 500 ms between SIGTERM and SIGKILL stay well below
  // this, while sleep alone would take 100 seconds.
  EXPECT_LT(NowMs() - start, 2000u);
}

// The port's own waits yield to a key, and a flush tells how the port ended. The bytes are
// more than a pipe holds.
TEST_F(PrinterPortTest, WaitsForThePortYieldToAKey) {
  struct Case {
    const char* name;
    std::vector<std::string> command;
    bool key;  // a key comes after 20 polls
    PrinterFlushResult flushed;
  };
  const std::string out = dir_ + "/taken";
  const Case cases[] = {
      {"a command that never reads", {"sleep", "100"}, true, PrinterFlushResult::kKeyWaiting},
      {"a command that reads it all", {"tee", out}, false, PrinterFlushResult::kDone},
      {"a command that fails", {"false"}, false, PrinterFlushResult::kFailed},
  };
  for (const Case& c : cases) {
    PrinterPort port;
    int polls = 0;
    // With a key due, the first 20 polls answer false and the 21st true, so at 5 ms each a stuck
    // port yields after about 100 ms. PrinterWrite then returns true with its bytes kept, and the
    // next poll, in PrinterFlush, ends that at once too.
    port.WatchKeys(
        KeyWatch{.key_waiting = [&] { return c.key && ++polls > 20; }, .fds = {}, .interval_ms = 5});
    ASSERT_TRUE(port.Open(Command(c.command))) << c.name;
    const uint64_t start = NowMs();
    const bool written = port.PrinterWrite(std::string(1 << 18, 'x'));
    // PrinterWrite does not look at the exit status, so for the failing command only the flush
    // result is fixed.
    if (c.flushed != PrinterFlushResult::kFailed) {
      EXPECT_TRUE(written) << c.name;
    }
    EXPECT_EQ(port.PrinterFlush(), c.flushed) << c.name;
    EXPECT_LT(NowMs() - start, 3000u) << c.name;
    port.Close();
    port.EndCommands(2000);
  }
  // PrinterWrite may return with up to 4096 bytes pending; all 262144 arrive only because the
  // flush pushes the rest before Close would drop them.
  EXPECT_EQ(fs::file_size(out), 1u << 18);
}

// Without LPT1 only character devices are used; nothing is created.
TEST_F(PrinterPortTest, FallbackDevicesAreNeverCreated) {
  const std::string missing = dir_ + "/lp-missing";
  const std::string regular = dir_ + "/lp-regular";
  { std::ofstream(regular) << "old"; }
  struct Case {
    const char* name;
    std::vector<const char*> fallbacks;
    std::string chosen;
    bool ready;
  };
  // With no character device the last fallback is chosen, even a regular file, and may_create
  // being false makes it not ready.
  const Case cases[] = {
      {"neither exists", {missing.c_str(), missing.c_str()}, missing, false},
      {"a regular file at the device path", {missing.c_str(), regular.c_str()}, regular, false},
      {"the first character device", {missing.c_str(), "/dev/null", regular.c_str()},
       "/dev/null", true},
      {"the second, the first being a file", {regular.c_str(), "/dev/null"}, "/dev/null", true},
  };
  for (const Case& c : cases) {
    const PrinterTarget target = PrinterTargetFor(nullptr, c.fallbacks);
    EXPECT_EQ(target.path, c.chosen) << c.name;
    EXPECT_FALSE(target.may_create) << c.name;
    EXPECT_EQ(PrinterPort::Ready(target), c.ready) << c.name;
    PrinterPort port;
    // Open checks the device type itself on the opened descriptor, so it is tested apart from
    // Ready.
    EXPECT_EQ(port.Open(target), c.ready) << c.name;
    port.Close();
  }
  EXPECT_FALSE(fs::exists(missing));
  EXPECT_EQ(Read(regular), "old");
  const std::string defaults = PrinterTargetFor(nullptr).path;
  // Which one is chosen depends on whether the machine has the USB device.
  EXPECT_TRUE(defaults == "/dev/usb/lp0" || defaults == "/dev/lp0") << defaults;
}

// A FIFO that nobody reads is not ready and does not hold the viewer in open.
TEST_F(PrinterPortTest, AFifoWithoutAReaderIsNotReady) {
  const std::string fifo = dir_ + "/lpt";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(PrinterPort::Ready(Path(fifo)));
  PrinterPort port;
  EXPECT_FALSE(port.Open(Path(fifo)));
  // Non-blocking, since opening the read end would otherwise wait for a writer.
  int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_TRUE(PrinterPort::Ready(Path(fifo)));
  EXPECT_TRUE(port.Open(Path(fifo)));
  port.Close();
  close(reader);
}

TEST_F(PrinterPortTest, AFullDeviceFailsTheWrite) {
  PrinterPort port;
  // This device opens normally but refuses each write with ENOSPC, which is not a reason to retry,
  // so the port fails.
  ASSERT_TRUE(port.Open(Path("/dev/full")));
  EXPECT_FALSE(port.Write("x"));
}

TEST_F(PrinterPortTest, AMissingCommandIsNotReady) {
  PrinterTarget target = Command({"no-such-printer-command-here"});
  EXPECT_FALSE(PrinterPort::Ready(target));
  PrinterPort port;
  EXPECT_FALSE(port.Open(target));
}

}  // namespace
