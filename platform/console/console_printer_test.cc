/*
 * Drives ConsolePrinter against real files and a real child command, so the bytes checked are
 * those that left the process. Each test sets LPT1 before it makes the port and then goes through
 * ready, open, write and close. The fixture gives every test a directory named by process id and
 * afterwards removes both the variable and the directory.
 */
#include "platform/console/console_printer.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Binary mode keeps CR LF as two bytes. A file that is not there yet reads as "", which the
// polling loop below relies on.
std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class ConsolePrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("console-printer-" + std::to_string(GetCurrentProcessId()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    SetEnvironmentVariableW(L"LPT1", nullptr);
    fs::remove_all(dir_);
  }
  void SetLpt1(const std::string& value) { SetEnvironmentVariableA("LPT1", value.c_str()); }

  fs::path dir_;
};

TEST_F(ConsolePrinterTest, AnLpt1FileIsCreatedAndAppendedToWithTheBytesAsTheyAre) {
  const fs::path out = dir_ / "printer.out";
  SetLpt1(out.string());
  ConsolePrinter port;
  EXPECT_TRUE(port.PrinterReady());
  // The literal is split because E is a hex digit: "\x1BE" would be one escape, not ESC and then
  // E.
  for (const char* job : {"first\r\n\x1B"
                          "E",
                          "second\x0C"}) {
    ASSERT_TRUE(port.PrinterOpen());
    EXPECT_TRUE(port.PrinterWrite(job));
    EXPECT_EQ(port.PrinterFlush(), PrinterFlushResult::kDone);
    port.PrinterClose();
  }
  EXPECT_EQ(Slurp(out),
            "first\r\n\x1B"
            "Esecond\x0C");
}

TEST_F(ConsolePrinterTest, AnLpt1CommandGetsTheBytesOnItsInput) {
  // more passes its input on to its output, the file here.
  const fs::path out = dir_ / "spooled.out";
  wchar_t system[MAX_PATH];
  const UINT n = GetSystemDirectoryW(system, MAX_PATH);
  // The full path from the system directory makes the test independent of PATH.
  const std::string cmd = (fs::path(std::wstring(system, n)) / "cmd.exe").string();
  SetLpt1("|" + cmd + " /c more");
  ConsolePrinter port;
  EXPECT_TRUE(port.PrinterReady());
  // The command's output goes where the viewer's does; the test takes it in through a file.
  HANDLE file = CreateFileW(out.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  SetHandleInformation(file, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  HANDLE saved = GetStdHandle(STD_OUTPUT_HANDLE);
  // The command should inherit the file as its standard output, so the swap must surround
  // PrinterOpen; the saved handle is put back straight after.
  SetStdHandle(STD_OUTPUT_HANDLE, file);
  ASSERT_TRUE(port.PrinterOpen());
  SetStdHandle(STD_OUTPUT_HANDLE, saved);
  EXPECT_TRUE(port.PrinterWrite("printed line\r\n"));
  port.PrinterClose();
  CloseHandle(file);
  // Polls for at most 100 times 20 ms, about two seconds.
  for (int i = 0; i < 100 && Slurp(out).empty(); ++i) Sleep(20);  // the command finishing
  EXPECT_EQ(Slurp(out), "printed line\r\n");
}

TEST_F(ConsolePrinterTest, AMissingCommandIsNotReady) {
  SetLpt1("|" + (dir_ / "no-such-spooler").string() + " -raw");
  ConsolePrinter port;
  EXPECT_FALSE(port.PrinterReady());
  EXPECT_FALSE(port.PrinterOpen());
}

}  // namespace
