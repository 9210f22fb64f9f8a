// The terminal misbehaving around the viewer's screen: resized in the key loop and during
// dialogues, help files that are not text, key sequences it does not know.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "tests/harness/e2e_files.h"
#include "tests/harness/e2e_session.h"
#include "tests/harness/xterm_keys.h"

namespace {

namespace fs = std::filesystem;

constexpr char kNotice[] = "Please enlarge the window";

std::string ThreeHundredLines(const fs::path& dir) {
  return WriteImage(dir / "doc.img", SpecWithLines(NumberedLines(300, "w")));
}

// The first page at the terminal's size: the bars on the first and the last row, the
// manuscript from its first line in between.
void ExpectPageAt(const E2eSession& s, int rows, int first = 1) {
  ASSERT_EQ(s.screen().rows(), rows);
  const int last = first + rows - 3;
  EXPECT_NE(s.Row(1).find("<I>nfo"), std::string::npos) << s.screen().Text();
  EXPECT_EQ(s.Row(2), "w" + std::to_string(first));
  EXPECT_EQ(s.Row(rows - 1), "w" + std::to_string(last));
  const std::string number = std::to_string(last);
  EXPECT_NE(s.Row(rows).find("L:" + std::string(5 - number.size(), ' ') + number),
            std::string::npos)
      << s.Row(rows);
  EXPECT_FALSE(s.Has(kNotice));
  EXPECT_TRUE(s.screen().alt_screen());
}

// Every size here differs from the last, so the viewer draws again: its output is awaited
// before the quiet counts.
void ResizeTo(E2eSession& s, int rows, int cols) {
  const uint64_t before = s.term.bytes_received();
  s.term.Resize(rows, cols);
  ASSERT_NO_FATAL_FAILURE(
      s.WaitUntil([&] { return s.term.bytes_received() > before; }, "redraw after the resize"));
  ASSERT_TRUE(s.term.WaitQuiet(80, kE2eTimeoutMs));
}

TEST(ResizeFaults, TheKeyLoopFollowsEverySize) {
  const TempDir dir("size");
  E2eSession s;
  ASSERT_NO_FATAL_FAILURE(s.Start({DOCVIEW_PATH, ThreeHundredLines(dir)}, "w23"));
  struct Size {
    int rows, cols;
  };
  for (const Size size :
       {Size{24, 80}, Size{255, 80}, Size{25, 40}, Size{25, 80}, Size{255, 80}, Size{24, 80}}) {
    SCOPED_TRACE(std::to_string(size.rows) + " x " + std::to_string(size.cols));
    ASSERT_NO_FATAL_FAILURE(ResizeTo(s, size.rows, size.cols));
    if (size.cols < 80) {
      EXPECT_TRUE(s.Has(kNotice)) << s.screen().Text();
      EXPECT_FALSE(s.Has("w1"));
    } else {
      ASSERT_NO_FATAL_FAILURE(ExpectPageAt(s, size.rows));
    }
  }
  ASSERT_NO_FATAL_FAILURE(s.Key("Down"));
  ASSERT_NO_FATAL_FAILURE(ExpectPageAt(s, 24, 2));
  ASSERT_NO_FATAL_FAILURE(s.Quit());
}

struct Dialogue {
  const char* name;
  const char* open;   // the keys that open it, from the first page
  const char* shown;  // text it shows
  const char* close;  // the keys that end it
  int first_line;     // the first line of the page afterwards
};

TEST(ResizeFaults, DialoguesSurviveEverySize) {
  const TempDir dir("dlg");
  WriteBytes(dir / "HELP.DOC", "Keys: what they do\r\n");
  ImageSpec layout_plan = SpecWithLines(NumberedLines(300, "w"));
  layout_plan.sections = {{"Alpha", 1}, {"Beta", 101}, {"Gamma", 201}};
  const std::string image = WriteImage(dir / "doc.img", layout_plan);
  const Dialogue dialogues[] = {
      // Found on the middle row of the page: w77 on row 12 below w67.
      {"a prompt", "f", "Text to find:", "w77\r\r", 67},
      // Down in the cursor key form the viewer chose, then Enter: the second section.
      {"the section menu", "m", "Select with arrow keys", "\x1bOB\r", 101},
      {"the help screen", "\x1bOP", "Keys: what they do", " ", 1},
  };
  for (const Dialogue& d : dialogues) {
    SCOPED_TRACE(d.name);
    E2eSession s;
    // A manuscript with sections starts in the menu; Enter takes its first section.
    ASSERT_NO_FATAL_FAILURE(
        s.Start({DOCVIEW_PATH, image}, "Select with arrow keys", {.env = {PathFirst(dir)}}));
    ASSERT_NO_FATAL_FAILURE(s.Answer("\r", "w23"));
    ASSERT_NO_FATAL_FAILURE(s.Answer(d.open, d.shown));
    ASSERT_NO_FATAL_FAILURE(ResizeTo(s, 25, 40));
    EXPECT_TRUE(s.Has(kNotice)) << s.screen().Text();
    ASSERT_NO_FATAL_FAILURE(ResizeTo(s, 255, 80));
    EXPECT_TRUE(s.Has(d.shown)) << s.screen().Text();
    ASSERT_NO_FATAL_FAILURE(ResizeTo(s, 24, 80));
    ASSERT_NO_FATAL_FAILURE(s.Answer(d.close, "L:"));
    ASSERT_TRUE(s.term.WaitQuiet(80, kE2eTimeoutMs));
    ASSERT_NO_FATAL_FAILURE(ExpectPageAt(s, 24, d.first_line));
    ASSERT_NO_FATAL_FAILURE(ResizeTo(s, 25, 80));
    ASSERT_NO_FATAL_FAILURE(ExpectPageAt(s, 25, d.first_line));
    ASSERT_NO_FATAL_FAILURE(s.Quit());
  }
}

// F1 with a help file that is not text: every row stays inside the frame, so no byte of the
// file moved the terminal's cursor or changed its modes.
TEST(HelpFaults, AHelpFileThatIsNotTextStaysInItsFrame) {
  const TempDir dir("help");
  std::string long_lines;
  for (int i = 0; i < 30; ++i) {
    long_lines += std::string(10000, static_cast<char>('a' + i % 26)) + "\r\n";
  }
  // First the bytes a terminal would act on, on rows that are shown: NUL, BEL, BS, TAB, LF,
  // CR, ESC with what would make sequences of it, DEL and the 8-bit CSI; then random bytes.
  const char kActive[] =
      "\0\a\b\t\n\r\x1b[2J\x1b"
      "c\x1b[?1049l\x7f\x9b"
      "2J";
  std::string binary(kActive, sizeof kActive - 1);
  std::mt19937 random(7);
  for (int i = 0; i < 8192; ++i) binary.push_back(static_cast<char>(random() & 0xFF));
  struct Case {
    const char* what;
    std::string help;
  };
  const Case cases[] = {{"lines of 10000 characters", long_lines}, {"binary bytes", binary}};
  const std::string image = ThreeHundredLines(dir);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(dir / "HELP.DOC", c.help);
    E2eSession s;
    ASSERT_NO_FATAL_FAILURE(s.Start({DOCVIEW_PATH, image}, "w23", {.env = {PathFirst(dir)}}));
    ASSERT_NO_FATAL_FAILURE(s.Key("F1"));
    ASSERT_NO_FATAL_FAILURE(s.WaitForScreen("Press any key"));
    EXPECT_TRUE(s.screen().alt_screen());
    EXPECT_NE(s.Row(1).find("Help"), std::string::npos) << s.Row(1);
    const char32_t side = s.screen().CellAt(2, 1).glyph;
    EXPECT_NE(side, U' ');
    for (int row = 2; row <= 24; ++row) {
      EXPECT_EQ(s.screen().CellAt(row, 1).glyph, side) << "row " << row;
      EXPECT_EQ(s.screen().CellAt(row, 80).glyph, side) << "row " << row;
    }
    ASSERT_NO_FATAL_FAILURE(s.Answer(" ", "w23"));
    ASSERT_NO_FATAL_FAILURE(ExpectPageAt(s, 25));
    ASSERT_NO_FATAL_FAILURE(s.Quit());
  }
}

// A 20 GB help file without a line end (sparse: it stores nothing) is read only as far as
// the window shows: the window is up at once, and a key takes it down.
TEST(HelpFaults, AHelpFileWithoutLineEndsIsShownAtOnce) {
  const TempDir dir("endless");
  { std::ofstream(dir / "HELP.DOC").put('x'); }
  fs::resize_file(dir / "HELP.DOC", uintmax_t{20} << 30);
  E2eSession s;
  ASSERT_NO_FATAL_FAILURE(
      s.Start({DOCVIEW_PATH, ThreeHundredLines(dir)}, "w23", {.env = {PathFirst(dir)}}));
  const auto start = std::chrono::steady_clock::now();
  ASSERT_NO_FATAL_FAILURE(s.Key("F1"));
  ASSERT_NO_FATAL_FAILURE(s.WaitForScreen("Press any key"));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  ASSERT_NO_FATAL_FAILURE(s.Answer("\x1b", "w23"));
  ASSERT_NO_FATAL_FAILURE(s.Quit());
}

// A terminal without an alternate screen keeps the viewer's last screen: on the way out the
// bottom row, the bar, is cleared and the cursor left at its start for the shell's prompt.
TEST(ScreenFaults, WithoutAnAlternateScreenTheBottomRowIsLeftBlank) {
  const TempDir dir("vt100");
  const std::string image = ThreeHundredLines(dir);
  E2eSession s;
  ASSERT_NO_FATAL_FAILURE(s.Start({DOCVIEW_PATH, image}, "w23", {.term = "vt100", .env = {}}));
  ASSERT_NO_FATAL_FAILURE(s.Quit("q"));
  const int last = s.screen().rows();
  EXPECT_EQ(s.Row(last), "") << s.screen().Text();
  EXPECT_EQ(s.Row(last - 1), "w23") << "the page stays";
  EXPECT_EQ(s.screen().cursor_row(), last);
  EXPECT_EQ(s.screen().cursor_col(), 1);
}

// A sequence the key table does not hold is no key: the screen stays as it is, and the key
// right behind it in the same write is read as usual.
TEST(KeyFaults, UnknownSequencesAreNoKeys) {
  const TempDir dir("keys");
  E2eSession s;
  ASSERT_NO_FATAL_FAILURE(s.Start({DOCVIEW_PATH, ThreeHundredLines(dir)}, "w23"));
  const char* unknown[] = {"\x1b[99~", "\x1b[1;9Z", "\x1b[1;2X", "\x1bO5z", "\x1b[9999;9999~"};
  int first = 1;
  for (const char* sequence : unknown) {
    SCOPED_TRACE(testing::PrintToString(std::string(sequence)));
    const std::string before = s.screen().Text();
    ASSERT_TRUE(s.term.Send(sequence));
    ASSERT_TRUE(s.term.WaitQuiet(150, kE2eTimeoutMs));
    EXPECT_EQ(s.screen().Text(), before);
    const std::string_view down = XtermKeyBytes("Down", s.screen().application_cursor_keys());
    ASSERT_TRUE(s.term.Send(std::string(sequence) + std::string(down)));  // Down right behind
    ASSERT_NO_FATAL_FAILURE(s.WaitForScreen("w" + std::to_string(first + 23)));
    ASSERT_NO_FATAL_FAILURE(ExpectPageAt(s, 25, ++first));
  }
  ASSERT_NO_FATAL_FAILURE(s.Quit());
}

}  // namespace
