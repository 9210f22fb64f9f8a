// docview in a real pseudo-terminal: the first screen, navigation, quitting and a broken image.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/fixtures/fixture_image.h"
#include "tests/harness/pty_terminal.h"

namespace {

constexpr int kTimeoutMs = 10000;

std::string WriteImage(const std::string& name, const std::vector<uint8_t>& bytes) {
  const std::string path =
      (std::filesystem::temp_directory_path() / (std::to_string(getpid()) + "_" + name)).string();
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  return path;
}

std::string HundredLineImage() {
  std::vector<std::string> lines;
  for (int i = 1; i <= 100; ++i) lines.push_back("Line " + std::to_string(i) + " of the fixture");
  ImageSpec layout_plan = SpecWithLines(lines);
  layout_plan.Title = "E2E Fixture";
  return WriteImage("viewer_e2e_100.img", MakeImage(layout_plan));
}

struct Session {
  PtyTerminal term;
  void Start(const std::vector<std::string>& args, PtyOptions options = {}) {
    std::string error;
    ASSERT_TRUE(term.Start(args, options, &error)) << error;
  }
  std::string Row(int r) { return term.screen().RowText(r); }
  void Key(const std::string& name) {
    ASSERT_TRUE(term.SendKey(name)) << name;
    ASSERT_TRUE(term.WaitQuiet(60, kTimeoutMs));
  }
  void Type(const std::string& bytes) {
    ASSERT_TRUE(term.Send(bytes));
    ASSERT_TRUE(term.WaitQuiet(60, kTimeoutMs));
  }
};

TEST(ViewerE2E, FirstScreenInColour) {
  Session v;
  v.Start({DOCVIEW_PATH, HundredLineImage()});
  ASSERT_TRUE(v.term.WaitForText("Line 23 of the fixture", kTimeoutMs));
  ASSERT_TRUE(v.term.WaitQuiet(60, kTimeoutMs));
  EXPECT_EQ(v.Row(1).substr(0, 11), "E2E Fixture");
  EXPECT_NE(v.Row(1).find("<H>elp, <I>nfo"), std::string::npos);
  EXPECT_EQ(v.Row(2), "Line 1 of the fixture");
  EXPECT_EQ(v.Row(24), "Line 23 of the fixture");
  EXPECT_NE(v.Row(25).find("L:   23  23%"), std::string::npos);
  // Scheme 0: bars black on light grey, text light grey on black.
  const ScreenCell bar = v.term.screen().CellAt(1, 1);
  EXPECT_EQ(bar.fg, 0);
  EXPECT_EQ(bar.bg, 7);
  const ScreenCell text = v.term.screen().CellAt(2, 1);
  EXPECT_EQ(text.fg, 7);
  EXPECT_EQ(text.bg, 0);
  EXPECT_TRUE(v.term.screen().alt_screen());
  EXPECT_FALSE(v.term.screen().cursor_visible());
}

TEST(ViewerE2E, NavigationChangesTheScreen) {
  Session v;
  v.Start({DOCVIEW_PATH, HundredLineImage()});
  ASSERT_TRUE(v.term.WaitForText("Line 23 of the fixture", kTimeoutMs));
  ASSERT_TRUE(v.term.WaitQuiet(60, kTimeoutMs));
  struct Step {
    const char* key;
    const char* row2;
    const char* row24;
  };
  const Step steps[] = {
      {"PgDn", "Line 23 of the fixture", "Line 45 of the fixture"},
      {"End", "Line 78 of the fixture", "Line 100 of the fixture"},
      {"Up", "Line 77 of the fixture", "Line 99 of the fixture"},
      {"Down", "Line 78 of the fixture", "Line 100 of the fixture"},
      {"Right", "\u00abne 78 of the fixture", "\u00abne 100 of the fixture"},
      {"Home", "\u00abne 1 of the fixture", "\u00abne 23 of the fixture"},
  };
  for (const Step& s : steps) {
    v.Key(s.key);
    EXPECT_EQ(v.Row(2), s.row2) << s.key;
    EXPECT_EQ(v.Row(24), s.row24) << s.key;
  }
}

TEST(ViewerE2E, CursorKeysInEitherFormWork) {
  Session v;
  v.Start({DOCVIEW_PATH, HundredLineImage()});
  ASSERT_TRUE(v.term.WaitForText("Line 23 of the fixture", kTimeoutMs));
  ASSERT_TRUE(v.term.WaitQuiet(60, kTimeoutMs));
  v.Type("\x1bOB");  // the application form
  EXPECT_EQ(v.Row(2), "Line 2 of the fixture");
  v.Type("\x1b[B");  // the normal form, which some terminals send in either mode
  EXPECT_EQ(v.Row(2), "Line 3 of the fixture");
  v.Type("\x1b[A");
  EXPECT_EQ(v.Row(2), "Line 2 of the fixture");
}

TEST(ViewerE2E, QuittingRestoresTheTerminal) {
  struct Case {
    const char* what;
    const char* keys;
  };
  for (const Case& c : {Case{"q", "q"}, Case{"Esc then y", "\x1b"}}) {
    SCOPED_TRACE(c.what);
    Session v;
    v.Start({DOCVIEW_PATH, HundredLineImage()});
    ASSERT_TRUE(v.term.WaitForText("Line 23 of the fixture", kTimeoutMs));
    ASSERT_TRUE(v.term.WaitQuiet(60, kTimeoutMs));
    v.Type(c.keys);
    if (std::string(c.keys) == "\x1b") {
      ASSERT_TRUE(v.term.WaitForText("Quit? (Y/N) Y", kTimeoutMs));
      EXPECT_EQ(v.Row(25).substr(0, 17), "  Quit? (Y/N) Y  ");
      EXPECT_TRUE(v.term.screen().cursor_visible());
      ASSERT_TRUE(v.term.Send("y"));
    }
    ASSERT_TRUE(v.term.WaitForExit(kTimeoutMs));
    EXPECT_EQ(v.term.exit_status().code, 0);
    EXPECT_FALSE(v.term.screen().alt_screen());
    EXPECT_TRUE(v.term.screen().cursor_visible());
    TermModes now;
    ASSERT_TRUE(v.term.ModesNow(&now));
    EXPECT_EQ(now, v.term.modes_at_start());
  }
}

TEST(ViewerE2E, BrokenImageExitsWithItsFault) {
  std::vector<uint8_t> bytes = MakeImage(SpecWithLines({"a"}));
  HeaderOf(bytes).LineCount.set(0);
  const std::string broken = WriteImage("viewer_e2e_broken.img", bytes);
  struct Case {
    std::string path;
    std::string message;
  };
  const Case cases[] = {
      {broken, broken + ": LineCount is 0"},
      {WriteImage("viewer_e2e_short.img", std::vector<uint8_t>(100, 0)), "bytes, not 101472"},
      {"/nonexistent/image.img", "/nonexistent/image.img: cannot be read"},
  };
  for (const Case& c : cases) {
    Session v;
    v.Start({DOCVIEW_PATH, c.path});
    ASSERT_TRUE(v.term.WaitForExit(kTimeoutMs));
    EXPECT_EQ(v.term.exit_status().code, 2) << c.path;
    EXPECT_TRUE(v.term.screen().Contains(c.message)) << v.term.screen().Text();
    EXPECT_EQ(v.term.output().find("\x1b[?1049h"), std::string::npos) << "terminal untouched";
  }
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ViewerE2E, IntoAPipeOrAFileTheManuscriptIsWrittenAndTheTerminalLeftAlone) {
  ImageSpec layout_plan = SpecWithLines({"caf\x82 \006bold\005", "-C-screen only", "end"});
  layout_plan.Compressed = 0;  // bytes from 127 up are characters, not dictionary codes
  const std::string image = WriteImage("viewer_e2e_pipe.img", MakeImage(layout_plan));
  layout_plan.OutputPermission = 1;  // print only
  const std::string print_only = WriteImage("viewer_e2e_pipe_p1.img", MakeImage(layout_plan));
  const std::string dir =
      std::filesystem::temp_directory_path() / (std::to_string(getpid()) + "_viewer_e2e_pipe");
  std::filesystem::create_directories(dir);
  const std::string out = dir + "/out", err = dir + "/err", status = dir + "/status";
  // The viewer's status goes to a file as well: nothing but the viewer may write to the pty.
  const std::string into_pipe = R"({ "$0" "$1" 2>"$3"; echo $? >"$4"; } | cat >"$2")";
  const std::string into_file = R"("$0" "$1" >"$2" 2>"$3"; echo $? >"$4")";
  struct Case {
    const char* what;
    std::string script, image, target, lang;
    std::string written;  // what reaches the pipe or the file
    int status;
    std::string error;  // the beginning of the line on stderr
  };
  const Case cases[] = {
      {"a pipe, UTF-8", into_pipe, image, out, "C.UTF-8", "\n\ncaf\xC3\xA9 <bold>\nend\n", 0, ""},
      {"a file, UTF-8", into_file, image, out, "C.UTF-8", "\n\ncaf\xC3\xA9 <bold>\nend\n", 0, ""},
      {"a pipe, not UTF-8", into_pipe, image, out, "C", "\n\ncaf\x82 <bold>\nend\n", 0, ""},
      {"a document that may only be printed", into_pipe, print_only, out, "C.UTF-8", "", 2,
       print_only + ": this document does not allow its text to be sent to a file\n"},
      {"a full disk", into_file, image, "/dev/full", "C.UTF-8", "", 2,
       image + ": cannot write the text to standard output: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& f : {out, err, status}) std::filesystem::remove(f);
    Session v;
    v.Start({"/bin/sh", "-c", c.script, DOCVIEW_PATH, c.image, c.target, err, status},
            PtyOptions{.env = {"LANG=" + c.lang}});
    ASSERT_TRUE(v.term.WaitForExit(kTimeoutMs));
    EXPECT_EQ(ReadAll(status), std::to_string(c.status) + "\n");
    if (c.target == out) {
      EXPECT_EQ(ReadAll(out), c.written);
    }
    const std::string error = ReadAll(err);
    EXPECT_EQ(error.substr(0, c.error.size()), c.error);
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), c.error.empty() ? 0 : 1) << error;
    EXPECT_EQ(v.term.bytes_received(), 0u) << "the terminal was written to: " << v.term.output();
    TermModes now;
    ASSERT_TRUE(v.term.ModesNow(&now));
    EXPECT_EQ(now, v.term.modes_at_start());
  }
  std::filesystem::remove_all(dir);
}

std::string SectionedImage() {
  std::vector<std::string> lines;
  for (int i = 1; i <= 90; ++i) lines.push_back("Text line " + std::to_string(i));
  ImageSpec layout_plan = SpecWithLines(lines);
  layout_plan.Title = "Sections";
  layout_plan.sections = {{"Alpha", 1}, {"Beta", 31}, {"Gamma", 61}};
  layout_plan.InfoLines = {"An info line for the test"};
  return WriteImage("viewer_e2e_sections.img", MakeImage(layout_plan));
}

TEST(ViewerE2E, SectionMenuInfoAndHelp) {
  // HELP.DOC is found along PATH.
  const std::filesystem::path help_dir =
      std::filesystem::temp_directory_path() / (std::to_string(getpid()) + "_viewer_e2e_help");
  std::filesystem::create_directories(help_dir);
  std::ofstream(help_dir / "HELP.DOC") << "Keys: what they do\r\nMore: help text\r\n";
  Session v;
  PtyOptions options;
  options.env = {"PATH=" + help_dir.string() + ":/usr/bin:/bin"};
  v.Start({DOCVIEW_PATH, SectionedImage()}, options);
  ASSERT_TRUE(v.term.WaitForText("Select with arrow keys", kTimeoutMs));
  ASSERT_TRUE(v.term.WaitQuiet(60, kTimeoutMs));
  EXPECT_TRUE(v.term.screen().Contains("Gamma"));
  v.Key("Down");
  v.Type("\r");  // Beta
  EXPECT_EQ(v.Row(2), "Text line 31");
  EXPECT_NE(v.Row(1).find("F1, <M>enu, <I>nfo"), std::string::npos) << "the help file was found";
  v.Type("i");
  EXPECT_TRUE(v.term.screen().Contains("An info line for the test"));
  v.Type("x");
  EXPECT_FALSE(v.term.screen().Contains("An info line for the test"));
  EXPECT_EQ(v.Row(2), "Text line 31");
  v.Key("F1");
  EXPECT_TRUE(v.term.screen().Contains("Keys: what they do"));
  EXPECT_TRUE(v.term.screen().Contains("Press any key"));
  v.Type(" ");
  EXPECT_EQ(v.Row(2), "Text line 31");
  v.Type("\x1b");  // the menu again, then Esc for the quit box and Q
  ASSERT_TRUE(v.term.WaitForText("Select with arrow keys", kTimeoutMs));
  v.Type("\x1b");
  ASSERT_TRUE(v.term.WaitForText("Quit ? (Y/N)", kTimeoutMs));
  ASSERT_TRUE(v.term.Send("q"));
  ASSERT_TRUE(v.term.WaitForExit(kTimeoutMs));
  EXPECT_EQ(v.term.exit_status().code, 0);
  EXPECT_FALSE(v.term.screen().alt_screen());
}

TEST(ViewerE2E, FindLandsOnTheHitInTheFoundColour) {
  Session v;
  v.Start({DOCVIEW_PATH, HundredLineImage()});
  ASSERT_TRUE(v.term.WaitForText("Line 23 of the fixture", kTimeoutMs));
  ASSERT_TRUE(v.term.WaitQuiet(60, kTimeoutMs));
  v.Type("f");
  ASSERT_TRUE(v.term.WaitForText("Text to find:", kTimeoutMs));
  v.Type("line 57 \r");
  ASSERT_TRUE(v.term.WaitForText("<G>lobal or <L>ocal search?", kTimeoutMs));
  v.Type("\r");
  EXPECT_EQ(v.Row(12), "Line 57 of the fixture");
  // "Line 57 " in black on cyan (FoundAttr 30h), the rest of the row as before.
  const ScreenCell hit = v.term.screen().CellAt(12, 1);
  EXPECT_EQ(hit.fg, 0);
  EXPECT_EQ(hit.bg, 6);  // PC cyan is terminal colour 6
  EXPECT_EQ(v.term.screen().CellAt(12, 8).bg, 6);
  EXPECT_EQ(v.term.screen().CellAt(12, 9).bg, 0);
}

}  // namespace
