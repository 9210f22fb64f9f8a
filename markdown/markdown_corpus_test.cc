// Every Markdown file the installed Debian packages keep under /usr/share/doc: each one builds
// into a program, or fails only because it cannot fit an image however it is laid out, and
// says so.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "document/image_check.h"
#include "markdown/markdown_converter.h"
#include "publish/image_builder.h"
#include "publish/program_maker.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> MarkdownFiles() {
  std::vector<fs::path> files;
  std::error_code ec;
  for (fs::recursive_directory_iterator it("/usr/share/doc", ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (it->is_regular_file(ec) &&
        (IsMarkdownPath(name) || name.ends_with(".md.gz") || name.ends_with(".markdown.gz")))
      files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

bool Read(const fs::path& path, std::string* text) {
  if (path.extension() != ".gz") {
    std::ifstream in(path, std::ios::binary);
    text->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return static_cast<bool>(in) || in.eof();
  }
  const std::string command = "gzip -dc '" + path.string() + "' 2>/dev/null";
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return false;
  char buf[1 << 16];
  text->clear();
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) text->append(buf, n);
  return pclose(pipe) == 0;
}

// The errors that say a document is too large for an image (too many lines, text blocks full)
// and that it is to be split.
bool IsLimit(const SourceError& e) {
  return (e.message.find("at most") != std::string::npos ||
          e.message.find("does not fit") != std::string::npos) &&
         e.message.find("split it") != std::string::npos;
}

std::vector<uint8_t> Viewer() {
  std::ifstream in(DOCVIEW_PATH, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The files are shared out among a few shards, which the test runner runs side by side.
constexpr int kShards = 4;
class MarkdownCorpus : public testing::TestWithParam<int> {};

TEST_P(MarkdownCorpus, EveryInstalledMarkdownFileThatFitsBuilds) {
  std::vector<fs::path> files;
  const std::vector<fs::path> all = MarkdownFiles();
  for (size_t i = GetParam(); i < all.size(); i += kShards) files.push_back(all[i]);
  if (files.empty()) GTEST_SKIP() << "no Markdown files under /usr/share/doc";
  const std::vector<uint8_t> viewer = Viewer();
  ASSERT_FALSE(viewer.empty()) << DOCVIEW_PATH;
  int built = 0, too_large = 0;
  for (const fs::path& path : files) {
    std::string text;
    if (!Read(path, &text)) continue;  // a broken link or a file that will not unpack
    MarkdownManuscript m;
    std::vector<SourceError> errors;
    BuildResult result;
    MarkdownOptions options;
    options.name = path.string();
    if (MarkdownToManuscript(text, &m, &errors, options) &&
        BuildImage(m.source, &result, &errors)) {
      const ImageReport report = CheckImage(result.image);
      EXPECT_TRUE(report.faults.empty()) << path << ": " << report.faults.front();
      std::vector<uint8_t> program;
      std::string error;
      EXPECT_TRUE(MakeProgram(viewer, result.image, {}, &program, &error)) << path << ": " << error;
      ++built;
      continue;
    }
    ToMarkdownLines(m, &errors);
    EXPECT_FALSE(errors.empty()) << path;
    for (const SourceError& e : errors) {
      EXPECT_TRUE(IsLimit(e)) << path << ":" << e.line << ": " << e.message;
    }
    std::printf("%s: too large for an image: %s\n", path.c_str(),
                errors.empty() ? "" : errors.front().message.c_str());
    ++too_large;
  }
  // Among a dozen READMEs and manuals most fit; none building means a fault of the converter.
  if (files.size() >= 12) {
    EXPECT_GT(built, 0);
  }
  std::printf("%d Markdown files built into programs, %d too large for an image\n", built,
              too_large);
}

INSTANTIATE_TEST_SUITE_P(Shards, MarkdownCorpus, testing::Range(0, kShards));

}  // namespace
