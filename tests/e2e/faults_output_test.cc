// Printing and sending to a file when the other end fails: a printer command that ends at
// once, a printer that goes away in the middle, a full device, a file that cannot be made,
// Esc in the middle of an append. The viewer goes on and loses nothing.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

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

TEST(PrintFaults, APrinterCommandThatEndsAtOnce) {
  const TempDir dir("prt");
  E2eSession s;
  ASSERT_NO_FATAL_FAILURE(
      s.Start({DOCVIEW_PATH, LongImage(dir)}, "w23", {.env = {"LPT1=|/bin/true"}}));
  ASSERT_NO_FATAL_FAILURE(s.Print());
  ASSERT_NO_FATAL_FAILURE(ExpectFirstPage(s));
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
  ASSERT_NO_FATAL_FAILURE(s.WaitForPrintToEnd(sent_at));
  ASSERT_NO_FATAL_FAILURE(ExpectFirstPage(s));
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
  const Case cases[] = {
      {"a full device, overwritten", "/dev/full", "o", "File write error.  Press any key."},
      {"a full device, appended to", "/dev/full", "a", "File write error.  Press any key."},
      {"a directory that does not exist", missing, "", "Cannot create " + missing},
      {"a path through a regular file", through_file, "", "Cannot create " + through_file},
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
