// The Windows programs of a cross build under Wine in a real pseudo-terminal: Wine's console
// draws the viewer's screen buffer with escape sequences and turns the keys typed back into
// console key events, so the session drives catview.exe and docview.exe as it drives the
// POSIX programs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/fixtures/fixture_image.h"
#include "tests/harness/e2e_files.h"
#include "tests/harness/e2e_session.h"

namespace {

namespace fs = std::filesystem;

const std::string kWindowsDir = WINDOWS_BUILD_DIR;

// Wine quiet, in the prefix of the cross build (which the test run keeps a server for). The
// commands run outside the pseudo-terminal get no stream of the test's: a Wine server they
// might start would hold it open after the test.
PtyOptions WineOptions(std::vector<std::string> env = {}) {
  PtyOptions options;
  options.env = {"WINEPREFIX=" + kWindowsDir + "/wine-prefix", "WINEDEBUG=-all"};
  for (std::string& e : env) options.env.push_back(std::move(e));
  return options;
}

std::vector<std::string> Wine(const std::string& program, std::vector<std::string> args = {}) {
  std::vector<std::string> argv = {WINE_PATH, kWindowsDir + "/" + program};
  for (std::string& a : args) argv.push_back(std::move(a));
  return argv;
}

std::string HundredLines(const fs::path& dir) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 100; ++i) lines.push_back("Line " + std::to_string(i) + " of the fixture");
  ImageSpec layout_plan = SpecWithLines(lines);
  layout_plan.Title = "E2E Fixture";
  return WriteImage(dir / "100.img", layout_plan);
}

// Q ends the viewer with exit status 0 and the user's buffer shown again (Wine draws it: the
// viewer's screen is gone), the cursor back.
void QuitWithQ(E2eSession& s) {
  ASSERT_TRUE(s.term.Send("q"));
  ASSERT_TRUE(s.term.WaitForExit(kE2eTimeoutMs)) << s.screen().Text();
  EXPECT_EQ(s.term.exit_status(), (ChildExit{.ended = true, .code = 0}));
  EXPECT_FALSE(s.Has("<Q>uit")) << s.screen().Text();
  EXPECT_TRUE(s.screen().cursor_visible());
}

// The 1-based column where text starts on a row (counting characters, not UTF-8 bytes).
int ColumnOf(const E2eSession& s, int row, std::string_view text) {
  const std::string line = s.Row(row);
  const size_t at = line.find(text);
  if (at == std::string::npos) return 0;
  int col = 1;
  for (size_t i = 0; i < at; ++i) col += (static_cast<unsigned char>(line[i]) & 0xC0) != 0x80;
  return col;
}

TEST(WineE2E, CatviewShowsTheSectionMenuInColourAndBoxGlyphs) {
  E2eSession s;
  ASSERT_NO_FATAL_FAILURE(s.Start(Wine("catview.exe"), "Introduction", WineOptions()));
  EXPECT_TRUE(s.Has("The article catalogue, 1986 to 1991"));
  EXPECT_TRUE(s.Has("\u2502"));  // the menu's frame: code page 437 box drawing
  EXPECT_TRUE(s.Has("\u2514\u2500\u2500 Select with arrow keys"));
  // The heading in yellow: attribute 0Eh, PC yellow shown as the terminal's bright yellow.
  int row = 1;
  while (row <= 25 && s.Row(row).find("Carriage Return") == std::string::npos) ++row;
  ASSERT_LE(row, 25);
  EXPECT_EQ(s.screen().CellAt(row, ColumnOf(s, row, "Carriage Return")).fg, 11);
  // Enter opens the first section at its first page; Esc comes back to the menu.
  ASSERT_NO_FATAL_FAILURE(s.Type("\r"));
  ASSERT_NO_FATAL_FAILURE(s.WaitForScreen("INTRODUCTION"));
  EXPECT_FALSE(s.Has("Select with arrow keys"));
  EXPECT_TRUE(s.Has("<Q>uit"));
  ASSERT_NO_FATAL_FAILURE(QuitWithQ(s));
}

TEST(WineE2E, DocviewPagesAndFinds) {
  const TempDir dir("wine-page");
  E2eSession s;
  ASSERT_NO_FATAL_FAILURE(
      s.Start(Wine("docview.exe", {HundredLines(dir)}), "Line 23 of the fixture", WineOptions()));
  EXPECT_EQ(s.Row(2), "Line 1 of the fixture");
  const ScreenCell bar = s.screen().CellAt(1, 1);  // black on light grey
  EXPECT_EQ(bar.fg, 0);
  EXPECT_EQ(bar.bg, 7);
  ASSERT_NO_FATAL_FAILURE(s.Key("PgDn"));
  EXPECT_EQ(s.Row(2), "Line 23 of the fixture");
  ASSERT_NO_FATAL_FAILURE(s.Key("End"));
  EXPECT_EQ(s.Row(24), "Line 100 of the fixture");
  ASSERT_NO_FATAL_FAILURE(s.Key("Home"));
  EXPECT_EQ(s.Row(2), "Line 1 of the fixture");
  ASSERT_NO_FATAL_FAILURE(s.Answer("f", "Text to find:"));
  ASSERT_NO_FATAL_FAILURE(s.Answer("line 57 \r", "<G>lobal or <L>ocal search?"));
  ASSERT_NO_FATAL_FAILURE(s.Type("\r"));
  ASSERT_NO_FATAL_FAILURE(
      s.WaitUntil([&] { return s.Row(12) == "Line 57 of the fixture"; }, "the hit on row 12"));
  EXPECT_EQ(s.screen().CellAt(12, 1).bg, 6);  // the found colour: PC cyan
  ASSERT_NO_FATAL_FAILURE(QuitWithQ(s));
}

TEST(WineE2E, PrintsTheExactStreamIntoTheLpt1File) {
  const TempDir dir("wine-print");
  const std::vector<std::string> lines = {"First line", "Second line", "Third line"};
  ImageSpec layout_plan = SpecWithLines(lines);
  layout_plan.Title = "Output";
  const std::string image = WriteImage(dir / "doc.img", layout_plan);
  const fs::path out = dir / "printer.out";
  E2eSession s;
  ASSERT_NO_FATAL_FAILURE(
      s.Start(Wine("docview.exe", {image}), "First line", WineOptions({"LPT1=" + out.string()})));
  ASSERT_NO_FATAL_FAILURE(s.Print());
  ASSERT_NO_FATAL_FAILURE(QuitWithQ(s));
  std::string expected = std::string(72, ' ') + "1.\r\n";
  for (int i = 0; i < 5; ++i) expected += "\r\n";
  for (const std::string& l : lines) expected += l + "\r\n";
  for (int n = static_cast<int>(lines.size()) + 1; n <= 66 - 6; ++n) expected += "\r\n";
  EXPECT_EQ(Slurp(out), expected);
}

// The help file beside the Windows programs names the keys there: no Ctrl-Z suspend.
TEST(WineE2E, TheHelpFileNamesTheWindowsKeys) {
  const TempDir dir("wine-help");
  E2eSession s;
  ASSERT_NO_FATAL_FAILURE(
      s.Start(Wine("docview.exe", {HundredLines(dir)}), "Line 23 of the fixture", WineOptions()));
  ASSERT_NO_FATAL_FAILURE(s.Key("F1"));
  ASSERT_NO_FATAL_FAILURE(s.WaitForScreen("Ctrl-Break, closing the window: end the viewer"));
  EXPECT_FALSE(s.Has("Ctrl-Z")) << s.screen().Text();
  ASSERT_NO_FATAL_FAILURE(s.Key("Esc"));
  ASSERT_NO_FATAL_FAILURE(s.WaitUntil([&] { return !s.Has("Ctrl-Break"); }, "the help gone"));
  ASSERT_NO_FATAL_FAILURE(QuitWithQ(s));
}

// Wine gives Esc as a key event with character 0: it still cancels a question.
TEST(WineE2E, EscCancelsThePrintQuestion) {
  const TempDir dir("wine-esc");
  ImageSpec layout_plan = SpecWithLines({"First line", "Second line"});
  layout_plan.Title = "Output";
  const std::string image = WriteImage(dir / "doc.img", layout_plan);
  const fs::path out = dir / "printer.out";
  E2eSession s;
  ASSERT_NO_FATAL_FAILURE(
      s.Start(Wine("docview.exe", {image}), "First line", WineOptions({"LPT1=" + out.string()})));
  ASSERT_NO_FATAL_FAILURE(s.Answer("p", "<H>ewlett Packard laser compatible"));
  ASSERT_NO_FATAL_FAILURE(s.Key("Esc"));
  ASSERT_NO_FATAL_FAILURE(
      s.WaitUntil([&] { return !s.Has("Hewlett Packard"); }, "the question gone"));
  EXPECT_TRUE(s.Has("<Q>uit")) << s.screen().Text();
  ASSERT_NO_FATAL_FAILURE(QuitWithQ(s));
  EXPECT_EQ(fs::exists(out) ? Slurp(out) : "", "") << "nothing printed";
}

TEST(WineE2E, SendToFileWritesUtf8WithCrLf) {
  const TempDir dir("wine-send");
  ImageSpec layout_plan = SpecWithLines({"caf\x82 \xC9\xCD\xBB", "-C-screen only", "gamma"});
  layout_plan.Title = "Output";
  layout_plan.Compressed = 0;
  const std::string image = WriteImage(dir / "doc.img", layout_plan);
  const fs::path out = dir / "sent.txt";
  E2eSession s;
  ASSERT_NO_FATAL_FAILURE(s.Start(Wine("docview.exe", {image}), "gamma", WineOptions()));
  ASSERT_NO_FATAL_FAILURE(s.Answer("t", "<W>hole manuscript"));
  ASSERT_NO_FATAL_FAILURE(s.Answer("w", "Filename to send to:"));
  ASSERT_NO_FATAL_FAILURE(s.Answer(out.string() + "\r", "<Q>uit"));
  ASSERT_NO_FATAL_FAILURE(QuitWithQ(s));
  EXPECT_EQ(Slurp(out), "\r\n\r\ncaf\u00e9 \u2554\u2550\u2557\r\ngamma\r\n");
}

TEST(WineE2E, AProgramLineShowsItsOutputWithThePause) {
  const TempDir dir("wine-run");
  // The child prints a line and lists the swap files of %TEMP%: the viewer's state is there,
  // hidden, while the child runs.
  ImageSpec layout_plan =
      SpecWithLines({"Before the program",
                     "[X:cmd /c echo printed-by-the-child & dir /b /a %TEMP%\\btswap*]Run it"});
  layout_plan.Title = "Launch";
  const std::string image = WriteImage(dir / "doc.img", layout_plan);
  E2eSession s;
  ASSERT_NO_FATAL_FAILURE(s.Start(Wine("docview.exe", {image}), "Run it", WineOptions()));
  ASSERT_NO_FATAL_FAILURE(s.Answer("x", "Press any key to return to text viewer"));
  // The user's own buffer: the line, the child's output below it, then the pause.
  EXPECT_TRUE(s.Has("Executing CMD")) << s.screen().Text();
  EXPECT_TRUE(s.Has("printed-by-the-child")) << s.screen().Text();
  EXPECT_TRUE(s.Has("btswap1.$$$")) << "swapped out: " << s.screen().Text();
  ASSERT_NO_FATAL_FAILURE(s.Answer(" ", "Run it"));
  EXPECT_EQ(s.Row(2), "Before the program");
  ASSERT_NO_FATAL_FAILURE(QuitWithQ(s));
  for (const auto& user : fs::directory_iterator(kWindowsDir + "/wine-prefix/drive_c/users")) {
    EXPECT_FALSE(fs::exists(user.path() / "Temp" / "btswap1.$$$")) << "the swap file is gone";
  }
}

// Into a file the viewer writes the whole manuscript as Send to file does: UTF-8, CR LF.
TEST(WineE2E, StandardOutputIntoAFileGetsTheManuscriptInUtf8WithCrLf) {
  const TempDir dir("wine-stdout");
  ImageSpec layout_plan = SpecWithLines({"caf\x82 \xC9\xCD\xBB", "-C-screen only", "gamma"});
  layout_plan.Title = "Output";
  layout_plan.Compressed = 0;
  const std::string image = WriteImage(dir / "doc.img", layout_plan);
  const fs::path out = dir / "out.txt";
  const std::string command = "WINEPREFIX='" + kWindowsDir + "/wine-prefix' WINEDEBUG=-all '" +
                              WINE_PATH + "' '" + kWindowsDir + "/docview.exe' '" + image +
                              "' > '" + out.string() + "' < /dev/null 2> /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  EXPECT_EQ(Slurp(out), "\r\n\r\ncaf\u00e9 \u2554\u2550\u2557\r\ngamma\r\n");
  // --help prints the manual page of the program, known by its own name without the directory
  // and the ".exe", its Windows paragraphs included, in CR LF lines.
  const struct {
    const char* program;
    const char* header;
    const char* phrase;
  } pages[] = {
      {"catview", "CATVIEW(1) ", "On Windows LPT1 names the port in the same way"},
      {"docview", "DOCVIEW(1) ", "On Windows the text written there is always UTF-8"},
      {"docbuild", "DOCBUILD(1) ", "On Windows the default viewer is docview.exe"},
  };
  for (const auto& page : pages) {
    const fs::path usage = dir / (std::string(page.program) + ".txt");
    const std::string help = "WINEPREFIX='" + kWindowsDir + "/wine-prefix' WINEDEBUG=-all '" +
                             WINE_PATH + "' '" + kWindowsDir + "/" + page.program +
                             ".exe' --help > '" + usage.string() + "' < /dev/null 2> /dev/null";
    ASSERT_EQ(std::system(help.c_str()), 0) << help;
    const std::string text = Slurp(usage);
    EXPECT_EQ(text.substr(0, std::string(page.header).size()), page.header) << text;
    EXPECT_NE(text.find(page.phrase), std::string::npos) << page.program;
    EXPECT_NE(text.find("\r\nSEE ALSO\r\n"), std::string::npos) << page.program;
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
      ASSERT_TRUE(at > 0 && text[at - 1] == '\r') << page.program << ": a bare LF at " << at;
    }
  }
}

// The catalogue and the manual built for Windows offer program lines that every Windows
// machine has: the command interpreter's, where the POSIX build offers ls, df, uname, date, sh.
TEST(WineE2E, TheDocumentsProgramLinesRunWindowsPrograms) {
  const TempDir dir("wine-lines");
  for (const char* document : {"catalogue", "manual"}) {
    const fs::path out = dir / (std::string(document) + ".txt");
    const std::string command = "WINEPREFIX='" + kWindowsDir + "/wine-prefix' WINEDEBUG=-all '" +
                                WINE_PATH + "' '" + kWindowsDir + "/docbuild.exe' --decode '" +
                                kWindowsDir + "/" + document + ".img' > '" + out.string() +
                                "' < /dev/null 2> /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string text = Slurp(out);
    int lines = 0;
    for (size_t at = text.find("\n[X"); at != std::string::npos; at = text.find("\n[X", at + 1)) {
      const size_t colon = text.find(':', at);
      EXPECT_EQ(text.substr(colon + 1, 3), "cmd") << document << ": " << text.substr(at + 1, 60);
      ++lines;
    }
    EXPECT_GT(lines, 0) << document;
  }
  EXPECT_NE(Slurp(dir / "catalogue.txt")
                .find("[X:cmd /c ver]Show the name and version of the "
                      "system you are using"),
            std::string::npos);
}

// A publisher's Windows program: docbuild.exe puts a manuscript into a copy of docview.exe
// (named, or the one beside docbuild.exe), and the program shows it.
TEST(WineE2E, DocbuildMakesAWindowsProgramThatShowsTheDocument) {
  const TempDir dir("wine-publish");
  const fs::path source = dir / "guide.txt";
  WriteBytes(source, "title: Windows Guide\n---\nThe first line of the guide\nThe second line\n");
  const std::string wine = "WINEPREFIX='" + kWindowsDir + "/wine-prefix' WINEDEBUG=-all '" +
                           WINE_PATH + "' '" + kWindowsDir + "/docbuild.exe' --quiet '" +
                           source.string() + "' --program";
  const std::string named = wine + " --viewer '" + kWindowsDir + "/docview.exe' -o '" +
                            (dir / "guide.exe").string() + "' < /dev/null > /dev/null 2>&1";
  ASSERT_EQ(std::system(named.c_str()), 0) << named;
  const std::string beside =
      wine + " -o '" + (dir / "beside.exe").string() + "' < /dev/null > /dev/null 2>&1";
  ASSERT_EQ(std::system(beside.c_str()), 0) << beside;
  EXPECT_EQ(Slurp(dir / "guide.exe"), Slurp(dir / "beside.exe"));
  // Its --help is its own page, not catview's.
  const fs::path usage = dir / "usage.txt";
  const std::string help = "WINEPREFIX='" + kWindowsDir + "/wine-prefix' WINEDEBUG=-all '" +
                           WINE_PATH + "' '" + (dir / "guide.exe").string() + "' --help > '" +
                           usage.string() + "' < /dev/null 2> /dev/null";
  ASSERT_EQ(std::system(help.c_str()), 0) << help;
  const std::string page = Slurp(usage);
  EXPECT_EQ(page.substr(0, 63), "NAME\r\n       guide - shows the document it carries, full-screen")
      << page;
  EXPECT_EQ(page.find("Carriage Return"), std::string::npos) << page;

  E2eSession s;
  ASSERT_NO_FATAL_FAILURE(s.Start({WINE_PATH, (dir / "guide.exe").string()},
                                  "The first line of the guide", WineOptions()));
  EXPECT_EQ(s.Row(1).substr(0, 13), "Windows Guide");
  EXPECT_EQ(s.Row(3), "The second line");
  ASSERT_NO_FATAL_FAILURE(QuitWithQ(s));
}

// Names outside the ANSI code page reach the files whole: the command line is read as UTF-16
// and every name goes to the system as UTF-16; a message shows the name on the console as it
// was typed, whatever the console's code page.
TEST(WineE2E, FileNamesOutsideTheAnsiCodePage) {
  const TempDir dir("wine-names");
  const fs::path source = dir / "\u039f\u03b4\u03b7\u03b3\u03cc\u03c2.txt";  // Greek
  WriteBytes(source, "title: Greek Guide\n---\nThe guide with a Greek name\n");
  const fs::path image = dir / "\u039f\u03b4\u03b7\u03b3\u03cc\u03c2.img";
  const std::string build = "WINEPREFIX='" + kWindowsDir + "/wine-prefix' WINEDEBUG=-all '" +
                            WINE_PATH + "' '" + kWindowsDir + "/docbuild.exe' --quiet '" +
                            source.string() + "' -o '" + image.string() +
                            "' < /dev/null > /dev/null 2>&1";
  ASSERT_EQ(std::system(build.c_str()), 0) << build;
  ASSERT_TRUE(fs::exists(image));
  {
    E2eSession s;
    ASSERT_NO_FATAL_FAILURE(s.Start(Wine("docview.exe", {image.string()}),
                                    "The guide with a Greek name", WineOptions()));
    ASSERT_NO_FATAL_FAILURE(QuitWithQ(s));
  }
  E2eSession s;
  const std::string missing = (dir / "\u00dcbersicht.img").string();
  ASSERT_NO_FATAL_FAILURE(s.Launch(Wine("docview.exe", {missing}), WineOptions()));
  ASSERT_TRUE(s.term.WaitForExit(kE2eTimeoutMs)) << s.screen().Text();
  EXPECT_EQ(s.term.exit_status(), (ChildExit{.ended = true, .code = 2}));
  EXPECT_TRUE(s.Has("\u00dcbersicht.img: cannot be read: Windows error")) << s.screen().Text();
}

// UTF-16 of ASCII text, as the version information keeps its strings.
std::string Utf16(std::string_view ascii) {
  std::string out;
  for (const char c : ascii) out += std::string{c, '\0'};
  return out;
}

// --help on the console is written as UTF-16: a character outside the console's code page
// shows as itself, not as the bytes of its UTF-8.
TEST(WineE2E, HelpOnTheConsoleShowsEveryCharacter) {
  PtyOptions options = WineOptions();
  options.rows = 255;  // the whole page and the settings after it on the screen
  E2eSession s;
  ASSERT_NO_FATAL_FAILURE(s.Launch(Wine("docbuild.exe", {"--help"}), options));
  ASSERT_TRUE(s.term.WaitForExit(kE2eTimeoutMs)) << s.screen().Text();
  EXPECT_EQ(s.term.exit_status(), (ChildExit{.ended = true, .code = 0}));
  EXPECT_TRUE(s.Has("show [ ] or [\u221a]")) << s.screen().Text();
}

// Each program carries its resources: the manifest, the version information, the icon (a
// program made by docbuild.exe carries docview.exe's).
TEST(WineE2E, TheProgramsCarryTheManifestVersionAndIcon) {
  // The icon's 32x32 image: its BITMAPINFOHEADER (40 bytes, 32 wide, twice 32 high, 32 bits).
  const std::string icon_header("\x28\0\0\0\x20\0\0\0\x40\0\0\0\x01\0\x20\0", 16);
  for (const char* program : {"catview.exe", "docview.exe", "docbuild.exe"}) {
    const std::string bytes = Slurp(kWindowsDir + "/" + program);
    for (const std::string& part :
         {std::string(">true</longPathAware>"), std::string(">UTF-8</activeCodePage>"),
          std::string("<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>"),
          std::string("level=\"asInvoker\""), Utf16("ProductName"), Utf16("docviewer"),
          Utf16("FileVersion"), icon_header}) {
      EXPECT_NE(bytes.find(part), std::string::npos) << program << ": " << part;
    }
  }
}

// The console layer in process on Wine's console (tests/programs/console_probe.cc): the
// screen buffers as full-screen mode is entered and left and the program ends, and resizes
// as buffer-size events, which a pseudo-terminal cannot send to Wine.
TEST(WineE2E, TheConsoleLayerSwitchesBuffersAndTakesResizes) {
  E2eSession s;
  ASSERT_NO_FATAL_FAILURE(s.Launch(Wine("console_probe.exe"), WineOptions()));
  ASSERT_TRUE(s.term.WaitForExit(kE2eTimeoutMs)) << s.screen().Text();
  EXPECT_EQ(s.term.exit_status(), (ChildExit{.ended = true, .code = 0})) << s.screen().Text();
  EXPECT_TRUE(s.Has("console probe: 14 of 14 checks passed")) << s.screen().Text();
}

}  // namespace
