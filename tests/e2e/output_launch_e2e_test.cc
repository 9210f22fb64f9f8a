// Printing, sending to a file and running programs from docview in a real pseudo-terminal.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/fixtures/fixture_image.h"
#include "tests/harness/e2e_files.h"
#include "tests/harness/e2e_session.h"

namespace {

namespace fs = std::filesystem;

std::string Image(const fs::path& dir, std::vector<std::string> lines) {
  ImageSpec layout_plan = SpecWithLines(std::move(lines));
  layout_plan.Title = "Output";
  return WriteImage(dir / "doc.img", layout_plan);
}

// The laser printer's stream for a whole manuscript of these lines on 66-line pages.
std::string LaserPage(const std::vector<std::string>& lines) {
  std::string s = std::string(72, ' ') + "1." + "\r\n";
  for (int i = 0; i < 5; ++i) s += "\r\n";
  for (const std::string& l : lines) s += l + "\r\n";
  // The last page is filled to 66 lines: 6 of header, the lines, then empty ones.
  for (int n = static_cast<int>(lines.size()) + 1; n <= 66 - 6; ++n) s += "\r\n";
  return s;
}

TEST(OutputE2E, PrintsToTheFileOrCommandOfLpt1) {
  const std::vector<std::string> lines = {"First line", "Second line", "Third line"};
  const TempDir dir("print");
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
    E2eSession s;
    ASSERT_NO_FATAL_FAILURE(
        s.Start({DOCVIEW_PATH, Image(dir, lines)}, "First line", {.env = {"LPT1=" + c.lpt1}}));
    ASSERT_NO_FATAL_FAILURE(s.Print());
    ASSERT_NO_FATAL_FAILURE(s.Quit());
    EXPECT_EQ(Slurp(c.out), LaserPage(lines));
  }
}

TEST(OutputE2E, APrinterCommandThatEndsEarlyDoesNotStopTheViewer) {
  const TempDir dir("early");
  std::vector<std::string> lines;
  for (int i = 0; i < 300; ++i) lines.push_back("A line to print " + std::to_string(i));
  E2eSession s;
  ASSERT_NO_FATAL_FAILURE(s.Start({DOCVIEW_PATH, Image(dir, lines)}, "A line to print 0",
                                  {.env = {"LPT1=|/bin/true"}}));
  ASSERT_NO_FATAL_FAILURE(s.Print());
  // The print fits the pipe, so whether a write finds the command gone depends on timing;
  // when one does, the print stops with the message.
  if (s.Has("Printer not ready")) {
    ASSERT_TRUE(s.term.Send(" "));
    ASSERT_NO_FATAL_FAILURE(
        s.WaitUntil([&] { return !s.Has("Printer not ready"); }, "the message taken away"));
  }
  EXPECT_TRUE(s.Has("A line to print 0"));
  ASSERT_NO_FATAL_FAILURE(s.Quit());
}

// The file is text for the reader: UTF-8 in a UTF-8 locale, the stored bytes otherwise, LF
// line ends; "~/" is the home directory.
TEST(OutputE2E, SendsTheManuscriptToAFile) {
  const TempDir dir("file");
  ImageSpec layout_plan = SpecWithLines({"caf\x82 \xC9\xCD\xBB", "-C-screen only", "gamma"});
  layout_plan.Title = "Output";
  layout_plan.Compressed = 0;  // bytes from 127 up are characters, not dictionary codes
  const std::string image = WriteImage(dir / "doc.img", layout_plan);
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
    E2eSession s;
    ASSERT_NO_FATAL_FAILURE(
        s.Start({DOCVIEW_PATH, image}, "gamma", {.env = {c.lang, "HOME=" + dir.string()}}));
    ASSERT_NO_FATAL_FAILURE(s.Answer("t", "<W>hole manuscript"));
    ASSERT_NO_FATAL_FAILURE(s.Answer("w", "Filename to send to:"));
    // The bar comes back once the last byte is sent.
    ASSERT_NO_FATAL_FAILURE(s.Answer("~/sent.txt\r", "<Q>uit"));
    ASSERT_NO_FATAL_FAILURE(s.Quit());
    EXPECT_EQ(Slurp(out), c.written);
  }
}

TEST(LaunchE2E, RunsAProgramLineThroughPath) {
  const TempDir dir("launch");
  const fs::path bin = dir / "bin", swap = dir / "swap", record = dir / "record.txt";
  fs::create_directories(bin);
  fs::create_directories(swap);
  // A lower-case file that the upper-cased program name finds through PATH.
  WriteScript(bin / "recorder", "{ echo \"args:$*\"; echo \"marker:$E2E_MARKER\"; ls \"" +
                                    swap.string() + "\"; } > \"" + record.string() + "\"\n");
  E2eSession s;
  ASSERT_NO_FATAL_FAILURE(s.Start(
      {DOCVIEW_PATH, Image(dir, {"Before the program", "[X:recorder one  two]Run the recorder",
                                 "After the program"})},
      "Run the recorder",
      {.env = {PathFirst(bin), "E2E_MARKER=present", "TMPDIR=" + swap.string(),
               "XDG_RUNTIME_DIR"}}));
  ASSERT_NO_FATAL_FAILURE(s.Answer("x", "Press any key to return to text viewer"));
  ASSERT_NO_FATAL_FAILURE(s.Answer(" ", "Run the recorder"));
  EXPECT_EQ(s.Row(2), "Before the program");
  EXPECT_EQ(s.Row(3), "Run the recorder");
  EXPECT_FALSE(s.screen().cursor_visible());
  const std::string recorded = Slurp(record);
  EXPECT_NE(recorded.find("args:one two\n"), std::string::npos) << recorded;
  EXPECT_NE(recorded.find("marker:present\n"), std::string::npos) << recorded;
  EXPECT_NE(recorded.find("btswap1.$$$"), std::string::npos) << "swapped out: " << recorded;
  EXPECT_TRUE(fs::is_empty(swap)) << "the swap file is gone afterwards";
  ASSERT_NO_FATAL_FAILURE(s.Quit());
}

TEST(LaunchE2E, AMissingProgramIsReported) {
  const TempDir dir("missing");
  E2eSession s;
  ASSERT_NO_FATAL_FAILURE(s.Start({DOCVIEW_PATH, Image(dir, {"[X:nosuchprogram]Missing one"})},
                                  "Missing one", {.env = {"PATH=/usr/bin:/bin"}}));
  ASSERT_NO_FATAL_FAILURE(s.Answer("x", "NOSUCHPROGRAM not found.  Press any key."));
  ASSERT_NO_FATAL_FAILURE(s.Answer(" ", "Missing one"));
  ASSERT_NO_FATAL_FAILURE(s.Quit());
}

}  // namespace
