// The files an end-to-end test hands a program: a scratch directory of its own, images,
// scripts and whatever else the program is to find or write.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/fixtures/fixture_image.h"

/// A fresh directory for one test, removed with its contents afterwards. Its path is short,
/// because file names are typed into a 37-column field.
class TempDir {
 public:
  explicit TempDir(const std::string& name);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  operator const std::filesystem::path&() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  std::string string() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

void WriteBytes(const std::filesystem::path& path, const std::string& bytes);
std::string Slurp(const std::filesystem::path& path);
/// A shell script that its owner may run.
void WriteScript(const std::filesystem::path& path, const std::string& body);

/// "<prefix><n>" for n = 1..count.
std::vector<std::string> NumberedLines(int count, const std::string& prefix);

/// Writes the image of the layout plan to path; returns the path.
std::string WriteImage(const std::filesystem::path& path, const ImageSpec& layout_plan);
std::string WriteImage(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

/// The most lines an image holds ("w1", "w2", ...) in two blocks, titled "Long"; no line
/// holds a "Z". Written as long.img in dir.
std::string LongImage(const std::filesystem::path& dir);

/// "PATH=<dir>:/usr/bin:/bin": the programs of dir first, then the system's.
std::string PathFirst(const std::filesystem::path& dir);
