// What the fault tests share: short per-process temporary paths, fixture images and scripts,
// and docview in a pseudo-terminal with the checks that the terminal was handed back.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "tests/fixtures/fixture_image.h"
#include "tests/harness/pty_terminal.h"

namespace faults {

namespace fs = std::filesystem;

// Every wait is bounded by this; a passing step takes a small part of it.
constexpr int kTimeoutMs = 4000;

// A fresh directory for one test, removed with its contents afterwards. Its path is short,
// because file names are typed into a 37-column field.
class TempDir {
 public:
  explicit TempDir(const std::string& name)
      : path_(fs::path("/tmp") / ("f" + std::to_string(getpid()) + name)) {
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  operator const fs::path&() const { return path_; }
  fs::path operator/(const std::string& name) const { return path_ / name; }
  std::string string() const { return path_.string(); }

 private:
  fs::path path_;
};

inline void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteScript(const fs::path& path, const std::string& body) {
  WriteBytes(path, "#!/bin/sh\n" + body);
  fs::permissions(path, fs::perms::owner_all);
}

// "<prefix><n>" for n = 1..count.
inline std::vector<std::string> NumberedLines(int count, const std::string& prefix) {
  std::vector<std::string> lines;
  for (int i = 1; i <= count; ++i) lines.push_back(prefix + std::to_string(i));
  return lines;
}

inline std::string WriteImage(const fs::path& path, const ImageSpec& layout_plan) {
  const std::vector<uint8_t> bytes = MakeImage(layout_plan);
  WriteBytes(path, std::string(bytes.begin(), bytes.end()));
  return path.string();
}

// The most lines an image holds, each short enough for both blocks; no line holds a "Z".
inline std::string LongImage(const fs::path& dir) {
  ImageSpec layout_plan = SpecWithLines(NumberedLines(kMaxLines, "w"));
  layout_plan.blocks = 2;
  layout_plan.Title = "Long";
  return WriteImage(dir / "long.img", layout_plan);
}

struct Session {
  PtyTerminal term;

  // Starts docview on the image and waits until `ready` is on the screen and it is quiet.
  void Start(const std::string& image, const std::string& ready, std::vector<std::string> env = {},
             const std::vector<std::string>& launcher = {}) {
    PtyOptions options;
    options.env = std::move(env);
    std::vector<std::string> argv = launcher;
    argv.push_back(DOCVIEW_PATH);
    argv.push_back(image);
    std::string error;
    ASSERT_TRUE(term.Start(argv, options, &error)) << error;
    ASSERT_TRUE(term.WaitForText(ready, kTimeoutMs)) << term.screen().Text();
    ASSERT_TRUE(term.WaitQuiet(60, kTimeoutMs));
  }
  std::string Row(int r) const { return term.screen().RowText(r); }
  bool Has(const std::string& text) const { return term.screen().Contains(text); }

  // Sends keys and waits for the text they should bring.
  void Answer(const std::string& keys, const std::string& then) {
    ASSERT_TRUE(term.Send(keys));
    ASSERT_TRUE(term.WaitForText(then, kTimeoutMs)) << keys << "\n" << term.screen().Text();
    ASSERT_TRUE(term.WaitQuiet(60, kTimeoutMs));
  }
  void Key(const std::string& name) {
    ASSERT_TRUE(term.SendKey(name)) << name;
    ASSERT_TRUE(term.WaitQuiet(60, kTimeoutMs));
  }

  // The normal screen, the cursor shown and the modes of the start.
  void ExpectRestored() const {
    EXPECT_FALSE(term.screen().alt_screen());
    EXPECT_TRUE(term.screen().cursor_visible());
    TermModes now;
    ASSERT_TRUE(term.ModesNow(&now));
    EXPECT_EQ(now, term.modes_at_start());
  }
  // q ends the viewer normally with the terminal handed back.
  void Quit() {
    ASSERT_TRUE(term.Send("q"));
    ASSERT_TRUE(term.WaitForExit(kTimeoutMs)) << term.screen().Text();
    EXPECT_EQ(term.exit_status(), (ChildExit{.ended = true, .code = 0}));
    ExpectRestored();
  }
};

}  // namespace faults
