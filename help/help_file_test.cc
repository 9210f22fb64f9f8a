/*
 * Checks the help window by the screen as it stood when a key was read, and the search for the
 * help file by the path and flags it leaves behind. HelpFixture starts a viewer on an in-memory
 * platform; a test writes files under the platform's root, queues a key and calls ShowHelp, and
 * the recorder keeps a shot of the screen at the key read. The key has to be queued before the
 * call, and the shot has to be examined instead of the live screen, because ShowHelp draws the
 * bars and the page over the window before it returns.
 */
#include "help/help_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "document/embedded_help.h"
#include "platform/path_rules.h"
#include "testing/test_viewer.h"
#include "tests/fixtures/viewer_fixture.h"
#include "view/page.h"

namespace {

constexpr uint8_t kWindow = 0x1F;  // white on blue
constexpr uint8_t kHead = 0x1E;    // yellow on blue
// 80 columns: a corner, 36 dashes, 6 characters of title, 36 dashes, a corner. The title therefore
// stands in columns 38 to 43.
const std::string kTop =
    "\xDA" + std::string(36, '\xC4') + " Help " + std::string(36, '\xC4') + "\xBF";
// The 15 characters of the prompt leave 63 dashes, and the odd one goes to the right: 31 before,
// 32 after, with the prompt in columns 33 to 47.
const std::string kBottom =
    "\xC0" + std::string(31, '\xC4') + " Press any key " + std::string(32, '\xC4') + "\xD9";

// A started viewer over 60 numbered lines whose platform keeps the screen at each key read.
struct HelpFixture {
  explicit HelpFixture(int rows = 25, DisplayClass display = DisplayClass::kVgaColour)
      : f(SpecWithLines(NumberedLines(60)),
          std::make_unique<RecordingPlatform>(
              MemoryPlatformOptions{.display = display, .rows = rows})),
        recorder(static_cast<RecordingPlatform&>(*f.platform)) {
    f.Start();
  }

  const std::string& root() const { return f.platform->root(); }
  void Write(const std::string& relative, const std::string& bytes) {
    const std::filesystem::path path = root() + "/" + relative;
    // Lets a test name a file such as "bin/HELP.DOC" without making the directory first.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // Writes HELP.DOC in the current directory, finds it and shows it until one key.
  const KeyReadShot& Show(const std::string& bytes) {
    Write("HELP.DOC", bytes);
    // Also sets HelpLookedUp, so ShowHelp opens the path found here and does not search again.
    FindHelpFile(f.v);
    f.platform->Press("x");
    ShowHelp(f.v);
    EXPECT_EQ(recorder.shots.size(), 1u);
    // The reference points into the recorder, so it is good only while the fixture lives. The
    // check above does not stop the test; at() throws if no shot was taken.
    return recorder.shots.at(0);
  }
  std::vector<Cell> Cells() {
    // A copy of the cells, so a picture taken before the help can be compared with the screen
    // after it.
    return {f.platform->VideoMemory(), f.platform->VideoMemory() + 80 * f.platform->TextRows()};
  }

  // Must stay declared before recorder: members are initialised in order of declaration, and
  // recorder is bound to the platform that this one holds.
  ViewerFixture f;
  RecordingPlatform& recorder;
};

// Pads to the 78 columns between the frame's sides. The subtraction is unsigned, so a text over 78
// characters has to be cut before the call.
std::string Inner(const std::string& text) { return text + std::string(78 - text.size(), ' '); }

TEST(ShowHelp, HeadsUpToTheFirstColon) {
  struct Line {
    std::string text;
    int head;  // columns from 2 in yellow
  };
  // clang-format off
  const Line lines[] = {
      {"Keys: what they do", 5},
      {"a:b:c", 2},
      {":starts with a colon", 1},
      {"no colon at all", 0},
      {"", 0},
      {std::string(90, 'h') + ": beyond the frame", 78},
  };
  // clang-format on
  std::string file;
  for (const Line& l : lines) file += l.text + "\r\n";
  HelpFixture h;
  const KeyReadShot& shot = h.Show(file);
  for (size_t i = 0; i < std::size(lines); ++i) {
    // Row 1 is the frame and row 2 stays blank, so the first line of the file is on row 3.
    const int row = 3 + static_cast<int>(i);
    const std::string shown = lines[i].text.substr(0, 78);
    EXPECT_EQ(shot.Text(2, row, 78), Inner(shown)) << row;
    for (int col = 2; col <= 79; ++col) {
      // Text starts in column 2, so a head of 5 characters covers columns 2 to 6, and 1 + 5 = 6 is
      // its last. With a head of 0 no column qualifies.
      EXPECT_EQ(shot.At(col, row).attr, col <= 1 + lines[i].head ? kHead : kWindow)
          << "row " << row << " column " << col;
    }
    EXPECT_EQ(shot.At(1, row), (Cell{0xB3, kWindow}));
    EXPECT_EQ(shot.At(80, row), (Cell{0xB3, kWindow})) << "clipped at the frame";
  }
  // "Keys:" ends in column 6. The space after the colon already belongs to the description and has
  // the window's colours.
  EXPECT_EQ(shot.Text(7, 3, 3), " wh") << "the description from column 7";
}

TEST(ShowHelp, EmptyFileShowsFrameTitleAndPromptOnly) {
  HelpFixture h;
  const KeyReadShot& shot = h.Show("");
  EXPECT_EQ(shot.Text(1, 1, 80), kTop);
  EXPECT_EQ(shot.Text(1, 25, 80), kBottom);
  for (int row = 2; row <= 24; ++row) {
    EXPECT_EQ(shot.Text(1, row, 80), "\xB3" + Inner("") + "\xB3") << row;
  }
  for (int col = 38; col <= 43; ++col) EXPECT_EQ(shot.At(col, 1).attr, kHead);
  for (int col = 33; col <= 47; ++col) EXPECT_EQ(shot.At(col, 25).attr, kHead);
  // The cells next to the title and the prompt keep the frame's colour: only the captions are
  // yellow.
  EXPECT_EQ(shot.At(37, 1).attr, kWindow);
  EXPECT_EQ(shot.At(48, 25).attr, kWindow);
  EXPECT_EQ(shot.At(40, 12).attr, kWindow);
}

TEST(ShowHelp, MonochromeColours) {
  HelpFixture h(25, DisplayClass::kMonochrome);
  const KeyReadShot& shot = h.Show("Q: quit\r\n");
  // The background is 0 here, so the yellow head is 0E and plain text 07. "Q:" takes columns 2 and
  // 3 and the space column 4, which puts the "q" in column 5.
  EXPECT_EQ(shot.At(2, 3), (Cell{'Q', 0x0E}));
  EXPECT_EQ(shot.At(3, 3), (Cell{':', 0x0E}));
  EXPECT_EQ(shot.At(5, 3), (Cell{'q', 0x07}));
  EXPECT_EQ(shot.At(40, 1).attr, 0x0E);
  EXPECT_EQ(shot.At(1, 1), (Cell{0xDA, 0x07}));
}

TEST(ShowHelp, ShowsAsManyLinesAsTheScreenHolds) {
  struct Case {
    int rows, lines, shown;
  };
  // The window holds rows - 4 lines: 21 of 25 rows, 39 of 43, 46 of 50. The cases have files that
  // are longer than that, exactly as long, and shorter.
  const Case cases[] = {{25, 30, 21}, {25, 21, 21}, {25, 5, 5}, {43, 60, 39}, {50, 60, 46}};
  for (const Case& c : cases) {
    std::string file;
    for (int i = 1; i <= c.lines; ++i) file += "line " + std::to_string(i) + "\r\n";
    HelpFixture h(c.rows);
    const KeyReadShot& shot = h.Show(file);
    for (int i = 1; i <= c.shown; ++i) {
      EXPECT_EQ(shot.Text(2, i + 2, 78), Inner("line " + std::to_string(i))) << c.rows;
    }
    // Covers what lies between the last line shown and the bottom frame: only row 24 for 21 lines
    // on 25 rows, but rows 8 to 24 for 5 lines.
    for (int row = c.shown + 3; row <= c.rows - 1; ++row) {
      EXPECT_EQ(shot.Text(2, row, 78), Inner("")) << c.rows << " rows, row " << row;
    }
    EXPECT_EQ(shot.Text(33, c.rows, 15), " Press any key ");
  }
}

// A CR is held back until the next byte is known: in "a\rb\r\n" the first is kept because "b"
// follows, the second dropped because LF follows. The 10,000-byte line stays under the 16,384
// bytes one line may take, so its rest is skipped and "next" lands on row 4. In the 100,000 bytes
// without a line end the first line uses up exactly the C's, and the D's start on the next row.
TEST(ShowHelp, LineEndsAndAnyByte) {
  struct Case {
    const char* what;
    std::string file;
    std::vector<std::string> rows;  // rows 3, 4, ...
  };
  // clang-format off
  const Case cases[] = {
      {"CR LF", "one\r\ntwo\r\n", {"one", "two", ""}},
      {"LF", "one\ntwo\n", {"one", "two", ""}},
      {"no line end at the end", "one\r\ntwo", {"one", "two", ""}},
      {"empty lines", "\r\n\r\nthree\r\n", {"", "", "three"}},
      {"a lone CR is a character", "a\rb\r\n", {"a\rb", ""}},
      {"bytes of any value", std::string("\x00\x01\x1A\x7F\xFF\xDB", 6) + "\r\n",
       {std::string("\x00\x01\x1A\x7F\xFF\xDB", 6)}},
      {"a 10,000-byte line", std::string(10000, 'A') + "\r\nnext\r\n",
       {std::string(78, 'A'), "next", ""}},
      {"the rest past 255 is skipped", std::string(300, 'B') + "\r\nafter\r\n",
       {std::string(78, 'B'), "after", ""}},
      // A file without line ends is taken 16 KB a line, never read to its end.
      {"no line end in 100,000 bytes", std::string(16384, 'C') + std::string(83616, 'D'),
       {std::string(78, 'C'), std::string(78, 'D'), std::string(78, 'D')}},
  };
  // clang-format on
  for (const Case& c : cases) {
    HelpFixture h;
    const KeyReadShot& shot = h.Show(c.file);
    for (size_t i = 0; i < c.rows.size(); ++i) {
      EXPECT_EQ(shot.Text(2, 3 + static_cast<int>(i), 78), Inner(c.rows[i])) << c.what;
    }
    // An intact bottom row shows that no line of the file was drawn over the frame.
    EXPECT_EQ(shot.Text(1, 25, 80), kBottom) << c.what;
  }
}

// The line is cut to 255 bytes before the colon is looked for, so a colon after 260 characters is
// gone and nothing turns yellow. After 90 characters, as in the test of the heads, it survives the
// cut and the whole visible row is yellow.
TEST(ShowHelp, ColonPastTheFirst255BytesIsNoHead) {
  HelpFixture h;
  const KeyReadShot& shot = h.Show(std::string(260, 'c') + ": late\r\n");
  for (int col = 2; col <= 79; ++col) EXPECT_EQ(shot.At(col, 3).attr, kWindow) << col;
}

TEST(ShowHelp, AnyKeyBringsBackTheBarsAndThePage) {
  HelpFixture h;
  h.Write("HELP.DOC", "F1: help\r\n");
  FindHelpFile(h.f.v);
  // Away from the first line, so a page redrawn from the top of the document would not match the
  // picture taken before.
  h.f.v.view.FirstLine = 10;
  DrawBars(h.f.v);
  DrawPage(h.f.v);
  const std::vector<Cell> before = h.Cells();
  // An extended key closes the window like a plain one and counts as a single key: the "z" behind
  // it must still be queued afterwards.
  h.f.platform->PressExtended(keys::kF1);
  h.f.platform->Press("z");
  ShowHelp(h.f.v);
  ASSERT_EQ(h.recorder.shots.size(), 1u);
  EXPECT_EQ(h.recorder.shots[0].Text(1, 1, 80), kTop);
  EXPECT_EQ(h.f.platform->keys_queued(), 1u);
  EXPECT_TRUE(h.Cells() == before) << h.f.platform->ScreenDump();
}

// The first line of a help text as the window shows it.
std::string FirstLine(std::string_view text) {
  // Without a CR LF, find gives npos and the whole text is taken. The line has to fit in 78
  // columns for Inner to pad it.
  return Inner(std::string(text.substr(0, text.find("\r\n"))));
}

TEST(ShowHelp, WhichTextIsShown) {
  struct Case {
    const char* what;
    bool publishers;    // the program carries its publisher's help text
    bool file;          // a HELP.DOC in the current directory
    bool delete_it;     // gone between the look-up and the showing
    std::string first;  // row 3 of the window
  };
  const std::string built_in = FirstLine(BuiltInHelp());
  // clang-format off
  const Case cases[] = {
      {"no file: the built-in help", false, false, false, built_in},
      {"a HELP.DOC takes the built-in help's place", false, true, false, Inner("File: text")},
      {"a file gone after the look-up", false, true, true, built_in},
      {"the publisher's text before any file", true, true, false, Inner("Own: help")},
  };
  // clang-format on
  for (const Case& c : cases) {
    HelpFixture h;
    // With PublishersHelp set, ShowHelp neither searches nor opens a file, so the HELP.DOC written
    // below must not appear.
    if (c.publishers) {
      h.f.v.help.CarriedHelp = "Own: help\r\n";
      h.f.v.help.PublishersHelp = true;
    }
    if (c.file) h.Write("HELP.DOC", "File: text\r\n");
    // The look-up has to come before the removal. HelpFound then stays true, ShowHelp tries to
    // open the missing file, and the failed open leads to the carried text. In the other cases
    // ShowHelp does any look-up itself.
    if (c.delete_it) {
      FindHelpFile(h.f.v);
      std::filesystem::remove(h.root() + "/HELP.DOC");
    }
    h.f.platform->Press("x");
    ShowHelp(h.f.v);
    // Stops the test here, as the lines below index the first shot.
    ASSERT_EQ(h.recorder.shots.size(), 1u) << c.what;
    EXPECT_EQ(h.recorder.shots[0].Text(2, 3, 78), c.first) << c.what;
    EXPECT_EQ(h.recorder.shots[0].Text(1, 25, 80), kBottom) << c.what;
  }
}

TEST(ShowHelp, NoPlaceIsSearchedBeforeTheFirstHelp) {
  HelpFixture h;  // started: the first screen is drawn
  EXPECT_FALSE(h.f.v.help.HelpLookedUp);
  EXPECT_NE(h.f.Row(1).find("<H>elp, <I>nfo"), std::string::npos) << h.f.Row(1);
  // Written only after the viewer has started, so finding it shows that the search runs when the
  // help is first asked for.
  h.Write("HELP.DOC", "Keys: text\r\n");
  h.f.platform->Press("x");
  ShowHelp(h.f.v);
  EXPECT_TRUE(h.f.v.help.HelpLookedUp);
  EXPECT_EQ(h.f.v.help.HelpFilePath, JoinPath(h.root(), "HELP.DOC"));
}

TEST(ShowHelp, UnreadableFileGivesAnEmptyWindow) {
  HelpFixture h;
  // The open succeeds, so ShowHelp does not fall back on the carried text. The first read fails,
  // the reader reports its end, and the window is drawn with no lines.
  std::filesystem::create_directory(h.root() + "/dir");
  h.f.v.help.HelpFilePath = h.root() + "/dir";  // opens, but every read fails
  h.f.v.help.HelpFound = true;
  // Without this flag ShowHelp would run the look-up and overwrite the path set above.
  h.f.v.help.HelpLookedUp = true;
  h.f.platform->Press("x");
  ShowHelp(h.f.v);
  ASSERT_EQ(h.recorder.shots.size(), 1u);
  const KeyReadShot& shot = h.recorder.shots[0];
  EXPECT_EQ(shot.Text(1, 1, 80), kTop);
  EXPECT_EQ(shot.Text(2, 3, 78), Inner(""));
  EXPECT_EQ(shot.Text(1, 25, 80), kBottom);
}

// The places are tried in order and the first match wins: current directory, PATH, the
// executable's directory, the data directory. The last is worked out from the text of the
// executable's directory: "{root}/bin" loses its last part and gives "{root}/share/docviewer",
// even where no bin directory exists.
TEST(FindHelpFile, CurrentDirectoryThenPath) {
  struct Case {
    const char* what;
    std::vector<std::string> files;
    bool path_set;
    std::string path;  // "{root}" is the current directory
    std::string found;
    std::string own = "";  // the directory of the viewer's executable
  };
  // clang-format off
  const Case cases[] = {
      {"current directory beats PATH", {"HELP.DOC", "bin/HELP.DOC"}, true, "{root}/bin",
       "{root}/HELP.DOC"},
      {"along PATH", {"bin/HELP.DOC", "usr/HELP.DOC"}, true, "{root}/none:{root}/usr:{root}/bin",
       "{root}/usr/HELP.DOC"},
      {"a relative PATH element is made absolute", {"bin/HELP.DOC"}, true, "bin",
       "{root}/bin/HELP.DOC"},
      {"any case", {"bin/help.doc"}, true, "{root}/bin", "{root}/bin/help.doc"},
      {"a directory does not count", {"HELP.DOC/x"}, true, "", ""},
      {"PATH not set", {"HELP.DOC"}, false, "", "{root}/HELP.DOC"},
      {"nowhere", {"bin/other"}, true, "{root}/bin", ""},
      {"beside the executable", {"own/HELP.DOC"}, true, "{root}/bin", "{root}/own/HELP.DOC",
       "{root}/own"},
      {"beside the executable, PATH not set", {"own/help.doc"}, false, "",
       "{root}/own/help.doc", "{root}/own"},
      {"PATH before the executable's directory", {"own/HELP.DOC", "bin/HELP.DOC"}, true,
       "{root}/bin", "{root}/bin/HELP.DOC", "{root}/own"},
      {"the current directory before the executable's", {"own/HELP.DOC", "HELP.DOC"}, true,
       "{root}/bin", "{root}/HELP.DOC", "{root}/own"},
      {"the prefix's data directory last", {"share/docviewer/HELP.DOC"}, true, "{root}/usr",
       "{root}/share/docviewer/HELP.DOC", "{root}/bin"},
      {"beside the executable before the data directory",
       {"bin/HELP.DOC", "share/docviewer/HELP.DOC"}, false, "", "{root}/bin/HELP.DOC",
       "{root}/bin"},
  };
  // clang-format on
  for (const Case& c : cases) {
    HelpFixture h;
    const auto with_root = [&h](std::string s) {
      // Replaces until no mark is left, so a PATH with several elements is filled in whole. The
      // root itself must not contain the mark, or the loop would not end.
      for (size_t at; (at = s.find("{root}")) != std::string::npos;) s.replace(at, 6, h.root());
      return s;
    };
    for (const std::string& file : c.files) h.Write(file, "x\r\n");
    // A PATH that is not set and one that is empty are separate cases.
    if (c.path_set) {
      h.f.platform->SetEnv("PATH", with_root(c.path));
    } else {
      h.f.platform->UnsetEnv("PATH");
    }
    // An empty directory makes the look-up leave out both the executable's directory and the data
    // directory derived from it.
    h.f.platform->set_executable_directory(with_root(c.own));
    FindHelpFile(h.f.v);
    EXPECT_EQ(h.f.v.help.HelpFilePath, with_root(c.found)) << c.what;
    EXPECT_EQ(h.f.v.help.HelpFound, !c.found.empty()) << c.what;
  }
}

TEST(FindHelpFile, LongPathIsCutTo80Characters) {
  HelpFixture h;
  const std::string dir = std::string(60, 'd');
  h.Write(dir + "/HELP.DOC", "Keys: text\r\n");
  // A relative element: "ddd.../HELP.DOC" has 60 + 9 = 69 characters and passes the first cut
  // whole. Only when the current directory is put in front does the path grow past 80 and lose its
  // end.
  h.f.platform->SetEnv("PATH", dir);
  FindHelpFile(h.f.v);
  // The test needs a root of at least 11 characters, since 11 + 1 + 60 + 9 = 81; with a shorter
  // one nothing would be cut.
  ASSERT_GT(h.root().size() + 1 + dir.size() + 9, 80u);
  // Found refers to the search, not to the path that is kept: it stays true although the cut path
  // names no file.
  EXPECT_TRUE(h.f.v.help.HelpFound);
  EXPECT_EQ(h.f.v.help.HelpFilePath, (h.root() + "/" + dir + "/HELP.DOC").substr(0, 80));
  h.f.platform->Press("x");
  ShowHelp(h.f.v);  // the cut path does not open: the built-in help instead
  ASSERT_EQ(h.recorder.shots.size(), 1u);
  EXPECT_EQ(h.recorder.shots[0].Text(2, 3, 78), FirstLine(BuiltInHelp()));
}

// The help file shipped with the viewer fits a 25-row screen whole.
TEST(ShippedHelpFile, FitsTheWindowOfA25RowScreen) {
  // Two steps up from this source file is the top of the source tree, so the test needs that tree
  // in place when it runs.
  const std::filesystem::path source =
      std::filesystem::path(__FILE__).parent_path().parent_path() / "manuscripts" / "HELP.DOC";
  std::ifstream in(source, std::ios::binary);
  ASSERT_TRUE(in) << source;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The loop below relies on this: without a final CR LF, find would give npos, npos + 2 wraps
  // round to 1, and the loop would start over for ever.
  ASSERT_TRUE(bytes.ends_with("\r\n"));
  std::vector<std::string> lines;
  for (size_t start = 0; start < bytes.size();) {
    const size_t end = bytes.find("\r\n", start);
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  // 25 rows less the 4 that the window keeps for its frame and the blank rows inside it.
  EXPECT_LE(lines.size(), 21u);
  for (const std::string& line : lines) {
    EXPECT_LE(line.size(), 78u) << line;
    EXPECT_NE(line.find(": "), std::string::npos) << "a head: " << line;
    // Holds for either signedness of char: a byte of 80h or more is below the space when char is
    // signed and above the tilde when it is not.
    for (char c : line) EXPECT_TRUE(c >= ' ' && c <= '~') << int(c) << " in " << line;
  }
  HelpFixture h;
  const KeyReadShot& shot = h.Show(bytes);
  EXPECT_EQ(shot.Text(2, 3, 78), Inner(lines.front()));
  EXPECT_EQ(shot.Text(2, 2 + static_cast<int>(lines.size()), 78), Inner(lines.back()));
}

}  // namespace
