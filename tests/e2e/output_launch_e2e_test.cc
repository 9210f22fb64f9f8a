// Printing, sending to a file and running programs from docview in a real pseudo-terminal.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/fixtures/fixture_image.h"
#include "tests/harness/pty_terminal.h"

namespace {

namespace fs = std::filesystem;
constexpr int kTimeoutMs = 10000;

fs::path TempDir(const std::string& name) {
  const fs::path dir =
      fs::temp_directory_path() / (std::to_string(getpid()) + "_output_launch_e2e_" + name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteScript(const fs::path& path, const std::string& body) {
  std::ofstream(path) << "#!/bin/sh\n" << body;
  fs::permissions(path, fs::perms::owner_all);
}

std::string Image(const fs::path& dir, std::vector<std::string> lines) {
  ImageSpec layout_plan = SpecWithLines(std::move(lines));
  layout_plan.Title = "Output";
  const std::vector<uint8_t> bytes = MakeImage(layout_plan);
  const fs::path path = dir / "doc.img";
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  return path.string();
}

struct Session {
  PtyTerminal term;
  void Start(const std::string& image, std::vector<std::string> env, const std::string& ready) {
    PtyOptions options;
    options.env = std::move(env);
    std::string error;
    ASSERT_TRUE(term.Start({DOCVIEW_PATH, image}, options, &error)) << error;
    ASSERT_TRUE(term.WaitForText(ready, kTimeoutMs)) << term.screen().Text();
    ASSERT_TRUE(term.WaitQuiet(60, kTimeoutMs));
  }
  // Sends keys and waits for the text they should bring.
  void Answer(const std::string& keys, const std::string& then) {
    ASSERT_TRUE(term.Send(keys));
    ASSERT_TRUE(term.WaitForText(then, kTimeoutMs)) << keys << "\n" << term.screen().Text();
    ASSERT_TRUE(term.WaitQuiet(40, kTimeoutMs));
  }
  void Quit() {
    ASSERT_TRUE(term.Send("q"));
    ASSERT_TRUE(term.WaitForExit(kTimeoutMs));
    EXPECT_EQ(term.exit_status().code, 0);
  }
};

// The laser printer's stream for a whole manuscript of these lines on 66-line pages.
std::string LaserPage(const std::vector<std::string>& lines) {
  std::string s = std::string(72, ' ') + "1." + "\r\n";
  for (int i = 0; i < 5; ++i) s += "\r\n";
  for (const std::string& l : lines) s += l + "\r\n";
  // The last page is filled to 66 lines: 6 of header, the lines, then empty ones.
  for (int n = static_cast<int>(lines.size()) + 1; n <= 66 - 6; ++n) s += "\r\n";
  return s;
}

void Print(Session& s) {
  s.Answer("p", "<H>ewlett Packard laser compatible");
  s.Answer("h", "<W>hole manuscript");
  s.Answer("w", "Printing page length:");
  s.Answer("\r", "Pause after each page");
  s.Answer("n", "Use alternative line drawing characters");
  ASSERT_TRUE(s.term.Send("n"));
  ASSERT_TRUE(s.term.WaitForText("<Q>uit", kTimeoutMs));
  ASSERT_TRUE(s.term.WaitQuiet(100, kTimeoutMs));
}

TEST(OutputE2E, PrintsToTheFileOrCommandOfLpt1) {
  const std::vector<std::string> lines = {"First line", "Second line", "Third line"};
  const fs::path dir = TempDir("print");
  WriteScript(dir / "spool", "cat > \"$1\"\n");
  struct Case {
    const char* what;
    std::string lpt1;
    fs::path out;
  };
  const Case cases[] = {
      {"a file", (dir / "printer.out").string(), dir / "printer.out"},
      {"a spooler command", "|" + (dir / "spool").string() + " " + (dir / "spooled.out").string(),
       dir / "spooled.out"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Session s;
    s.Start(Image(dir, lines), {"LPT1=" + c.lpt1}, "First line");
    Print(s);
    s.Quit();
    EXPECT_EQ(Slurp(c.out), LaserPage(lines));
  }
}

TEST(OutputE2E, APrinterCommandThatEndsEarlyDoesNotStopTheViewer) {
  const fs::path dir = TempDir("early");
  std::vector<std::string> lines;
  for (int i = 0; i < 300; ++i) lines.push_back("A line to print " + std::to_string(i));
  Session s;
  s.Start(Image(dir, lines), {"LPT1=|/bin/true"}, "A line to print 0");
  Print(s);
  // The print fits the pipe, so whether a write finds the command gone depends on timing;
  // when one does, the print stops with the message.
  if (s.term.screen().Contains("Printer not ready")) {
    ASSERT_TRUE(s.term.Send(" "));
    ASSERT_TRUE(s.term.WaitUntil([&] { return !s.term.screen().Contains("Printer not ready"); },
                                 kTimeoutMs));
  }
  EXPECT_TRUE(s.term.screen().Contains("A line to print 0"));
  s.Quit();
}

// The file is text for the reader: UTF-8 in a UTF-8 locale, the stored bytes otherwise, LF
// line ends; "~/" is the home directory.
TEST(OutputE2E, SendsTheManuscriptToAFile) {
  const fs::path dir = TempDir("file");
  ImageSpec layout_plan = SpecWithLines({"caf\x82 \xC9\xCD\xBB", "-C-screen only", "gamma"});
  layout_plan.Title = "Output";
  layout_plan.Compressed = 0;  // bytes from 127 up are characters, not dictionary codes
  const std::vector<uint8_t> bytes = MakeImage(layout_plan);
  const fs::path image = dir / "doc.img";
  std::ofstream(image, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  struct Case {
    const char* lang;
    std::string written;
  };
  const Case cases[] = {
      {"LANG=C.UTF-8", "\n\ncaf\u00e9 \u2554\u2550\u2557\ngamma\n"},
      {"LANG=C", "\n\ncaf\x82 \xC9\xCD\xBB\ngamma\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    const fs::path out = dir / "sent.txt";
    fs::remove(out);
    Session s;
    s.Start(image.string(), {c.lang, "HOME=" + dir.string()}, "gamma");
    s.Answer("t", "<W>hole manuscript");
    s.Answer("w", "Filename to send to:");
    ASSERT_TRUE(s.term.Send("~/sent.txt\r"));
    ASSERT_TRUE(s.term.WaitForText("<Q>uit", kTimeoutMs));
    ASSERT_TRUE(s.term.WaitQuiet(100, kTimeoutMs));
    s.Quit();
    EXPECT_EQ(Slurp(out), c.written);
  }
}

TEST(LaunchE2E, RunsAProgramLineThroughPath) {
  const fs::path dir = TempDir("launch");
  const fs::path bin = dir / "bin", swap = dir / "swap", record = dir / "record.txt";
  fs::create_directories(bin);
  fs::create_directories(swap);
  // A lower-case file that the upper-cased program name finds through PATH.
  WriteScript(bin / "recorder", "{ echo \"args:$*\"; echo \"marker:$E2E_MARKER\"; ls \"" +
                                    swap.string() + "\"; } > \"" + record.string() + "\"\n");
  Session s;
  s.Start(Image(dir, {"Before the program", "[X:recorder one  two]Run the recorder",
                      "After the program"}),
          {"PATH=" + bin.string() + ":/usr/bin:/bin", "E2E_MARKER=present",
           "TMPDIR=" + swap.string(), "XDG_RUNTIME_DIR"},
          "Run the recorder");
  s.Answer("x", "Press any key to return to text viewer");
  s.Answer(" ", "Run the recorder");
  EXPECT_EQ(s.term.screen().RowText(2), "Before the program");
  EXPECT_EQ(s.term.screen().RowText(3), "Run the recorder");
  EXPECT_FALSE(s.term.screen().cursor_visible());
  const std::string recorded = Slurp(record);
  EXPECT_NE(recorded.find("args:one two\n"), std::string::npos) << recorded;
  EXPECT_NE(recorded.find("marker:present\n"), std::string::npos) << recorded;
  EXPECT_NE(recorded.find("btswap1.$$$"), std::string::npos) << "swapped out: " << recorded;
  EXPECT_TRUE(fs::is_empty(swap)) << "the swap file is gone afterwards";
  s.Quit();
}

TEST(LaunchE2E, AMissingProgramIsReported) {
  const fs::path dir = TempDir("missing");
  Session s;
  s.Start(Image(dir, {"[X:nosuchprogram]Missing one"}), {"PATH=/usr/bin:/bin"}, "Missing one");
  s.Answer("x", "NOSUCHPROGRAM not found.  Press any key.");
  s.Answer(" ", "Missing one");
  s.Quit();
}

}  // namespace
