// Keys typed at an xterm reach the program as the keyboard BIOS codes: key_echo appends each
// key's "ascii scan" to a file.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "tests/harness/e2e_session.h"
#include "tests/harness/program_path.h"

namespace {

constexpr int kKeyTimeoutMs = 2000;  // short: a key that never arrives costs this much
constexpr int kAnyScan = -1;         // plain keys: only the character is checked

struct KeyCase {
  const char* key;  // a name of the xterm key table
  int ascii;
  int scan;
};

// clang-format off
constexpr KeyCase kKeys[] = {
    {"F1", 0, 0x3B},
    {"F2", 0, 0x3C},
    {"F3", 0, 0x3D},
    {"F4", 0, 0x3E},
    {"F5", 0, 0x3F},
    {"F6", 0, 0x40},
    {"F7", 0, 0x41},
    {"F8", 0, 0x42},
    {"F9", 0, 0x43},
    {"F10", 0, 0x44},
    {"Shift-F1", 0, 0x54},
    {"Shift-F2", 0, 0x55},
    {"Shift-F3", 0, 0x56},
    {"Shift-F4", 0, 0x57},
    {"Shift-F5", 0, 0x58},
    {"Shift-F6", 0, 0x59},
    {"Shift-F7", 0, 0x5A},
    {"Shift-F8", 0, 0x5B},
    {"Shift-F9", 0, 0x5C},
    {"Shift-F10", 0, 0x5D},
    {"Ctrl-F1", 0, 0x5E},
    {"Ctrl-F2", 0, 0x5F},
    {"Ctrl-F3", 0, 0x60},
    {"Ctrl-F4", 0, 0x61},
    {"Ctrl-F5", 0, 0x62},
    {"Ctrl-F6", 0, 0x63},
    {"Ctrl-F7", 0, 0x64},
    {"Ctrl-F8", 0, 0x65},
    {"Ctrl-F9", 0, 0x66},
    {"Ctrl-F10", 0, 0x67},
    {"Alt-F1", 0, 0x68},
    {"Alt-F2", 0, 0x69},
    {"Alt-F3", 0, 0x6A},
    {"Alt-F4", 0, 0x6B},
    {"Alt-F5", 0, 0x6C},
    {"Alt-F6", 0, 0x6D},
    {"Alt-F7", 0, 0x6E},
    {"Alt-F8", 0, 0x6F},
    {"Alt-F9", 0, 0x70},
    {"Alt-F10", 0, 0x71},
    {"Home", 0, 0x47},
    {"Up", 0, 0x48},
    {"PgUp", 0, 0x49},
    {"Left", 0, 0x4B},
    {"Right", 0, 0x4D},
    {"End", 0, 0x4F},
    {"Down", 0, 0x50},
    {"PgDn", 0, 0x51},
    {"Ins", 0, 0x52},
    {"Del", 0, 0x53},
    {"Shift-Tab", 0, 0x0F},
    {"Ctrl-Left", 0, 0x73},
    {"Ctrl-Right", 0, 0x74},
    {"Ctrl-End", 0, 0x75},
    {"Ctrl-PgDn", 0, 0x76},
    {"Ctrl-Home", 0, 0x77},
    {"Ctrl-PgUp", 0, 0x84},
    {"Alt-c", 0, 0x2E},
    {"Alt-x", 0, 0x2D},
    {"Esc", 27, kAnyScan},
    {"Enter", 13, kAnyScan},
    {"Backspace", 8, kAnyScan},
    {"Ctrl-H", 8, kAnyScan},
    {"Tab", 9, kAnyScan},
    {"Ctrl-S", 19, kAnyScan},
    {"Ctrl-C", 3, kAnyScan},
    {"a", 'a', kAnyScan},
    {"Z", 'Z', kAnyScan},
    {"7", '7', kAnyScan},
};
// clang-format on

// Byte strings no key of the terminal sends.
constexpr const char* kUnknownSequences[] = {"\x1b[99~", "\x1b[1;7Q"};

std::vector<std::string> LinesOf(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string Expected(int ascii, int scan) {
  return std::to_string(ascii) + " " + std::to_string(scan);
}

// The character part of a key's line.
std::string AsciiOf(const std::string& line) { return line.substr(0, line.find(' ')); }

// key_echo on a pseudo-terminal, with the file it writes.
class KeyEcho {
 public:
  KeyEcho() {
    char name[] = "/tmp/key_echo_XXXXXX";
    int fd = mkstemp(name);
    if (fd >= 0) close(fd);
    path_ = name;
  }
  ~KeyEcho() { unlink(path_.c_str()); }
  KeyEcho(const KeyEcho&) = delete;
  KeyEcho& operator=(const KeyEcho&) = delete;

  void Start(std::vector<std::string> env = {}) {
    ASSERT_NO_FATAL_FAILURE(
        session_.Start({TestProgramPath("key_echo"), path_}, "key echo ready", {.env = env}));
  }
  /// Started by a shell that stays the terminal's session leader and ignores SIGHUP: the
  /// program is not told by a signal when the terminal hangs up.
  void StartBehindShell() {
    ASSERT_NO_FATAL_FAILURE(session_.Start(
        {"/bin/sh", "-c", "trap '' HUP; \"$0\" \"$1\"", TestProgramPath("key_echo"), path_},
        "key echo ready"));
  }
  PtyTerminal& term() { return session_.term; }
  std::vector<std::string> Lines() const { return LinesOf(path_); }
  /// Waits up to timeout_ms for the line of the next key.
  bool WaitForLines(size_t count, int timeout_ms) {
    return term().WaitUntil([&] { return Lines().size() >= count; }, timeout_ms);
  }
  /// Types the key and returns the line it produced ("" when none came).
  std::string Type(const char* key) {
    size_t before = Lines().size();
    if (!term().SendKey(key)) return "unknown key name";
    if (!WaitForLines(before + 1, kKeyTimeoutMs)) return "";
    std::vector<std::string> lines = Lines();
    return lines.size() == before + 1 ? lines.back() : "several lines";
  }
  void End() {
    EXPECT_EQ(AsciiOf(Type("Ctrl-X")), "24");
    ASSERT_TRUE(term().WaitForExit(kE2eTimeoutMs));
    EXPECT_EQ(term().exit_status(), (ChildExit{.ended = true, .code = 0}));
  }

 private:
  std::string path_;
  E2eSession session_;
};

TEST(KeysTest, EveryKeyArrivesAsItsBiosCode) {
  KeyEcho echo;
  ASSERT_NO_FATAL_FAILURE(echo.Start());
  for (const KeyCase& k : kKeys) {
    std::string line = echo.Type(k.key);
    if (k.scan == kAnyScan) {
      EXPECT_EQ(AsciiOf(line), std::to_string(k.ascii)) << k.key;
    } else {
      EXPECT_EQ(line, Expected(k.ascii, k.scan)) << k.key;
    }
  }
  EXPECT_EQ(echo.term().exit_status(), ChildExit{}) << "Ctrl-C must not end the program";
  ASSERT_NO_FATAL_FAILURE(echo.End());
}

TEST(KeysTest, UnknownSequencesAreNotDeliveredAsKeys) {
  KeyEcho echo;
  ASSERT_NO_FATAL_FAILURE(echo.Start());
  for (const char* sequence : kUnknownSequences) {
    ASSERT_TRUE(echo.term().Send(sequence));
    echo.term().WaitQuiet(300, kE2eTimeoutMs);
    EXPECT_EQ(AsciiOf(echo.Type("q")), "113") << "after an unknown sequence";
  }
  ASSERT_NO_FATAL_FAILURE(echo.End());
}

TEST(KeysTest, OtherFormsOfHomeEndAndTheArrowsUnderXterm256color) {
  // tmux and the linux console send Home and End as ESC [1~ and ESC [4~, rxvt as ESC [7~ and
  // ESC [8~, which the xterm-256color entry does not name.
  struct SequenceCase {
    const char* bytes;
    const char* line;
  };
  const SequenceCase cases[] = {
      {"\x1b[1~", "0 71"}, {"\x1b[4~", "0 79"}, {"\x1b[7~", "0 71"}, {"\x1b[8~", "0 79"},
      {"\x1b[H", "0 71"},  {"\x1b[F", "0 79"},  {"\x1bOH", "0 71"},  {"\x1bOF", "0 79"},
      {"\x1b[A", "0 72"},  {"\x1bOB", "0 80"},  {"\x1b[2~", "0 82"}, {"\x1b[3~", "0 83"},
  };
  KeyEcho echo;
  ASSERT_NO_FATAL_FAILURE(echo.Start());  // TERM=xterm-256color, the harness's terminal
  for (const SequenceCase& c : cases) {
    const size_t before = echo.Lines().size();
    ASSERT_TRUE(echo.term().Send(c.bytes));
    ASSERT_TRUE(echo.WaitForLines(before + 1, kKeyTimeoutMs)) << c.bytes + 1;
    const std::vector<std::string> lines = echo.Lines();
    EXPECT_EQ(lines.size(), before + 1) << c.bytes + 1;
    EXPECT_EQ(lines.back(), c.line) << c.bytes + 1;
  }
  ASSERT_NO_FATAL_FAILURE(echo.End());
}

TEST(KeysTest, LoneEscArrivesAfterTheShortDelayOrThatOfEscdelay) {
  using Clock = PtyTerminal::Clock;
  {
    KeyEcho echo;
    ASSERT_NO_FATAL_FAILURE(echo.Start());
    Clock::time_point sent = Clock::now();
    EXPECT_EQ(AsciiOf(echo.Type("Esc")), "27");
    EXPECT_LT(Clock::now() - sent, std::chrono::milliseconds(500));
    ASSERT_NO_FATAL_FAILURE(echo.End());
  }
  {
    KeyEcho echo;
    ASSERT_NO_FATAL_FAILURE(echo.Start({"ESCDELAY=1500"}));
    ASSERT_TRUE(echo.term().SendKey("Esc"));
    EXPECT_FALSE(echo.WaitForLines(1, 700)) << "Esc came before the delay of ESCDELAY";
    EXPECT_TRUE(echo.WaitForLines(1, kE2eTimeoutMs));
    EXPECT_EQ(echo.Type("Alt-c"), Expected(0, 0x2E)) << "Esc c within a long delay";
    ASSERT_NO_FATAL_FAILURE(echo.End());
  }
}

// A pause outside full-screen mode (as after a child program) takes the key typed with the one
// before it in a single burst, which the key reader holds already; an escape sequence ends the
// pause whole, whether it was read already or comes later.
TEST(KeysTest, APauseOutsideTheScreenTakesTheKeyTypedWithThePreviousOne) {
  struct PauseCase {
    const char* burst;      // Ctrl-P and what comes with it
    const char* later;      // sent once the pause is on the screen, or nullptr
  };
  const PauseCase cases[] = {
      {"\x10" "a", nullptr},
      {"\x10\x1b[A", nullptr},
      {"\x10", "\x1b[B"},
  };
  for (const PauseCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.burst) + (c.later ? c.later : "")));
    KeyEcho echo;
    ASSERT_NO_FATAL_FAILURE(echo.Start());
    ASSERT_TRUE(echo.term().Send(c.burst));
    if (c.later != nullptr) {
      ASSERT_TRUE(echo.term().WaitForText("paused", kKeyTimeoutMs));
      EXPECT_EQ(echo.Lines().size(), 1u) << "the pause ended without a key";
      ASSERT_TRUE(echo.term().Send(c.later));
    }
    ASSERT_TRUE(echo.WaitForLines(2, kKeyTimeoutMs)) << "the pause still waits";
    EXPECT_EQ(echo.Lines(), (std::vector<std::string>{Expected(16, 0x19), "pause"}));
    EXPECT_EQ(echo.Type("q"), Expected('q', 0x10)) << "the key after the pause";
    ASSERT_NO_FATAL_FAILURE(echo.End());
  }
}

TEST(KeysTest, ATerminalThatHangsUpEndsTheProgramWithoutASignalFromIt) {
  KeyEcho echo;
  ASSERT_NO_FATAL_FAILURE(echo.StartBehindShell());
  EXPECT_EQ(echo.Type("q"), Expected('q', 0x10));
  echo.term().Close();
  ASSERT_TRUE(echo.term().WaitForExit(kE2eTimeoutMs)) << "the program still runs";
  EXPECT_EQ(echo.term().exit_status(), (ChildExit{.ended = true, .code = 128 + SIGHUP}));
}

}  // namespace
