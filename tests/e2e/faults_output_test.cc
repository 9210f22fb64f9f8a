// Printing and sending to a file when the other end fails or never takes the bytes: a printer
// command that ends at once or fails, a printer that goes away in the middle, a full device,
// a command that never reads, a FIFO that nobody reads, a file that cannot be made, Esc in the
// middle of an append. The viewer never hangs, says what failed, goes on and loses nothing.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>

#include "tests/harness/e2e_files.h"
#include "tests/harness/e2e_session.h"

namespace {

namespace fs = std::filesystem;

// The bars and the first page of LongImage as they were before the print.
void ExpectFirstPage(const E2eSession& s) {
  EXPECT_NE(s.Row(1).find("<H>elp, <I>nfo"), std::string::npos) << s.screen().Text();
  EXPECT_EQ(s.Row(2), "w1");
  EXPECT_EQ(s.Row(24), "w23");
  EXPECT_NE(s.Row(25).find("L:   23"), std::string::npos) << s.Row(25);
}

constexpr std::string_view kNotReady = "Printer not ready.  Press any key.";

// The message of a failed print: a key takes it away and the page is as it was.
void ExpectNotReadyThenThePage(E2eSession& s) {
  ASSERT_NO_FATAL_FAILURE(s.WaitForScreen(kNotReady));
  ASSERT_TRUE(s.term.Send(" "));
  ASSERT_NO_FATAL_FAILURE(
      s.WaitUntil([&] { return !s.Has("Printer not ready"); }, "the message taken away"));
  ASSERT_NO_FATAL_FAILURE(s.WaitForScreen("<Q>uit"));
  ASSERT_NO_FATAL_FAILURE(ExpectFirstPage(s));
}

// A port that fails: the print stops with the message, at the first question when the port
// cannot be opened at all, else as soon as a write fails.
TEST(PrintFaults, AFailingPortIsReported) {
  const TempDir dir("prt");
  const fs::path fifo = dir / "lpt";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    const char* what;
    std::string lpt1;
    bool at_once;  // refused before the first question
  };
  const Case cases[] = {
      {"a command that ends at once", "|/bin/true", false},
      {"a command that fails", "|/bin/false", false},
      {"a full device", "/dev/full", false},
      {"a FIFO that nobody reads", fifo.string(), true},
  };
  const std::string image = LongImage(dir);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    E2eSession s;
    ASSERT_NO_FATAL_FAILURE(s.Start({DOCVIEW_PATH, image}, "w23", {.env = {"LPT1=" + c.lpt1}}));
    if (c.at_once) {
      ASSERT_TRUE(s.term.Send("p"));
    } else {
      size_t sent_at = 0;
      ASSERT_NO_FATAL_FAILURE(s.StartPrint(&sent_at));
    }
    ASSERT_NO_FATAL_FAILURE(ExpectNotReadyThenThePage(s));
    ASSERT_NO_FATAL_FAILURE(s.Quit());
  }
}

bool Running(pid_t pid) { return kill(pid, 0) == 0 || errno != ESRCH; }

// A printer command that never reads: Esc stops the print at once, the command is left
// running, and the viewer ends it when it quits, a few seconds at most.
TEST(PrintFaults, EscStopsAPrintToACommandThatNeverReads) {
  const TempDir dir("stall");
  const fs::path pid_file = dir / "pid";
  WriteScript(dir / "stall", "echo $$ > \"" + pid_file.string() + "\"\nexec sleep 100\n");
  E2eSession s;
  ASSERT_NO_FATAL_FAILURE(s.Start({DOCVIEW_PATH, LongImage(dir)}, "w23",
                                  {.env = {"LPT1=|" + (dir / "stall").string()}}));
  size_t sent_at = 0;
  ASSERT_NO_FATAL_FAILURE(s.StartPrint(&sent_at));
  ASSERT_NO_FATAL_FAILURE(s.WaitUntil(
      [&] { return s.term.output().find("PRINTING", sent_at) != std::string::npos; },
      "print line"));
  ASSERT_TRUE(s.term.WaitQuiet(300, kE2eTimeoutMs)) << "the port has stopped taking bytes";
  ASSERT_TRUE(s.Has("PRINTING"));
  const auto esc_at = std::chrono::steady_clock::now();
  ASSERT_TRUE(s.term.Send("\x1b"));
  ASSERT_TRUE(s.term.WaitUntil([&] { return !s.Has("PRINTING"); }, 1000)) << "a poll interval";
  EXPECT_LT(std::chrono::steady_clock::now() - esc_at, std::chrono::milliseconds(1000));
  ASSERT_TRUE(s.term.WaitQuiet(100, kE2eTimeoutMs));
  ASSERT_NO_FATAL_FAILURE(ExpectFirstPage(s));
  const pid_t command = std::stoi(Slurp(pid_file));
  EXPECT_TRUE(Running(command)) << "left to finish its job";
  ASSERT_NO_FATAL_FAILURE(s.Key("Down"));
  EXPECT_EQ(s.Row(2), "w2") << "keys work";
  ASSERT_NO_FATAL_FAILURE(s.Quit());
  EXPECT_FALSE(Running(command)) << "ended with the viewer";
}

// A spooler that takes its time: the print ends when the pipe holds the rest, and the
// command finishes the job after the viewer has gone on.
TEST(PrintFaults, ASlowSpoolerFinishesItsJobAfterThePrint) {
  const TempDir dir("slow");
  const fs::path out = dir / "spooled", done = dir / "done";
  WriteScript(dir / "spool", "sleep 0.3\ncat > \"" + out.string() + "\"\nsleep 1.5\ntouch \"" +
                                 done.string() + "\"\n");
  E2eSession s;
  ASSERT_NO_FATAL_FAILURE(s.Start({DOCVIEW_PATH, LongImage(dir)}, "w23",
                                  {.env = {"LPT1=|" + (dir / "spool").string()}}));
  ASSERT_NO_FATAL_FAILURE(s.Print());
  EXPECT_FALSE(fs::exists(done)) << "the viewer does not wait for the job";
  ASSERT_NO_FATAL_FAILURE(ExpectFirstPage(s));
  ASSERT_NO_FATAL_FAILURE(s.WaitUntil([&] { return fs::exists(done); }, "the job done"));
  EXPECT_NE(Slurp(out).find("w16800\r\n"), std::string::npos) << "the whole print";
  ASSERT_NO_FATAL_FAILURE(s.Quit());
}

// LPT1 is a FIFO; its reader takes the first part of the print and goes away.
TEST(PrintFaults, APrinterThatGoesAwayInTheMiddle) {
  const TempDir dir("fifo");
  const fs::path fifo = dir / "lpt";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);  // the printer is there
  ASSERT_GE(reader, 0);
  E2eSession s;
  ASSERT_NO_FATAL_FAILURE(
      s.Start({DOCVIEW_PATH, LongImage(dir)}, "w23", {.env = {"LPT1=" + fifo.string()}}));
  size_t sent_at = 0;
  ASSERT_NO_FATAL_FAILURE(s.StartPrint(&sent_at));
  std::string taken;
  ASSERT_NO_FATAL_FAILURE(s.WaitUntil(
      [&] {
        char buffer[4096];
        const ssize_t n = read(reader, buffer, sizeof buffer);
        if (n > 0) taken.append(buffer, static_cast<size_t>(n));
        return taken.size() >= 8192;
      },
      "first 8192 bytes of the print"));
  close(reader);
  EXPECT_NE(taken.find("w1\r\n"), std::string::npos);
  ASSERT_NO_FATAL_FAILURE(ExpectNotReadyThenThePage(s));
  ASSERT_NO_FATAL_FAILURE(s.Quit());
}

// Sends the whole manuscript to `name`, answering the question about an existing file with
// `existing` when it is not empty.
void StartSend(E2eSession& s, const std::string& name, const std::string& existing) {
  ASSERT_NO_FATAL_FAILURE(s.Answer("t", "<W>hole manuscript"));
  ASSERT_NO_FATAL_FAILURE(s.Answer("w", "Filename to send to:"));
  if (existing.empty()) {
    ASSERT_TRUE(s.term.Send(name + "\r"));
  } else {
    ASSERT_NO_FATAL_FAILURE(s.Answer(name + "\r", "File already exists"));
    ASSERT_TRUE(s.term.Send(existing));
  }
}

TEST(SendFaults, AFileThatCannotBeWrittenIsReported) {
  const TempDir dir("snd");
  WriteBytes(dir / "file", "a plain file\n");
  struct Case {
    const char* what;
    std::string name;
    std::string existing;  // the answer to "File already exists"
    std::string message;
  };
  // The tests run as root, who may write into any directory whatever its permissions: a
  // directory that refuses the file is stood for by one that does not exist and by a path
  // through a regular file.
  const std::string missing = (dir / "none" / "x").string();
  const std::string through_file = (dir / "file" / "x").string();
  // A FIFO that nobody reads exists, but cannot be written: it is refused without a wait.
  const std::string fifo = (dir / "fifo").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const Case cases[] = {
      {"a FIFO that nobody reads, overwritten", fifo, "o",
       "Cannot create " + fifo + ": No such device or address"},
      {"a FIFO that nobody reads, appended to", fifo, "a",
       "Cannot create " + fifo + ": No such device or address"},
      {"a full device, overwritten", "/dev/full", "o", "File write error.  Press any key."},
      {"a full device, appended to", "/dev/full", "a", "File write error.  Press any key."},
      {"a directory that does not exist", missing, "",
       "Cannot create " + missing + ": No such file or directory"},
      {"a path through a regular file", through_file, "",
       "Cannot create " + through_file + ": Not a directory"},
      {"a directory", dir.string(), "o", "Cannot create " + dir.string() + ": Is a directory"},
  };
  const std::string image = LongImage(dir);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    E2eSession s;
    ASSERT_NO_FATAL_FAILURE(s.Start({DOCVIEW_PATH, image}, "w23"));
    ASSERT_NO_FATAL_FAILURE(StartSend(s, c.name, c.existing));
    ASSERT_NO_FATAL_FAILURE(s.WaitForScreen(c.message));
    ASSERT_NO_FATAL_FAILURE(s.Answer(" ", "<Q>uit"));
    ASSERT_NO_FATAL_FAILURE(ExpectFirstPage(s));
    ASSERT_NO_FATAL_FAILURE(s.Quit());
  }
  EXPECT_FALSE(fs::exists(dir / "none"));
  EXPECT_EQ(Slurp(dir / "file"), "a plain file\n");
}

// Esc waits in the input before the send starts, so the first check for a key finds it.
TEST(SendFaults, EscWhileAppendingKeepsTheEarlierContents) {
  const TempDir dir("esc");
  const std::string image = LongImage(dir);
  const std::string plain = "earlier contents\r\n";
  // An end-of-file byte among the last 128 is where an append starts; what follows it is
  // cut before the append and must come back.
  const char kWithEof[] = "kept\r\n\x1a\0after the end\xff";
  const std::string with_eof(kWithEof, sizeof kWithEof - 1);
  for (const std::string& before : {plain, with_eof}) {
    const fs::path file = dir / "out.txt";
    WriteBytes(file, before);
    E2eSession s;
    ASSERT_NO_FATAL_FAILURE(s.Start({DOCVIEW_PATH, image}, "w23"));
    ASSERT_NO_FATAL_FAILURE(StartSend(s, file.string(), "a\x1b"));
    ASSERT_TRUE(s.term.WaitQuiet(200, kE2eTimeoutMs));
    ASSERT_NO_FATAL_FAILURE(ExpectFirstPage(s));
    EXPECT_FALSE(s.Has("File write error"));
    ASSERT_NO_FATAL_FAILURE(s.Quit());
    EXPECT_EQ(Slurp(file), before);
  }
}

}  // namespace
