/*
 * Tests the printer port against real files and commands. The first tests check how a command line
 * and LPT1's value become a target; the rest open ports on targets inside a scratch directory or
 * on small programs. What was printed is read back after Close, when a command has ended and its
 * output file is complete.
 */
#include "platform/posix_printer.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

PrinterTarget Path(std::string path) {
  PrinterTarget target;
  target.path = std::move(path);
  return target;
}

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
  // Leading, trailing and repeated spaces produce no empty words, and a line of spaces alone gives
  // an empty list.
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
  EXPECT_EQ(PrinterTargetFor("|lp -o raw"), (Command({"lp", "-o", "raw"})));
  EXPECT_EQ(PrinterTargetFor("/tmp/out.prn"), (Path("/tmp/out.prn")));
  // The result depends on the machine, so either device is accepted, and the parallel one is
  // required when there is no USB printer.
  std::string fallback = PrinterTargetFor(nullptr).path;
  EXPECT_TRUE(fallback == "/dev/usb/lp0" || fallback == "/dev/lp0") << fallback;
  if (!fs::exists("/dev/usb/lp0")) {
    EXPECT_EQ(fallback, "/dev/lp0");
  }
}

class PrinterPortTest : public testing::Test {
 protected:
  PrinterPortTest() {
    // mkdtemp fills in the X's in place, hence a writable string.
    std::string pattern = (fs::temp_directory_path() / "printer-port-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
  }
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
  // The file does not exist yet, so Ready judges by its directory.
  EXPECT_TRUE(PrinterPort::Ready(target));
  PrinterPort port;
  ASSERT_TRUE(port.Open(target));
  EXPECT_TRUE(port.Write("first\r\n"));
  port.Close();
  // Opening again must keep the first text, as the final comparison shows.
  ASSERT_TRUE(port.Open(target));
  // Six letters and a form feed make the 7 bytes.
  EXPECT_TRUE(port.Write(std::string("second\x0c", 7)));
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
  printer.PrinterClose();
  EXPECT_FALSE(port.is_open());
  EXPECT_EQ(Read(path), "text\r\n");
  // The same object sees the new value because the role calls look LPT1 up each time. The
  // directory is missing, so the file cannot be created.
  setenv("LPT1", (dir_ + "/missing/lpt1.prn").c_str(), 1);
  EXPECT_FALSE(printer.PrinterReady());
  EXPECT_FALSE(printer.PrinterOpen());
  // The environment is shared by the whole process, so later tests would see the variable.
  unsetenv("LPT1");
}

TEST_F(PrinterPortTest, APathThatCannotBeOpenedIsNotReady) {
  PrinterTarget missing_dir = Path(dir_ + "/no/such/dir/out.prn");
  EXPECT_FALSE(PrinterPort::Ready(missing_dir));
  PrinterPort port;
  EXPECT_FALSE(port.Open(missing_dir));
  // After a failed Open there is no descriptor, and Write refuses at once.
  EXPECT_FALSE(port.Write("x"));
  // A target with neither path nor command.
  EXPECT_FALSE(PrinterPort::Ready(PrinterTarget{}));
}

TEST_F(PrinterPortTest, ACommandReceivesTheBytesOnItsInput) {
  std::string out = dir_ + "/piped.prn";
  // tee also copies to its standard output, which Open has sent to /dev/null.
  PrinterTarget target = Command({"tee", out});
  EXPECT_TRUE(PrinterPort::Ready(target));
  PrinterPort port;
  ASSERT_TRUE(port.Open(target));
  EXPECT_TRUE(port.Write("page one\r\n"));
  EXPECT_TRUE(port.Write("page two\r\n"));
  port.Close();  // waits for tee
  EXPECT_EQ(Read(out), "page one\r\npage two\r\n");
}

TEST_F(PrinterPortTest, ACommandThatEndsEarlyFailsWritesWithoutEndingTheViewer) {
  PrinterPort port;
  // Open succeeds because the program starts; it exits without reading its input.
  ASSERT_TRUE(port.Open(Command({"true"})));
  // A Linux pipe holds 64 KiB by default and this is 1 MiB. Even if the command is still running
  // when the write begins, the write cannot complete, and it fails when the reader goes away.
  std::string block(1 << 20, 'x');  // more than a pipe holds
  EXPECT_FALSE(port.Write(block));
  EXPECT_TRUE(port.is_open());
  // A failed write leaves the port open, so the next one meets the same broken pipe.
  EXPECT_FALSE(port.Write(block));
  port.Close();
  EXPECT_FALSE(port.is_open());
}

TEST_F(PrinterPortTest, AMissingCommandIsNotReady) {
  PrinterTarget target = Command({"no-such-printer-command-here"});
  EXPECT_FALSE(PrinterPort::Ready(target));
  PrinterPort port;
  // The search of PATH fails before a pipe or child is made.
  EXPECT_FALSE(port.Open(target));
}

}  // namespace
