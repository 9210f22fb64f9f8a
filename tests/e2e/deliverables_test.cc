// The two documents as delivered: their images, and the programs installed into a prefix.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "document/embedded_help.h"
#include "document/image_check.h"
#include "document/project_version.h"
#include "launch/path_search.h"
#include "launch/program_line.h"
#include "search/find_text.h"
#include "tests/fixtures/viewer_fixture.h"
#include "tests/harness/e2e_files.h"
#include "tests/harness/e2e_session.h"
#include "viewer/manuscript_out.h"

namespace {

// Returns the file's bytes untranslated. A path that cannot be opened gives an empty vector rather
// than an error, because the stream iterator then equals the end at once.
std::vector<uint8_t> ReadImage(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Deliverables, ImagesPassTheCheckWithoutWarnings) {
  struct Case {
    const char* path;
    int blocks;
  };
  for (const Case& c : {Case{CATALOGUE_IMAGE, 2}, Case{MANUAL_IMAGE, 1}}) {
    const std::vector<uint8_t> image = ReadImage(c.path);
    const ImageReport r = CheckImage(image);
    EXPECT_EQ(r.blocks, c.blocks) << c.path;
    // The message calls front() only when the expectation fails, and it fails only when the list
    // has an element. The same holds for the warnings.
    EXPECT_TRUE(r.faults.empty()) << c.path << ": " << r.faults.front();
    EXPECT_TRUE(r.warnings.empty()) << c.path << ": " << r.warnings.front();
    // The header is read in place at the start of the image, so h refers into the vector and must
    // not outlive it.
    const DocHeader& h = *reinterpret_cast<const DocHeader*>(image.data());
    EXPECT_EQ(h.InfoLineCount, 8) << c.path;
    EXPECT_EQ(h.PageBreakChar, '~') << c.path;
    EXPECT_EQ(h.LeftMargin, 0) << c.path;
    EXPECT_EQ(h.Compressed, 1) << c.path;
    EXPECT_EQ(h.BackdropOn, 0) << c.path;
    // The block count also tells the two documents apart here: the two-block catalogue must hold
    // 3, the one-block manual 1.
    EXPECT_EQ(h.OutputPermission, c.blocks == 2 ? 3 : 1) << c.path;
    EXPECT_GE(h.SectionCount, 2) << c.path;
  }
}

// Keeps the screen as it was when the first key was waited for.
class FirstScreen : public MemoryPlatform {
 public:
  // An empty rows vector marks the first call. Later calls leave the picture alone, and each call
  // still takes its key from the base class. Screen row 1 is stored as rows[0].
  BiosKey ReadKey(bool wake_on_resize) override {
    if (rows.empty())
      for (int r = 1; r <= TextRows(); ++r) rows.push_back(RowText(r));
    return MemoryPlatform::ReadKey(wake_on_resize);
  }
  std::vector<std::string> rows;
};

// A viewer over a delivered image, in-process.
struct Delivered {
  // Members are built in the order they are declared, so the platform and the image both exist
  // before MakeViewer is given them. Moving v above either would hand it an object not yet
  // constructed.
  explicit Delivered(const char* path)
      : image(ReadImage(path)), v(MakeViewer(&platform, image, {})) {
    InitModules(v);
  }
  FirstScreen platform;
  std::vector<uint8_t> image;
  Viewer v;
};

TEST(Deliverables, CatalogueOpensOnItsMenuInTwoColumns) {
  Delivered d(CATALOGUE_IMAGE);
  const int n = d.v.header().SectionCount;
  ASSERT_GE(n, 17);
  ASSERT_LE(n, 32);
  // The key is queued first because StartViewer runs in this thread and reads its keys before it
  // returns.
  d.platform.Press("c");
  StartViewer(d.v);
  ASSERT_FALSE(d.platform.rows.empty());
  // Column 1 holds the larger half; item a + 1 heads column 2 on the same row as item 1.
  const int a = n - n / 2;
  // With 17 sections a is 17 - 8 = 9, so item 10 is compared with item 1; with 18 it is 18 - 9 =
  // 9, again item 10.
  const std::string first(d.v.header().SectionTitle(1).view());
  const std::string second_column(d.v.header().SectionTitle(a + 1).view());
  bool same_row = false;
  for (const std::string& row : d.platform.rows) {
    const size_t x1 = row.find(first), x2 = row.find(second_column);
    // Both offsets are unsigned, so a second title to the left of the first wraps to a huge
    // difference and cannot pass as 40. If several rows hold both titles, the last one decides.
    if (x1 != std::string::npos && x2 != std::string::npos) same_row = x2 - x1 == 40;
  }
  EXPECT_TRUE(same_row) << "columns 40 apart";
  EXPECT_NE(d.platform.rows.back().find("Select with arrow keys"), std::string::npos);
}

TEST(Deliverables, ASearchNearTheEndOfTheCatalogueFindsItInBlockTwo) {
  Delivered d(CATALOGUE_IMAGE);
  d.platform.Press("c");
  StartViewer(d.v);
  const DocHeader& h = d.v.header();
  // The last line with a word of six letters or more.
  std::string word;
  int line = 0;
  // Walks back from the last line and stops after the first line that yields a word. Within that
  // line a later word replaces an earlier one.
  for (int n = d.v.page.LineCount; n > 0 && word.empty(); --n) {
    const LineText t = GetLineText(d.v.doc, static_cast<uint16_t>(n), false);
    std::string w;
    // The added space ends a word that runs to the end of the line, which would otherwise never be
    // tested for length.
    for (char c : std::string(t.view()) + " ") {
      // Anything but a to z ends a word, a capital included, so "Catalogue" would give "atalogue".
      if (c >= 'a' && c <= 'z') {
        w += c;
      } else {
        if (w.size() >= 6) {
          word = w;
          line = n;
        }
        w.clear();
      }
    }
  }
  ASSERT_FALSE(word.empty());
  // Without this the word could come from block 1, and the search below would prove nothing about
  // block 2.
  ASSERT_GT(line, h.BlockLastLineOf(1));
  d.v.search.SearchText = word;
  d.v.search.UpperSearchText = word;
  // The shift is right only because the word holds nothing but a to z: 'q' becomes 'Q'.
  for (char& c : d.v.search.UpperSearchText) c = static_cast<char>(c - 'a' + 'A');
  // Starting one line past block 1 keeps an earlier occurrence of the word from being found first.
  d.v.search.SearchFirst = static_cast<uint16_t>(h.BlockLastLineOf(1) + 1);
  d.v.search.SearchLast = d.v.page.LineCount;
  d.v.search.ResumeLine = d.v.search.SearchFirst;
  FindText(d.v, true);
  ASSERT_GT(d.v.search.ResumeLine, d.v.search.SearchFirst) << word;
  EXPECT_GT(d.v.search.ResumeLine - 1, h.BlockLastLineOf(1)) << "the hit is in block 2";
}

TEST(Deliverables, EveryProgramLineNamesAProgramOfThisMachine) {
  for (const char* path : {CATALOGUE_IMAGE, MANUAL_IMAGE}) {
    Delivered d(path);
    // The in-memory platform is given the real PATH, since the programs are looked for on this
    // machine. The fixed list serves when PATH is unset.
    d.platform.SetEnv("PATH", std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin");
    int programs = 0;
    for (int n = 1; n <= d.v.page.LineCount; ++n) {
      if (!IsProgramLine(d.v, static_cast<uint16_t>(n))) continue;
      ProgramLine line;
      ASSERT_TRUE(
          ParseProgramLine(GetLineText(d.v.doc, static_cast<uint16_t>(n), true).view(), &line));
      ++programs;
      EXPECT_NE(SearchPath(d.platform, line.name, d.platform.GetEnv("PATH")), "")
          << path << " line " << n << ": " << line.name;
    }
    // Keeps the test from passing merely because no line was recognised as a program line.
    EXPECT_GT(programs, 0) << path;
  }
}

TEST(Deliverables, TheCatalogueSentToAFileHasItsProgramLinesWhole) {
  // As its "Try it" section says: the screen shows the caption, a file the whole line.
  const std::vector<uint8_t> image = ReadImage(CATALOGUE_IMAGE);
  Document doc;
  ASSERT_TRUE(BindDocument(image, &doc));
  const ManuscriptText out = WholeManuscriptText(doc, TextConventions{});
  ASSERT_TRUE(out.allowed);
  // The newlines on both sides pin the whole line, so a caption alone, or a line with text after
  // it, would not match.
  EXPECT_NE(out.text.find("\n[X:date]Show today's date and time\n"), std::string::npos);
  EXPECT_NE(out.text.find("sent to a file, a line is written whole"), std::string::npos);
  // Each of them shows what it finds, so none may return to the page before a key is pressed.
  EXPECT_EQ(out.text.find("[X -P"), std::string::npos);
}

TEST(Deliverables, TheBuiltInHelpShowsWholeOnTheSmallestScreen) {
  // 24 rows leave 20 for help lines; the window is 78 columns wide inside its frame.
  std::istringstream in{std::string(BuiltInHelp())};
  int lines = 0;
  for (std::string line; std::getline(in, line); ++lines) {
    // getline removes the line feed and leaves the carriage return. This check also guarantees at
    // least one character, so size() - 1 below cannot wrap; a full line of 78 has size 79.
    ASSERT_TRUE(line.ends_with('\r')) << "a DOS text file: " << line;
    EXPECT_LE(line.size() - 1, 78u) << line;
  }
  EXPECT_GT(lines, 0);
  EXPECT_LE(lines, 20);
}

TEST(Deliverables, OptionsAnswerEvenIntoAPipe) {
  struct Case {
    const char* program;
    const char* arg;
    std::string first_line;  // of standard output and standard error together
    // Cases that leave this out expect a normal exit; the unknown options expect 2.
    int status = 0;
  };
  const std::string version(ProjectVersion());
  const Case cases[] = {
      {"catview", "--help", "usage: catview [COLOUR]"},
      {"manview", "-h", "usage: manview [COLOUR]"},
      {"docview", "--help", "usage: docview IMAGE [COLOUR]"},
      {"docview", "-h", "usage: docview IMAGE [COLOUR]"},
      {"docbuild", "--help", "usage: docbuild SOURCE -o IMAGE"},
      {"catview", "--version", "catview " + version + "\n"},
      {"manview", "--version", "manview " + version + "\n"},
      {"docview", "--version", "docview " + version + "\n"},
      {"docbuild", "--version", "docbuild " + version + "\n"},
      {"catview", "--colour", "catview: unknown option --colour\nusage: catview [COLOUR]\n", 2},
      {"manview", "-v", "manview: unknown option -v\nusage: manview [COLOUR]\n", 2},
  };
  for (const Case& c : cases) {
    // popen reads standard output alone, so 2>&1 is needed to catch the error messages.
    const std::string command =
        std::string("'") + BUILD_DIR + "/" + c.program + "' " + c.arg + " 2>&1";
    std::FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr) << command;
    std::string out;
    char buffer[4096];
    // Reads to the end before pclose, so the program is not cut off while still writing.
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    const int status = pclose(pipe);
    // WEXITSTATUS means something only after a normal exit, so WIFEXITED is tested first and a
    // program killed by a signal fails.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.status) << command;
    EXPECT_EQ(out.substr(0, c.first_line.size()), c.first_line) << command;
  }
}

TEST(Deliverables, InstalledProgramsRunFromAPrefix) {
  // The process id keeps concurrent runs apart, and the removal below clears a tree left under the
  // same name.
  const std::filesystem::path prefix =
      std::filesystem::temp_directory_path() / (std::to_string(getpid()) + "_deliverables_prefix");
  std::filesystem::remove_all(prefix);
  const std::string install = std::string("'") + CMAKE_COMMAND + "' --install '" + BUILD_DIR +
                              "' --prefix '" + prefix.string() + "' > /dev/null";
  ASSERT_EQ(std::system(install.c_str()), 0);
  const std::filesystem::path bin = prefix / "bin";
  for (const char* f : {"catview", "manview", "docview", "docbuild"})
    EXPECT_TRUE(std::filesystem::exists(bin / f)) << f;
  // With no copy beside the programs, the help shown later must come from the data directory.
  EXPECT_FALSE(std::filesystem::exists(bin / "HELP.DOC"));
  const std::filesystem::path help = prefix / "share/docviewer/HELP.DOC";
  ASSERT_TRUE(std::filesystem::exists(help));
  // The added line exists only in this copy, so seeing it on the screen tells the installed file
  // from the built-in help.
  std::ofstream(help, std::ios::app) << "Installed: the prefix's own\r\n";  // closed at once
  for (const char* page : {"catview.1.gz", "manview.1.gz", "docview.1.gz", "docbuild.1.gz"})
    EXPECT_TRUE(std::filesystem::exists(prefix / "share/man/man1" / page)) << page;
  for (const char* f : {"HELP.DOC", "catalogue.txt", "manual.txt", "guide.txt"})
    EXPECT_TRUE(std::filesystem::exists(prefix / "share/docviewer" / f)) << f;
  for (const char* f : {"FORMAT.md", "copyright", "changelog.gz"})
    EXPECT_TRUE(std::filesystem::exists(prefix / "share/doc/docviewer" / f)) << f;
  for (const char* program : {"catview", "manview", "docview", "docbuild"}) {
    std::ifstream in(bin / program, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The length of 8 keeps the final NUL, which a plain C string would drop. Section names end
    // with one in an ELF file, so this looks for the section's name.
    EXPECT_EQ(bytes.find(std::string(".symtab\0", 8)), std::string::npos)
        << program << " is installed with its symbol table";
  }

  for (const char* program : {"catview", "manview"}) {
    SCOPED_TRACE(program);
    E2eSession s;
    // An ASSERT inside a helper returns from that helper only; the wrapper makes this test stop
    // too.
    ASSERT_NO_FATAL_FAILURE(
        s.Start({(bin / program).string()}, "Select with arrow keys", {.env = {PathFirst(bin)}}));
    ASSERT_NO_FATAL_FAILURE(s.Answer("c", "F1, <M>enu, <I>nfo"));
    {
      SCOPED_TRACE("HELP.DOC found in the prefix's data directory");
      ASSERT_NO_FATAL_FAILURE(s.Key("F1"));
      EXPECT_TRUE(s.Has("Installed: the prefix's own"));
      ASSERT_NO_FATAL_FAILURE(s.Type(" "));
    }
    ASSERT_NO_FATAL_FAILURE(s.Quit());
  }

  // The installed docbuild makes a program from the installed example, with the viewer
  // installed beside it; the format it follows is where docbuild(1) says.
  const std::filesystem::path docs = prefix / "share/doc/docviewer";
  EXPECT_TRUE(std::filesystem::exists(docs / "FORMAT.md"));
  const std::filesystem::path guide = prefix / "guide";
  const std::string make = "'" + (bin / "docbuild").string() + "' --quiet '" +
                           (docs / "guide.txt").string() + "' --program -o '" + guide.string() +
                           "'";
  ASSERT_EQ(std::system(make.c_str()), 0) << make;
  E2eSession s;
  // The guide is started by its own path with no image argument, so it must carry both viewer and
  // document.
  ASSERT_NO_FATAL_FAILURE(s.Start({guide.string()}, "Select with arrow keys"));
  ASSERT_NO_FATAL_FAILURE(s.Answer("c", "Welcome to A Short Guide."));
  ASSERT_NO_FATAL_FAILURE(s.Quit());
  std::filesystem::remove_all(prefix);
}

}  // namespace
