/*
 * Checks the child-process and environment functions against the running system, with real
 * programs, files and variables. The number mapping is tested by itself first, then through
 * RunConsoleChild with files that cannot start. The last test compares this process, which is
 * running, with a child that has been waited for.
 */
#include "platform/console/console_process.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// RunConsoleChild gives its path to CreateProcessW as the application name, which is not searched
// for on PATH, so the tests need the full one.
std::string SystemProgram(const char* name) {
  wchar_t dir[MAX_PATH];
  const UINT n = GetSystemDirectoryW(dir, MAX_PATH);
  return (std::filesystem::path(std::wstring(dir, n)) / name).string();
}

TEST(ConsoleProcess, FailuresGiveTheDosNumbers) {
  EXPECT_EQ(RunResultForWindowsError(ERROR_FILE_NOT_FOUND), 2);
  EXPECT_EQ(RunResultForWindowsError(ERROR_PATH_NOT_FOUND), 3);
  EXPECT_EQ(RunResultForWindowsError(ERROR_ACCESS_DENIED), 5);
  EXPECT_EQ(RunResultForWindowsError(ERROR_NOT_ENOUGH_MEMORY), 8);
  // ERROR_OUTOFMEMORY is 14 and is folded into 8.
  EXPECT_EQ(RunResultForWindowsError(ERROR_OUTOFMEMORY), 8);
  EXPECT_EQ(RunResultForWindowsError(ERROR_BAD_EXE_FORMAT), 11);
  EXPECT_EQ(RunResultForWindowsError(ERROR_EXE_MACHINE_TYPE_MISMATCH), 11);
  // The first number that no longer fits in 16 bits.
  EXPECT_EQ(RunResultForWindowsError(0x10000), 1);
}

TEST(ConsoleProcess, AStartedChildIsASuccessWhateverItsExitCode) {
  // cmd.exe ends with 3, yet the result is 0, since RunConsoleChild never reads the exit code.
  EXPECT_EQ(RunConsoleChild(SystemProgram("cmd.exe"), {"/c", "exit", "3"}), 0);
}

TEST(ConsoleProcess, MissingFilesBatchFilesAndNonProgramsDoNotRun) {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("console-process-" + std::to_string(GetCurrentProcessId()));
  std::filesystem::create_directories(dir);
  // The temporary stream closes at the end of the statement, so the file is complete before
  // anything tries to run it.
  std::ofstream(dir / "run.bat") << "@echo planted\r\n";
  std::ofstream(dir / "text.exe") << "no program at all";
  EXPECT_EQ(RunConsoleChild((dir / "none.exe").string(), {}), 2);
  EXPECT_EQ(RunConsoleChild((dir / "run.bat").string(), {}), 11);
  // Unlike run.bat, which is refused by its name, this file reaches CreateProcessW and fails
  // there.
  EXPECT_EQ(RunConsoleChild((dir / "text.exe").string(), {}), 11);
  std::filesystem::remove_all(dir);
}

TEST(ConsoleProcess, EnvironmentTellsEmptyFromMissing) {
  SetEnvironmentVariableW(L"CONSOLE_TEST_EMPTY", L"");
  // U+00E9 is one UTF-16 unit and comes back as the two bytes C3 A9.
  SetEnvironmentVariableW(L"CONSOLE_TEST_SET", L"caf\u00E9");
  bool found = false;
  EXPECT_EQ(ConsoleGetEnv("CONSOLE_TEST_SET", &found), "caf\xC3\xA9");
  EXPECT_TRUE(found);
  EXPECT_EQ(ConsoleGetEnv("CONSOLE_TEST_EMPTY", &found), "");
  EXPECT_TRUE(found);
  EXPECT_EQ(ConsoleGetEnv("CONSOLE_TEST_MISSING", &found), "");
  EXPECT_FALSE(found);
  EXPECT_EQ(ConsoleGetEnv(std::string(300, 'X'), &found), "");
  EXPECT_FALSE(found);
}

}  // namespace

namespace {

TEST(ConsoleProcess, TextForPeopleIsUtf8WithCrLf) {
  ConsoleProcess process;
  EXPECT_EQ(process.TextForPeople(), (TextConventions{"\r\n", true}));
}

// A swap file names the process that made it; a later viewer asks whether that one still runs.
TEST(ConsoleProcess, TheViewerItselfRunsAnEndedChildDoesNot) {
  ConsoleProcess process;
  EXPECT_EQ(process.ProcessId(), static_cast<int>(GetCurrentProcessId()));
  EXPECT_TRUE(process.ProcessRunning(process.ProcessId()));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION child{};
  // CreateProcessW may write into the command line, so it needs a modifiable string.
  std::wstring command = L"cmd.exe /c exit 0";
  ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                             &startup, &child));
  WaitForSingleObject(child.hProcess, INFINITE);
  CloseHandle(child.hThread);
  CloseHandle(child.hProcess);
  EXPECT_FALSE(process.ProcessRunning(static_cast<int>(child.dwProcessId)));
  // 0 is turned away by the id check, before any process is opened.
  EXPECT_FALSE(process.ProcessRunning(0));
}

}  // namespace
