/*
 * Puts a test's inputs on disk and reads back what a program wrote. Scripts and images go through
 * one binary writer, and the image writers return the path as a string ready for an argument list.
 */
#include "tests/harness/e2e_files.h"

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;

// Process 4242 with the name "wine-run" gets /tmp/e4242wine-run. Two directories alive in one
// process need different names, because the constructor empties whatever is there.
TempDir::TempDir(const std::string& name)
    : path_(fs::path("/tmp") / ("e" + std::to_string(getpid()) + name)) {
  fs::remove_all(path_);
  fs::create_directories(path_);
}

TempDir::~TempDir() {
  // With an error code the removal reports failure without throwing a filesystem error, which
  // would end the process if it left a destructor.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened reads as an empty string, just like an empty file.
std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteScript(const fs::path& path, const std::string& body) {
  WriteBytes(path, "#!/bin/sh\n" + body);
  fs::permissions(path, fs::perms::owner_all);
}

std::vector<std::string> NumberedLines(int count, const std::string& prefix) {
  std::vector<std::string> lines;
  for (int i = 1; i <= count; ++i) lines.push_back(prefix + std::to_string(i));
  return lines;
}

std::string WriteImage(const fs::path& path, const std::vector<uint8_t>& bytes) {
  WriteBytes(path, std::string(bytes.begin(), bytes.end()));
  return path.string();
}

std::string WriteImage(const fs::path& path, const ImageSpec& layout_plan) {
  return WriteImage(path, MakeImage(layout_plan));
}

std::string LongImage(const fs::path& dir) {
  ImageSpec layout_plan = SpecWithLines(NumberedLines(kMaxLines, "w"));
  layout_plan.blocks = 2;
  layout_plan.Title = "Long";
  return WriteImage(dir / "long.img", layout_plan);
}

std::string PathFirst(const fs::path& dir) { return "PATH=" + dir.string() + ":/usr/bin:/bin"; }
