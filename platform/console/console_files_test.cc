/*
 * Runs ConsoleFileSystem against real files in a temporary directory whose name holds the process
 * id. The fixture makes that directory before each test and removes it afterwards, so each test
 * starts without files from the one before. The path test at the end uses no fixture, since
 * Resolve only joins strings.
 */
#include "platform/console/console_files.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

class ConsoleFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("console-files-" + std::to_string(GetCurrentProcessId()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
      SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    std::filesystem::remove_all(dir_);
  }
  std::string Dir() const { return dir_.string(); }
  void Write(const std::string& name, const std::string& bytes) {
    // Binary mode keeps the bytes exact, and the unnamed stream closes at the end of the
    // statement, so the file is complete before a test opens it.
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }

  std::filesystem::path dir_;
};

TEST_F(ConsoleFilesTest, ASwapFileIsNewHiddenAndSystem) {
  ConsoleFileSystem files(Dir());
  const int h = files.FileOpen("btswap1.$$$", FileMode::kCreateExclusive);
  ASSERT_GE(h, 0);
  EXPECT_EQ(files.FileWrite(h, "state", 5), 5);
  // The write left the position at 5, so without this seek the read would find nothing.
  ASSERT_TRUE(files.FileSeek(h, 0));
  char back[5];
  EXPECT_EQ(files.FileRead(h, back, 5), 5);  // read back from the same handle
  EXPECT_EQ(std::string(back, 5), "state");
  EXPECT_TRUE(files.FileClose(h));
  // Asked of Windows directly, as FileInfo is not used here to report these two attributes.
  const DWORD attributes = GetFileAttributesW((dir_ / "btswap1.$$$").c_str());
  EXPECT_NE(attributes & FILE_ATTRIBUTE_HIDDEN, 0u);
  EXPECT_NE(attributes & FILE_ATTRIBUTE_SYSTEM, 0u);

  // A name that is taken is never opened again this way; the file stays as it was.
  EXPECT_EQ(files.FileOpen("btswap1.$$$", FileMode::kCreateExclusive), -1);
  // Still the five bytes of "state": the refused open has not emptied the file.
  EXPECT_EQ(files.FileStat("btswap1.$$$").size, 5);
  EXPECT_TRUE(files.FileDelete("btswap1.$$$"));  // hidden and system files may be deleted
  EXPECT_FALSE(files.FileStat("btswap1.$$$").exists);
  // The failed open must not have taken up a slot.
  EXPECT_EQ(files.open_count(), 0);
}

TEST_F(ConsoleFilesTest, AppendCreateAndTruncate) {
  ConsoleFileSystem files(Dir());
  // Append does not create a file that is missing.
  EXPECT_EQ(files.FileOpen("missing.txt", FileMode::kAppend), -1);
  Write("out.txt", "abc");
  int h = files.FileOpen("out.txt", FileMode::kAppend);
  ASSERT_GE(h, 0);
  // Writing starts at the end, position 3, so "abc" becomes "abcde" with a length of 5.
  EXPECT_EQ(files.FileWrite(h, "de", 2), 2);
  EXPECT_EQ(files.FileLength(h), 5);
  EXPECT_TRUE(files.FileTruncate(h, 4));
  EXPECT_EQ(files.FileLength(h), 4);
  EXPECT_TRUE(files.FileSync(h));
  EXPECT_TRUE(files.FileClose(h));
  // The slot is empty by now, so closing the same number again is refused.
  EXPECT_FALSE(files.FileClose(h));

  h = files.FileOpen("out.txt", FileMode::kCreate);  // truncated to nothing
  ASSERT_GE(h, 0);
  EXPECT_EQ(files.FileLength(h), 0);
  files.FileClose(h);
  EXPECT_EQ(files.FileOpen(".", FileMode::kRead), -1);  // a directory is no file
}

TEST_F(ConsoleFilesTest, StatListAndNamesIgnoringCase) {
  ConsoleFileSystem files(Dir());
  Write("Edit.EXE", "MZ");
  std::filesystem::create_directory(dir_ / "sub");
  const FileInfo program = files.FileStatTarget("Edit.EXE");
  EXPECT_TRUE(program.exists && program.regular && program.executable);
  EXPECT_EQ(program.size, 2);
  // A file index other than 0 shows that the handle could be queried, not just the name.
  EXPECT_NE(program.inode, 0u);
  SYSTEMTIME now;
  GetLocalTime(&now);
  EXPECT_EQ(program.modified.year, now.wYear);
  const FileInfo sub = files.FileStat("sub");
  EXPECT_TRUE(sub.directory);
  EXPECT_FALSE(sub.regular);
  EXPECT_FALSE(files.FileStat("none").exists);

  // The empty name stands for the base directory. Sorting is by byte value, which puts the capital
  // "E" before the small "s".
  EXPECT_EQ(files.ListDirectory(""), (std::vector<std::string>{"Edit.EXE", "sub"}));
  // The name comes back as the disk spells it, not as it was asked for.
  EXPECT_EQ(files.NamesIgnoringCase("", "edit.exe"), (std::vector<std::string>{"Edit.EXE"}));
  EXPECT_TRUE(files.DirectoryWritable(""));
  // An existing file is turned down before any probe file is tried.
  EXPECT_FALSE(files.DirectoryWritable("Edit.EXE"));
  EXPECT_GT(files.FreeSpace(""), 0);
  // With a base set, that text is returned as given and the process's own directory is not asked.
  EXPECT_EQ(files.CurrentDirectory(), Dir());
}

TEST(ConsoleFilesPaths, RelativeNamesGoUnderTheBaseAndAbsoluteOnesStay) {
  ConsoleFileSystem files("C:\\base");
  EXPECT_EQ(files.Resolve("a.txt"), "C:\\base\\a.txt");
  EXPECT_EQ(files.Resolve(""), "C:\\base");
  EXPECT_EQ(files.Resolve("D:\\x"), "D:\\x");
  // A leading separator alone makes a name absolute, though it names no drive.
  EXPECT_EQ(files.Resolve("\\x"), "\\x");
  EXPECT_EQ(files.Resolve("/x"), "/x");
  EXPECT_TRUE(IsAbsoluteWindowsPath("c:x"));
  EXPECT_FALSE(IsAbsoluteWindowsPath("dir\\x"));
}

}  // namespace
