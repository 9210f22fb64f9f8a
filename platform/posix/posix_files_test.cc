/*
 * Runs PosixFileSystem against real files in a temporary directory that is made for each test and
 * removed after it. The fixture reaches those files in two ways: through the class by handle, and
 * around it with standard streams, so that what one side writes is checked by the other. Tests
 * that need particular links, permissions, times or a FIFO set them up with direct system or
 * filesystem calls, then look only at what the class reports. Failures are expected as return
 * values (-1, false, an empty list), since the class throws nothing of its own for them.
 */
#include "platform/posix/posix_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class PosixFilesTest : public testing::Test {
 protected:
  PosixFilesTest() {
    // mkdtemp replaces the six X's in place, so the pattern must be a writable string and not a
    // literal.
    std::string pattern = (fs::temp_directory_path() / "posix-files-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
    files_ = std::make_unique<PosixFileSystem>(dir_);
  }
  ~PosixFilesTest() override {
    // Destroying the file system closes the descriptors a test left open, before the directory
    // goes away beneath them.
    files_.reset();
    fs::remove_all(dir_);
  }

  void Put(const std::string& name, const std::string& content) {
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // content is in the file when Put returns.
    std::ofstream(dir_ + "/" + name, std::ios::binary) << content;
  }
  // A missing file gives "" just as an empty one does.
  std::string Get(const std::string& name) {
    std::ifstream in(dir_ + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  int Write(int handle, const std::string& bytes) {
    return files_->FileWrite(handle, bytes.data(), static_cast<int>(bytes.size()));
  }
  // Keeps an error apart from the end of the file: "<error>" for -1, "" for 0 bytes. A short read
  // gives only the bytes that came.
  std::string Read(int handle, int count) {
    std::string buffer(count, '\0');
    const int n = files_->FileRead(handle, buffer.data(), count);
    return n < 0 ? "<error>" : buffer.substr(0, n);
  }

  std::string dir_;
  std::unique_ptr<PosixFileSystem> files_;
};

TEST_F(PosixFilesTest, RelativeNamesResolveAgainstTheBaseAbsoluteOnesStay) {
  EXPECT_EQ(files_->Resolve("a.txt"), dir_ + "/a.txt");
  EXPECT_EQ(files_->Resolve("/etc/passwd"), "/etc/passwd");
  EXPECT_EQ(files_->CurrentDirectory(), dir_);
  EXPECT_EQ(PosixFileSystem().Resolve("a.txt"), "a.txt");
  EXPECT_EQ(PosixFileSystem().CurrentDirectory(), fs::current_path().string());
}

TEST_F(PosixFilesTest, CreateWriteReadSeekAndClose) {
  const int h = files_->FileOpen("new.txt", FileMode::kCreate);
  ASSERT_GE(h, 0);
  EXPECT_EQ(Write(h, "hello, world"), 12);
  EXPECT_EQ(files_->FileLength(h), 12);
  EXPECT_TRUE(files_->FileSync(h));
  EXPECT_TRUE(files_->FileClose(h));
  // The first close set the slot to -1, so the second is refused without a system call on a
  // descriptor number that may by then belong to another file.
  EXPECT_FALSE(files_->FileClose(h));
  EXPECT_EQ(Get("new.txt"), "hello, world");

  const int r = files_->FileOpen("new.txt", FileMode::kRead);
  ASSERT_GE(r, 0);
  // Offset 7 is the "w" of "hello, world". Of the 100 bytes asked for, 5 are left, and FileRead
  // returns those when it meets the end.
  EXPECT_TRUE(files_->FileSeek(r, 7));
  EXPECT_EQ(Read(r, 100), "world");
  EXPECT_EQ(Read(r, 100), "");
  EXPECT_EQ(Write(r, "x"), -1);  // opened for reading
  EXPECT_TRUE(files_->FileClose(r));
}

TEST_F(PosixFilesTest, CreateTruncatesAnExistingFile) {
  Put("old.txt", "a long old content");
  const int h = files_->FileOpen("old.txt", FileMode::kCreate);
  ASSERT_GE(h, 0);
  EXPECT_EQ(files_->FileLength(h), 0);
  files_->FileClose(h);
}

TEST_F(PosixFilesTest, AppendWritesAtTheEndAndFollowsSeeksAfterTruncation) {
  Put("log.txt", "abc\x1A");
  const int h = files_->FileOpen("log.txt", FileMode::kAppend);
  ASSERT_GE(h, 0);
  EXPECT_EQ(Write(h, "def"), 3);
  // The literal is in two parts because a hex escape takes every hex digit after it: in one piece,
  // "de" and "f" would be read as part of \x1A.
  EXPECT_EQ(Get("log.txt"),
            "abc\x1A"
            "def");
  // The caller drops the end-of-file byte: truncate, seek, write there.
  EXPECT_TRUE(files_->FileTruncate(h, 3));
  // Truncating does not move the file position, which stands at 7 after the 4 old and 3 new bytes.
  // Without this seek "XY" would land there and leave zero bytes at 3 to 6. The seek counts for
  // writes because kAppend goes to the end once, at opening, and does not use O_APPEND.
  EXPECT_TRUE(files_->FileSeek(h, 3));
  EXPECT_EQ(Write(h, "XY"), 2);
  EXPECT_TRUE(files_->FileSeek(h, 0));
  EXPECT_EQ(Read(h, 10), "abcXY");
  files_->FileClose(h);
  EXPECT_EQ(files_->FileOpen("missing.txt", FileMode::kAppend), -1);
}

TEST_F(PosixFilesTest, ExclusiveCreateRefusesExistingNamesAndLinks) {
  const int h = files_->FileOpen("swap.bin", FileMode::kCreateExclusive);
  ASSERT_GE(h, 0);
  EXPECT_EQ(Write(h, "data"), 4);
  EXPECT_TRUE(files_->FileSeek(h, 0));
  EXPECT_EQ(Read(h, 4), "data");
  files_->FileClose(h);
  struct stat st;
  ASSERT_EQ(stat((dir_ + "/swap.bin").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(files_->FileOpen("swap.bin", FileMode::kCreateExclusive), -1);

  // A link to a file that does not exist yet: nothing may be created through it.
  ASSERT_EQ(symlink((dir_ + "/target.bin").c_str(), (dir_ + "/link.bin").c_str()), 0);
  // O_EXCL together with O_CREAT fails on a symbolic link even when its target is missing.
  EXPECT_EQ(files_->FileOpen("link.bin", FileMode::kCreateExclusive), -1);
  EXPECT_FALSE(fs::exists(dir_ + "/target.bin"));
}

TEST_F(PosixFilesTest, HandlesAreSmallAndReused) {
  Put("a", "1");
  const int first = files_->FileOpen("a", FileMode::kRead);
  const int second = files_->FileOpen("a", FileMode::kRead);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  files_->FileClose(first);
  // The lowest free slot is taken first, so handle 0 comes back while 1 is still open.
  EXPECT_EQ(files_->FileOpen("a", FileMode::kRead), 0);
  EXPECT_EQ(files_->open_count(), 2);
  // Handle 7 lies beyond the two slots in use and is refused before the buffer is touched, so null
  // will do here.
  EXPECT_EQ(files_->FileRead(7, nullptr, 0), -1);
  EXPECT_FALSE(files_->FileSeek(-1, 0));
}

TEST_F(PosixFilesTest, DescriptorsAreCloseOnExec) {
  Put("a", "1");
  const int handles[] = {
      files_->FileOpen("a", FileMode::kRead), files_->FileOpen("a", FileMode::kAppend),
      files_->FileOpen("b", FileMode::kCreate), files_->FileOpen("c", FileMode::kCreateExclusive)};
  int checked = 0;
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc/self/fd", ec)) {
    const std::string target = fs::read_symlink(entry.path(), ec).string();
    // Handles are not descriptors, so the test finds its own by where their links lead: a target
    // that starts with the temporary directory.
    if (ec || target.rfind(dir_, 0) != 0) continue;
    const int fd = std::stoi(entry.path().filename().string());
    EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0) << target;
    ++checked;
  }
  // Without this count the loop would also pass if it had matched no descriptor at all.
  EXPECT_EQ(checked, 4);
  for (int h : handles) EXPECT_TRUE(files_->FileClose(h));
}

TEST_F(PosixFilesTest, WriteErrorsGiveMinusOne) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  const int h = files_->FileOpen("/dev/full", FileMode::kCreate);
  ASSERT_GE(h, 0);
  // /dev/full opens normally but fails each write for want of space.
  EXPECT_EQ(Write(h, "bytes"), -1);
  files_->FileClose(h);
}

TEST_F(PosixFilesTest, StatNeverFollowsTheFinalLink) {
  Put("plain.txt", "12345");
  ASSERT_EQ(symlink((dir_ + "/plain.txt").c_str(), (dir_ + "/link").c_str()), 0);
  fs::create_directory(dir_ + "/sub");
  Put("tool", "#!/bin/sh\n");
  fs::permissions(dir_ + "/tool", fs::perms::owner_all);

  const FileInfo plain = files_->FileStat("plain.txt");
  EXPECT_TRUE(plain.exists);
  EXPECT_TRUE(plain.regular);
  EXPECT_FALSE(plain.directory);
  EXPECT_TRUE(plain.owned_by_user);
  EXPECT_FALSE(plain.executable);
  EXPECT_EQ(plain.size, 5);

  const FileInfo link = files_->FileStat("link");
  EXPECT_TRUE(link.exists);
  // The link itself is described, not plain.txt, and executable is only set for regular files.
  EXPECT_FALSE(link.regular);
  EXPECT_FALSE(link.executable);

  EXPECT_TRUE(files_->FileStat("sub").directory);
  // A directory's execute bit means it may be searched, so it does not count as a program.
  EXPECT_FALSE(files_->FileStat("sub").executable);
  EXPECT_TRUE(files_->FileStat("tool").executable);
  EXPECT_FALSE(files_->FileStat("nothing").exists);
}

TEST_F(PosixFilesTest, StatGivesTheLocalModificationDate) {
  Put("dated", "x");
  struct tm local = {};
  // struct tm counts years from 1900 and months from 0, so month 2 is March and must come back as
  // 3. Noon keeps the date well away from midnight, and tm_isdst of -1 leaves daylight saving for
  // mktime to work out.
  local.tm_year = 1994 - 1900;
  local.tm_mon = 2;
  local.tm_mday = 15;
  local.tm_hour = 12;
  local.tm_isdst = -1;
  const time_t when = mktime(&local);
  const struct timespec times[2] = {{when, 0}, {when, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, (dir_ + "/dated").c_str(), times, 0), 0);
  const Date d = files_->FileStat("dated").modified;
  EXPECT_EQ(d.year, 1994);
  EXPECT_EQ(d.month, 3);
  EXPECT_EQ(d.day, 15);
}

TEST_F(PosixFilesTest, NamesIgnoringCaseMatchTheWholeNameInAnyCase) {
  for (const char* name : {"help.doc", "HELP.DOC", "Help.Doc", "help.do", "help.docx", "hElp"})
    Put(name, "x");
  fs::create_directory(dir_ + "/sub");
  // Capitals sort before small letters by byte value, hence this order. "help.do" and "help.docx"
  // drop out by length alone. The three matches can only exist side by side on a case-sensitive
  // file system.
  EXPECT_EQ(files_->NamesIgnoringCase("", "HELP.doc"),
            (std::vector<std::string>{"HELP.DOC", "Help.Doc", "help.doc"}));
  EXPECT_EQ(files_->NamesIgnoringCase(".", "SUB"), (std::vector<std::string>{"sub"}));
  EXPECT_TRUE(files_->NamesIgnoringCase("sub", "x").empty());
  EXPECT_TRUE(files_->NamesIgnoringCase("missing", "help.doc").empty());
  EXPECT_TRUE(files_->NamesIgnoringCase("", "..").empty());
}

TEST_F(PosixFilesTest, StatTellsFilesApart) {
  Put("a", "1");
  fs::create_directory(dir_ + "/d");
  fs::create_directory_symlink(dir_ + "/d", dir_ + "/link");
  const FileInfo a = files_->FileStat("a"), d = files_->FileStatTarget("d");
  EXPECT_NE(a.inode, 0u);
  // Only device and inode together identify a file, as an inode number is unique just within its
  // own device.
  EXPECT_FALSE(a.device == d.device && a.inode == d.inode);
  const FileInfo through_link = files_->FileStatTarget("link");
  EXPECT_EQ(through_link.device, d.device);
  EXPECT_EQ(through_link.inode, d.inode);
  EXPECT_EQ(files_->FileStat("missing").inode, 0u);
}

TEST_F(PosixFilesTest, DeleteListFreeSpaceAndWritableDirectories) {
  Put("one", "1");
  Put("two", "2");
  fs::create_directory(dir_ + "/sub");
  // Sorted by the class, since readdir promises no order.
  EXPECT_EQ(files_->ListDirectory(""), (std::vector<std::string>{"one", "sub", "two"}));
  EXPECT_TRUE(files_->FileDelete("one"));
  EXPECT_FALSE(files_->FileDelete("one"));
  EXPECT_EQ(files_->ListDirectory("."), (std::vector<std::string>{"sub", "two"}));
  EXPECT_TRUE(files_->ListDirectory("sub").empty());
  EXPECT_TRUE(files_->ListDirectory("missing").empty());

  EXPECT_GT(files_->FreeSpace(""), 0);
  EXPECT_EQ(files_->FreeSpace("missing/dir"), -1);
  EXPECT_TRUE(files_->DirectoryWritable("sub"));
  EXPECT_FALSE(files_->DirectoryWritable("two"));
  EXPECT_FALSE(files_->DirectoryWritable("missing"));
  // Root passes the write check whatever the permission bits say, so this part only means
  // something for other users.
  if (geteuid() != 0) {
    fs::permissions(dir_ + "/sub", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(files_->DirectoryWritable("sub"));
    fs::permissions(dir_ + "/sub", fs::perms::owner_all);
  }
}

// A FIFO never holds the caller in open: for reading it needs no writer, for writing it
// needs a reader and fails at once without one, and appending never makes the caller its own
// reader (a FIFO that fills up with nobody to empty it).
TEST_F(PosixFilesTest, AFifoNeverBlocksAnOpen) {
  ASSERT_EQ(mkfifo((dir_ + "/fifo").c_str(), 0600), 0);
  struct Case {
    FileMode mode;
    bool with_reader;
    bool opens;
  };
  // Writing modes fail without a reader. For kAppend the first open, for reading and writing, can
  // succeed with no one at the other end; the FIFO is then closed and reopened for writing only,
  // and it is that second open that fails.
  const Case cases[] = {
      {FileMode::kRead, false, true},     {FileMode::kCreate, false, false},
      {FileMode::kAppend, false, false},  {FileMode::kCreate, true, true},
      {FileMode::kAppend, true, true},
  };
  for (const Case& c : cases) {
    // Opened without blocking, or this open would itself wait for a writer that only comes on the
    // next line.
    const int reader =
        c.with_reader ? open((dir_ + "/fifo").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
    const int handle = files_->FileOpen("fifo", c.mode);
    EXPECT_EQ(handle >= 0, c.opens) << static_cast<int>(c.mode) << " reader " << c.with_reader;
    if (handle >= 0) {
      if (c.mode != FileMode::kRead) {
        EXPECT_EQ(Write(handle, "via fifo"), 8);
        char got[16] = {};
        EXPECT_EQ(read(reader, got, sizeof got), 8) << "the other end reads what was written";
      }
      files_->FileClose(handle);
    }
    // Closed in each round, so that no reader is carried over into the next case.
    if (reader >= 0) close(reader);
  }
}

}  // namespace
