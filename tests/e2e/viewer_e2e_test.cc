// docview in a real pseudo-terminal: the first screen, navigation, quitting and a broken image.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/fixtures/fixture_image.h"
#include "tests/harness/e2e_files.h"
#include "tests/harness/e2e_session.h"

namespace {

// Each line carries its own number, so a test can tell from the text of one row how far the view
// has moved.
std::string HundredLineImage(const TempDir& dir) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 100; ++i) lines.push_back("Line " + std::to_string(i) + " of the fixture");
  ImageSpec layout_plan = SpecWithLines(lines);
  layout_plan.Title = "E2E Fixture";
  return WriteImage(dir / "100.img", layout_plan);
}

// docview on the hundred lines, at its first page.
void StartOnHundredLines(E2eSession& v, const TempDir& dir) {
  ASSERT_NO_FATAL_FAILURE(v.Start({DOCVIEW_PATH, HundredLineImage(dir)}, "Line 23 of the fixture"));
}

// The layout the other tests count on: row 1 is the top bar, rows 2 to 24 hold 23 lines of text
// and row 25 is the bottom bar. Rows and columns count from 1.
TEST(ViewerE2E, FirstScreenInColour) {
  const TempDir dir("first");
  E2eSession v;
  ASSERT_NO_FATAL_FAILURE(StartOnHundredLines(v, dir));
  EXPECT_EQ(v.Row(1).substr(0, 11), "E2E Fixture");
  EXPECT_NE(v.Row(1).find("<H>elp, <I>nfo"), std::string::npos);
  EXPECT_EQ(v.Row(2), "Line 1 of the fixture");
  EXPECT_EQ(v.Row(24), "Line 23 of the fixture");
  EXPECT_NE(v.Row(25).find("L:   23  23%"), std::string::npos);
  // Scheme 0: bars black on light grey, text light grey on black.
  const ScreenCell bar = v.screen().CellAt(1, 1);
  EXPECT_EQ(bar.fg, 0);
  EXPECT_EQ(bar.bg, 7);
  const ScreenCell text = v.screen().CellAt(2, 1);
  EXPECT_EQ(text.fg, 7);
  EXPECT_EQ(text.bg, 0);
  EXPECT_TRUE(v.screen().alt_screen());
  EXPECT_FALSE(v.screen().cursor_visible());
}

TEST(ViewerE2E, NavigationChangesTheScreen) {
  const TempDir dir("nav");
  E2eSession v;
  ASSERT_NO_FATAL_FAILURE(StartOnHundredLines(v, dir));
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
    ASSERT_NO_FATAL_FAILURE(v.Key(s.key));
    EXPECT_EQ(v.Row(2), s.row2) << s.key;
    EXPECT_EQ(v.Row(24), s.row24) << s.key;
  }
}

TEST(ViewerE2E, CursorKeysInEitherFormWork) {
  const TempDir dir("cur");
  E2eSession v;
  ASSERT_NO_FATAL_FAILURE(StartOnHundredLines(v, dir));
  // The top line goes from 1 to 2 to 3 and back to 2, so a sequence that was ignored or taken
  // twice would show in the row checks.
  ASSERT_NO_FATAL_FAILURE(v.Type("\x1bOB"));  // the application form
  EXPECT_EQ(v.Row(2), "Line 2 of the fixture");
  ASSERT_NO_FATAL_FAILURE(
      v.Type("\x1b[B"));  // the normal form, which some terminals send in either mode
  EXPECT_EQ(v.Row(2), "Line 3 of the fixture");
  ASSERT_NO_FATAL_FAILURE(v.Type("\x1b[A"));
  EXPECT_EQ(v.Row(2), "Line 2 of the fixture");
}

TEST(ViewerE2E, QuittingRestoresTheTerminal) {
  struct Case {
    const char* what;
    bool ask;  // Esc asks first, y answers
  };
  const TempDir dir("quit");
  for (const Case& c : {Case{"q", false}, Case{"Esc then y", true}}) {
    SCOPED_TRACE(c.what);
    E2eSession v;
    ASSERT_NO_FATAL_FAILURE(StartOnHundredLines(v, dir));
    if (c.ask) {
      ASSERT_NO_FATAL_FAILURE(v.Answer("\x1b", "Quit? (Y/N) Y"));
      // The whole row is compared, so leftovers of the bar to the right of the question would fail
      // here. The next check covers colour, which the text can't show: column 60 must have the
      // black background, not the bar's light grey.
      EXPECT_EQ(v.Row(25), "  Quit? (Y/N) Y") << "nothing of the old bar beside it";
      EXPECT_EQ(v.screen().CellAt(25, 60).bg, 0);
      EXPECT_TRUE(v.screen().cursor_visible());
    }
    ASSERT_NO_FATAL_FAILURE(v.Quit(c.ask ? "y" : "q"));
  }
}

// Whatever ends the program before its first screen says so in one line that begins with the
// program's name, and leaves the terminal alone.
TEST(ViewerE2E, EndingsBeforeTheFirstScreenNameTheProgram) {
  const TempDir dir("broken");
  std::vector<uint8_t> bytes = MakeImage(SpecWithLines({"a"}));
  // The header is changed inside the finished bytes, before they are written, so the image differs
  // from a good one in this field alone.
  HeaderOf(bytes).LineCount.set(0);
  const std::string broken = WriteImage(dir / "broken.img", bytes);
  const std::string good = WriteImage(dir / "good.img", SpecWithLines({"a"}));
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> env;
    int code;
    std::string message;
  };
  // A bare name in env, as in {"TERM"}, goes with the case where the variable is missing, while
  // NAME=value sets one. Messages are matched as parts of the screen text, so "docview 1." leaves
  // the rest of the version number open.
  const Case cases[] = {
      {{broken}, {}, 2, "docview: " + broken + ": LineCount is 0"},
      {{WriteImage(dir / "short.img", std::vector<uint8_t>(100, 0))}, {}, 2, "bytes, not 101472"},
      {{"/nonexistent/image.img"}, {}, 2, "docview: /nonexistent/image.img: cannot be read"},
      {{good}, {"TERM"}, 2, "docview: " + good + ": TERM is not set"},
      {{good, "--colour"}, {}, 2, "docview: unknown option --colour"},
      {{"-q"}, {}, 2, "usage: docview IMAGE [COLOUR]"},
      {{"--version"}, {}, 0, "docview 1."},
  };
  for (const Case& c : cases) {
    E2eSession v;
    std::vector<std::string> argv = {DOCVIEW_PATH};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    // Launch is used here and not Start, because these runs end without a first screen to wait
    // for.
    ASSERT_NO_FATAL_FAILURE(v.Launch(argv, PtyOptions{.env = c.env}));
    ASSERT_TRUE(v.term.WaitForExit(kE2eTimeoutMs));
    EXPECT_EQ(v.term.exit_status().code, c.code) << c.message;
    EXPECT_TRUE(v.Has(c.message)) << v.screen().Text();
    // This is the sequence that enters the alternate screen. The raw output is searched because a
    // program that entered and left again would look untouched on the final screen.
    EXPECT_EQ(v.term.output().find("\x1b[?1049h"), std::string::npos) << "terminal untouched";
  }
}

TEST(ViewerE2E, IntoAPipeOrAFileTheManuscriptIsWrittenAndTheTerminalLeftAlone) {
  const TempDir dir("pipe");
  // Byte 82h is é in the PC character set. Codes 6 and 5 around "bold" come out as < and >, and
  // the -C- line is left out of the written text. The codes are in octal because a hex escape
  // would swallow the "b" of "bold" as another digit.
  ImageSpec layout_plan = SpecWithLines({"caf\x82 \006bold\005", "-C-screen only", "end"});
  layout_plan.Compressed = 0;  // bytes from 127 up are characters, not dictionary codes
  const std::string image = WriteImage(dir / "pipe.img", layout_plan);
  // The first image is already on disk, so this change affects the second one alone.
  layout_plan.OutputPermission = 1;  // print only
  const std::string print_only = WriteImage(dir / "print_only.img", layout_plan);
  const std::string out = dir / "out", err = dir / "err", status = dir / "status";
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
  // In a UTF-8 locale byte 82h is written as C3 A9, and in the C locale it stays as it is. Every
  // write to /dev/full fails as if the disk had no room. The system's reason follows the last
  // colon there, so the expected text stops before it.
  const Case cases[] = {
      {"a pipe, UTF-8", into_pipe, image, out, "C.UTF-8", "\n\ncaf\xC3\xA9 <bold>\nend\n", 0, ""},
      {"a file, UTF-8", into_file, image, out, "C.UTF-8", "\n\ncaf\xC3\xA9 <bold>\nend\n", 0, ""},
      {"a pipe, not UTF-8", into_pipe, image, out, "C", "\n\ncaf\x82 <bold>\nend\n", 0, ""},
      {"a document that may only be printed", into_pipe, print_only, out, "C.UTF-8", "", 2,
       "docview: " + print_only +
           ": this document does not allow its text to be sent to a pipe or a file\n"},
      {"a full disk", into_file, image, "/dev/full", "C.UTF-8", "", 2,
       "docview: " + image + ": cannot write the text to standard output: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Results of the previous case must go first, or a run that wrote nothing could pass on old
    // files. Removing a file that isn't there is no error.
    for (const std::string& f : {out, err, status}) std::filesystem::remove(f);
    E2eSession v;
    // The words after the script become $0 to $4: viewer, image, target, error file and status
    // file. In the pipe script the status is taken inside the braces, so it is the viewer's and
    // not cat's. Since cat sees the end of its input after the braced group is done, the status
    // file is complete when the shell exits.
    ASSERT_NO_FATAL_FAILURE(
        v.Launch({"/bin/sh", "-c", c.script, DOCVIEW_PATH, c.image, c.target, err, status},
                 PtyOptions{.env = {"LANG=" + c.lang}}));
    ASSERT_TRUE(v.term.WaitForExit(kE2eTimeoutMs));
    EXPECT_EQ(Slurp(status), std::to_string(c.status) + "\n");
    // /dev/full keeps nothing that could be compared, so the text is checked just for the cases
    // that write to the ordinary file.
    if (c.target == out) {
      EXPECT_EQ(Slurp(out), c.written);
    }
    const std::string error = Slurp(err);
    // With no error expected this compares two empty strings and holds for whatever was written.
    // The count of newlines below is what then demands that no line was reported.
    EXPECT_EQ(error.substr(0, c.error.size()), c.error);
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), c.error.empty() ? 0 : 1) << error;
    EXPECT_EQ(v.term.bytes_received(), 0u) << "the terminal was written to: " << v.term.output();
    TermModes now;
    ASSERT_TRUE(v.term.ModesNow(&now));
    EXPECT_EQ(now, v.term.modes_at_start());
  }
}

std::string SectionedImage(const TempDir& dir) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 90; ++i) lines.push_back("Text line " + std::to_string(i));
  ImageSpec layout_plan = SpecWithLines(lines);
  layout_plan.Title = "Sections";
  layout_plan.sections = {{"Alpha", 1}, {"Beta", 31}, {"Gamma", 61}};
  layout_plan.InfoLines = {"An info line for the test"};
  return WriteImage(dir / "sections.img", layout_plan);
}

TEST(ViewerE2E, SectionMenuInfoAndHelp) {
  // HELP.DOC is found along PATH.
  const TempDir dir("menu");
  WriteBytes(dir / "HELP.DOC", "Keys: what they do\r\nMore: help text\r\n");
  E2eSession v;
  // With sections the viewer opens on the menu and not on a page of text, so the menu's prompt is
  // what to wait for.
  ASSERT_NO_FATAL_FAILURE(v.Start({DOCVIEW_PATH, SectionedImage(dir)}, "Select with arrow keys",
                                  {.env = {PathFirst(dir)}}));
  EXPECT_TRUE(v.Has("Gamma"));
  ASSERT_NO_FATAL_FAILURE(v.Key("Down"));
  ASSERT_NO_FATAL_FAILURE(v.Type("\r"));  // Beta
  EXPECT_EQ(v.Row(2), "Text line 31");
  EXPECT_NE(v.Row(1).find("F1, <M>enu, <I>nfo"), std::string::npos) << "the help file was found";
  ASSERT_NO_FATAL_FAILURE(v.Type("i"));
  EXPECT_TRUE(v.Has("An info line for the test"));
  // The key that closes the info box must bring back the same page, so row 2 is checked again. The
  // help screen below is held to the same rule.
  ASSERT_NO_FATAL_FAILURE(v.Type("x"));
  EXPECT_FALSE(v.Has("An info line for the test"));
  EXPECT_EQ(v.Row(2), "Text line 31");
  ASSERT_NO_FATAL_FAILURE(v.Key("F1"));
  EXPECT_TRUE(v.Has("Keys: what they do"));
  EXPECT_TRUE(v.Has("Press any key"));
  ASSERT_NO_FATAL_FAILURE(v.Type(" "));
  EXPECT_EQ(v.Row(2), "Text line 31");
  // The menu again, then Esc for the quit box and Q.
  ASSERT_NO_FATAL_FAILURE(v.Answer("\x1b", "Select with arrow keys"));
  // From a page of a sectioned document Esc leads to the menu, and a second Esc asks about
  // quitting. Without sections, the first Esc asks at once.
  ASSERT_NO_FATAL_FAILURE(v.Answer("\x1b", "Quit ? (Y/N)"));
  ASSERT_NO_FATAL_FAILURE(v.Quit("q"));
}

// A program copied into an empty directory, no HELP.DOC anywhere: F1 shows the help it carries.
TEST(ViewerE2E, AProgramCopiedAloneShowsItsBuiltInHelp) {
  const TempDir dir("alone");
  const std::string image = SectionedImage(dir);
  const std::string program = (dir / "alone").string();
  // The command goes through a shell, so the quotes keep a path with spaces as one word.
  const std::string make = std::string("'") + DOCBUILD_PATH + "' --quiet --program '" + image +
                           "' --viewer '" + DOCVIEW_PATH + "' -o '" + program + "'";
  ASSERT_EQ(std::system(make.c_str()), 0) << make;
  // With the image gone, the text must come from the program itself.
  std::filesystem::remove(image);
  E2eSession v;
  ASSERT_NO_FATAL_FAILURE(
      v.Start({program}, "Select with arrow keys", {.env = {"PATH=" + dir.string()}}));
  ASSERT_NO_FATAL_FAILURE(v.Type("\r"));
  EXPECT_NE(v.Row(1).find("F1, <M>enu, <I>nfo"), std::string::npos) << v.Row(1);
  ASSERT_NO_FATAL_FAILURE(v.Key("F1"));
  EXPECT_TRUE(v.Has("F1, H: this help"));
  EXPECT_TRUE(v.Has("Q: quit"));
  EXPECT_FALSE(v.Has("Cannot find HELP.DOC"));
  ASSERT_NO_FATAL_FAILURE(v.Type(" "));
  EXPECT_EQ(v.Row(2), "Text line 1");
  ASSERT_NO_FATAL_FAILURE(v.Quit());
}

TEST(ViewerE2E, FindLandsOnTheHitInTheFoundColour) {
  const TempDir dir("find");
  E2eSession v;
  ASSERT_NO_FATAL_FAILURE(StartOnHundredLines(v, dir));
  ASSERT_NO_FATAL_FAILURE(v.Answer("f", "Text to find:"));
  ASSERT_NO_FATAL_FAILURE(v.Answer("line 57 \r", "<G>lobal or <L>ocal search?"));
  EXPECT_EQ(v.Row(25), " <G>lobal or <L>ocal search? G") << "the rest of the bar cleared";
  EXPECT_EQ(v.screen().CellAt(25, 70).bg, v.screen().CellAt(25, 1).bg);
  ASSERT_NO_FATAL_FAILURE(v.Type("\r"));
  EXPECT_EQ(v.Row(12), "Line 57 of the fixture");
  // "Line 57 " in black on cyan (FoundAttr 30h), the rest of the row as before.
  const ScreenCell hit = v.screen().CellAt(12, 1);
  EXPECT_EQ(hit.fg, 0);
  EXPECT_EQ(hit.bg, 6);  // PC cyan is terminal colour 6
  EXPECT_EQ(v.screen().CellAt(12, 8).bg, 6);
  EXPECT_EQ(v.screen().CellAt(12, 9).bg, 0);
}

TEST(ViewerE2E, SlashAndQuestionMarkSearchFromThePageAndNAndShiftNRepeat) {
  const TempDir dir("slash");
  E2eSession v;
  ASSERT_NO_FATAL_FAILURE(StartOnHundredLines(v, dir));
  ASSERT_NO_FATAL_FAILURE(v.Key("End"));
  ASSERT_EQ(v.Row(2), "Line 78 of the fixture");
  ASSERT_NO_FATAL_FAILURE(v.Answer("/", "Text to find:"));
  ASSERT_NO_FATAL_FAILURE(v.Type("line 9\r"));  // from line 79 on: the first hit is line 90
  EXPECT_EQ(v.Row(2), "Line 80 of the fixture");
  EXPECT_EQ(v.Row(12), "Line 90 of the fixture");
  EXPECT_EQ(v.screen().CellAt(12, 1).bg, 6) << "the hit in the found colour";
  EXPECT_EQ(v.screen().CellAt(12, 7).bg, 0);
  // After /, n goes on forward and N back.
  ASSERT_NO_FATAL_FAILURE(v.Type("n"));
  EXPECT_EQ(v.Row(12), "Line 91 of the fixture");
  ASSERT_NO_FATAL_FAILURE(v.Type("N"));
  EXPECT_EQ(v.Row(12), "Line 90 of the fixture");
  // After ?, n goes on backward and N forward.
  ASSERT_NO_FATAL_FAILURE(v.Answer("?", "Text to find:"));
  ASSERT_NO_FATAL_FAILURE(v.Type("\r"));  // the same text, backward from line 79: line 9
  EXPECT_EQ(v.Row(2), "Line 1 of the fixture");
  EXPECT_EQ(v.Row(10), "Line 9 of the fixture");
  EXPECT_EQ(v.screen().CellAt(10, 1).bg, 6);
  EXPECT_EQ(v.screen().CellAt(10, 6).bg, 6);
  EXPECT_EQ(v.screen().CellAt(10, 7).bg, 0);
  // Nothing before line 9: the message, then the bars again.
  ASSERT_NO_FATAL_FAILURE(v.Answer("n", "- Repeat (global) search unsuccessful -"));
  // The message gives way to the bars by itself, so the test waits for them before it checks that
  // the failed search left the page where it was.
  ASSERT_NO_FATAL_FAILURE(v.WaitForScreen("<Q>uit"));
  EXPECT_EQ(v.Row(2), "Line 1 of the fixture");
  ASSERT_NO_FATAL_FAILURE(v.Type("N"));  // forward from line 10
  EXPECT_EQ(v.Row(12), "Line 90 of the fixture");
}
}  // namespace
