/*
 * Checks which files the browser file system offers to the reader, under what name and with which
 * bytes. Each test works in a temporary directory of its own, and the offer callback collects into
 * a list what a page would hand over as downloads. Offers are made on close, so a test writes and
 * closes first and then looks at the list.
 */
#include "platform/browser/browser_files.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

class BrowserFilesTest : public testing::Test {
 protected:
  BrowserFilesTest() {
    // Not const, because mkdtemp writes the name it chose over the X's in place.
    std::string pattern = (fs::temp_directory_path() / "browser-files-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
    files_ = std::make_unique<BrowserFileSystem>(
        [this](std::string_view name, std::string_view bytes) {
          // Copied, because both views point into strings local to FileClose.
          offers_.emplace_back(std::string(name), std::string(bytes));
        },
        dir_);
  }
  ~BrowserFilesTest() override {
    files_.reset();
    fs::remove_all(dir_);
  }

  // Opens, writes and closes; whether the close succeeded.
  bool WriteFile(const std::string& name, FileMode mode, const std::string& bytes) {
    const int handle = files_->FileOpen(name, mode);
    if (handle < 0) return false;
    files_->FileWrite(handle, bytes.data(), static_cast<int>(bytes.size()));
    return files_->FileClose(handle);
  }

  std::string dir_;
  std::unique_ptr<BrowserFileSystem> files_;
  std::vector<std::pair<std::string, std::string>> offers_;
};

TEST_F(BrowserFilesTest, AFileWrittenIsOfferedWholeByItsOwnNameOnClose) {
  fs::create_directory(dir_ + "/sub");
  ASSERT_TRUE(WriteFile("sub/part.txt", FileMode::kCreate, "first\n"));
  ASSERT_TRUE(WriteFile("sub/part.txt", FileMode::kAppend, "second\n"));
  // The second offer holds both parts, since closing reads the whole file again instead of
  // collecting what was written.
  const std::vector<std::pair<std::string, std::string>> want = {{"part.txt", "first\n"},
                                                                 {"part.txt", "first\nsecond\n"}};
  EXPECT_EQ(offers_, want);
  // What was sent in this visit is there to be asked about.
  EXPECT_TRUE(files_->FileStat("sub/part.txt").exists);
}

TEST_F(BrowserFilesTest, FilesReadOrTheViewersOwnAreNotOffered) {
  // Only handles opened with kCreate or kAppend are remembered for an offer, so neither this close
  // nor the reader's makes one.
  ASSERT_TRUE(WriteFile("swap", FileMode::kCreateExclusive, "state"));
  const int handle = files_->FileOpen("swap", FileMode::kRead);
  ASSERT_GE(handle, 0);
  EXPECT_TRUE(files_->FileClose(handle));
  EXPECT_TRUE(offers_.empty());
}

TEST_F(BrowserFilesTest, AnEmptyFileIsOfferedEmpty) {
  ASSERT_TRUE(WriteFile("empty.txt", FileMode::kCreate, ""));
  // With length 0 the read is skipped and counts as done, so the offer is still made.
  ASSERT_EQ(offers_.size(), 1u);
  EXPECT_EQ(offers_[0].second, "");
}

}  // namespace
