// The publisher's commands as a publisher runs them: docbuild making programs and writing its
// output, the programs it makes, and docview refusing what is not an image.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "document/doc_header.h"
#include "document/image_slot.h"
#include "tests/harness/e2e_files.h"
#include "tests/harness/e2e_session.h"

namespace {

namespace fs = std::filesystem;

// The tests build this text with docbuild through the shell, then judge the exit status, the
// captured streams, the files left in the directory and, for programs and docview, the screen of a
// pseudo-terminal. The title shows on row 1 and the two body lines on rows 2 and 3, which
// ExpectFirstPage relies on. The text must stay small enough for one block, since several tests
// compare the image's size with ImageSize(1).
constexpr const char* kManuscript =
    "title: Publish Test\n"
    "---\n"
    "The first line of the published document.\n"
    "{A}A highlighted second line.{/A}\n";

// The status stays -1 when the shell did not exit by itself, so it equals neither the 0 of success
// nor the 2 expected of a refusal.
struct Ran {
  int status = -1;
  std::string out, err;
};

// Inside single quotes the shell takes every character as it is except the quote itself, so that
// one closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Each test has a directory of its own, with the manuscript guide.txt in it.
class Publish : public ::testing::Test {
 protected:
  // The directory member exists before SetUp runs, so the source path can be made from it here. A
  // test that needs another manuscript writes over the same file.
  void SetUp() override {
    source_ = dir_ / "guide.txt";
    WriteBytes(source_, kManuscript);
  }

  // Runs a shell command line; stdout goes where `stdout_to` says, or is kept.
  Ran Shell(const std::string& command, const std::string& stdout_to = "") {
    // Both capture files have fixed names, so calls to Shell must not overlap. The redirections
    // are appended to the end of the line and so bind to its last command only: with "a && b" the
    // output of a is not captured. A command line that does its own redirecting has to be put in
    // parentheses.
    const fs::path out = dir_ / "run.out", err = dir_ / "run.err";
    const std::string line = command + " > " + Quote(stdout_to.empty() ? out.string() : stdout_to) +
                             " 2> " + Quote(err.string());
    Ran r;
    const int raw = std::system(line.c_str());
    // std::system returns a wait status, not the exit code, so the code has to be taken out of it;
    // without this an exit with 2 would not compare equal to 2.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    // With a target given, run.out is never made and the kept output is empty; only stderr can be
    // examined then. Removing the missing run.out below returns false and does not throw.
    r.out = stdout_to.empty() ? Slurp(out) : "";
    r.err = Slurp(err);
    fs::remove(out);
    fs::remove(err);
    return r;
  }
  Ran Docbuild(const std::string& args, const std::string& stdout_to = "") {
    return Shell(Quote(DOCBUILD_PATH) + " " + args, stdout_to);
  }
  // Makes a program of the test manuscript; its path.
  std::string MakeProgram(const std::string& name) {
    const std::string program = (dir_ / name).string();
    const Ran r = Docbuild(Quote(source_.string()) + " --program -o " + Quote(program));
    // A fatal assertion needs a function that returns void, so a failed build is only recorded
    // here and the caller still gets the path, perhaps of a file that does not exist.
    EXPECT_EQ(r.status, 0) << r.err;
    return program;
  }
  // The temporary files that docbuild left in the directory.
  std::vector<std::string> Leftovers() {
    std::vector<std::string> names;
    // Only the directory itself is listed, not what lies below it. That is enough for outputs
    // written directly into it.
    for (const fs::directory_entry& e : fs::directory_iterator(dir_.string()))
      if (e.path().filename().string().starts_with(".docbuild-"))
        names.push_back(e.path().filename().string());
    return names;
  }

  TempDir dir_{"publish"};
  fs::path source_;
};

// The mask can be read only by setting another one, so it is zero for a moment and then put back.
// It belongs to the whole process: a file made by another thread between the two calls would get
// the wider mode.
mode_t CurrentUmask() {
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}

// Starts a program on a pty: it shows the first page and quits on Q.
void ExpectFirstPage(const std::string& program) {
  E2eSession s;
  ASSERT_NO_FATAL_FAILURE(s.Start({program}, "The first line of the published document."));
  // The title is 12 characters long and the rest of the row is left out of the comparison. The row
  // after next holds the second body line, with its {A} and {/A} marks gone.
  EXPECT_EQ(s.Row(1).substr(0, 12), "Publish Test");
  EXPECT_EQ(s.Row(3), "A highlighted second line.");
  ASSERT_NO_FATAL_FAILURE(s.Quit());
}

TEST_F(Publish, AProgramShowsItsDocumentAlsoAfterStrip) {
  const std::string program = MakeProgram("guide");
  // The mask 07777 drops the file type and keeps the permission and set-id bits, so an unexpected
  // set-id bit would fail too. Under a umask of 027 the expected mode is 0755 & ~027 = 0750.
  struct stat st;
  ASSERT_EQ(stat(program.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0755u & ~CurrentUmask());
  ASSERT_NO_FATAL_FAILURE(ExpectFirstPage(program));

  const std::string stripped = (dir_ / "stripped").string();
  fs::copy_file(program, stripped);
  ASSERT_EQ(Shell("strip " + Quote(stripped)).status, 0);
  // If strip removed nothing, the page check that follows would only repeat the one before it.
  ASSERT_LT(fs::file_size(stripped), fs::file_size(program)) << "strip took something off";
  ASSERT_NO_FATAL_FAILURE(ExpectFirstPage(stripped));

  // The program made from the image gives the same program bytes.
  const std::string image = (dir_ / "guide.img").string();
  ASSERT_EQ(Docbuild(Quote(source_.string()) + " -o " + Quote(image)).status, 0);
  const std::string again = (dir_ / "again").string();
  const Ran r = Docbuild("--program " + Quote(image) + " -o " + Quote(again));
  ASSERT_EQ(r.status, 0) << r.err;
  // Comparing inside EXPECT_TRUE keeps a failure from printing two whole binaries. The equality
  // also lets the size of the first program stand for that of the second in the report checked
  // next.
  EXPECT_TRUE(Slurp(again) == Slurp(program));
  EXPECT_NE(r.out.find("program of " + std::to_string(fs::file_size(program)) + " bytes"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("compression ratio"), std::string::npos) << r.out;
  // The output exists by now, so this run replaces it, and must do so without a word on stdout.
  EXPECT_EQ(Docbuild("--quiet --program " + Quote(image) + " -o " + Quote(again)).out, "");
}

TEST_F(Publish, AWebPageIsTheViewerPageWithTheImageInIt) {
  const fs::path viewer = dir_ / "viewer.html";
  // A page this small has just what the test looks at: a title to be replaced, the empty element
  // that takes the document, and a script after it that must come through unchanged.
  WriteBytes(viewer,
             "<title>docview</title><script id=\"document\" "
             "type=\"application/octet-stream\"></script><script>viewer()</script>");
  const std::string image = (dir_ / "guide.img").string();
  ASSERT_EQ(Docbuild(Quote(source_.string()) + " -o " + Quote(image)).status, 0);
  // From the source and from the image, the same page; its title is its file's name.
  const std::string from_source = (dir_ / "guide.html").string();
  const std::string from_image = (dir_ / "again.html").string();
  Ran r = Docbuild(Quote(source_.string()) + " --html -o " + Quote(from_source) + " --viewer " +
                   Quote(viewer.string()));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("web page of " + std::to_string(fs::file_size(from_source)) + " bytes"),
            std::string::npos)
      << r.out;
  r = Docbuild("--quiet --html " + Quote(image) + " -o " + Quote(from_image) + " --viewer " +
               Quote(viewer.string()));
  ASSERT_EQ(r.status, 0) << r.err;
  // In the size sum below, the title loses the 7 characters of "docview" and gains the 5 of
  // "guide". The base64 part rounds up to whole groups: 4 bytes would take (4 + 2) / 3 * 4 = 8
  // characters.
  const std::string page = Slurp(from_source);
  EXPECT_TRUE(page.starts_with("<title>guide</title>")) << page.substr(0, 40);
  EXPECT_TRUE(page.ends_with("</script><script>viewer()</script>"));
  // The image in base64: 4 characters for every 3 bytes, with padding.
  EXPECT_EQ(page.size(), Slurp(viewer).size() - 7 + 5 + (fs::file_size(image) + 2) / 3 * 4);
  // The two pages have different titles, guide and again, after their file names, so they are
  // compared from the first script element on.
  const std::string again = Slurp(from_image);
  EXPECT_EQ(again.substr(again.find("<script")), page.substr(page.find("<script")));

  // A help text goes into the page's place for one, in code page 437 as into a program.
  WriteBytes(viewer,
             Slurp(viewer) + "<script id=\"help\" type=\"application/octet-stream\"></script>");
  // The é is two bytes in UTF-8 and one in code page 437, so the 11 bytes written here become 10.
  // Ten bytes are three full groups and one byte over, which is why the expected base64 has 16
  // characters and ends in two padding signs.
  WriteBytes(dir_ / "help.txt", "Own: caf\xC3\xA9\n");  // in the page "Own: caf", 0x82, LF
  r = Docbuild("--quiet --html " + Quote(image) + " -o " + Quote(from_image) + " --viewer " +
               Quote(viewer.string()) + " --help-text " + Quote((dir_ / "help.txt").string()));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(
      Slurp(from_image).ends_with("type=\"application/octet-stream\">T3duOiBjYWaCCg==</script>"))
      << Slurp(from_image).substr(Slurp(from_image).size() - 80);

  struct Case {
    std::string args;
    const char* message;
  };
  const std::string out = " -o " + Quote((dir_ / "x.html").string());
  const Case cases[] = {
      {Quote(source_.string()) + " --html --program" + out,
       "--program and --html make different files: give one"},
      {Quote(source_.string()) + " --html", "no PAGE: write -o PAGE.html"},
      {Quote(source_.string()) + " --html" + out + " --viewer " + Quote(source_.string()),
       "not a web viewer page: it has no place for the document"},
      {Quote(source_.string()) + " --viewer " + Quote(viewer.string()) + out,
       "--viewer is for --program or --html"},
  };
  for (const Case& c : cases) {
    r = Docbuild(c.args);
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  // One look after the loop covers all the refused commands, because those that name an output
  // name this same file.
  EXPECT_FALSE(fs::exists(dir_ / "x.html"));
}

TEST_F(Publish, CheckAndDecodeReadAProgram) {
  const std::string program = MakeProgram("guide");
  const std::string image = (dir_ / "guide.img").string();
  ASSERT_EQ(Docbuild(Quote(source_.string()) + " -o " + Quote(image)).status, 0);
  // The second name has no file behind it yet; its pass of the loop makes it by copying and
  // stripping the program. Both passes must decode to a source that builds the same image as the
  // manuscript does, so the comparison is between images and not between source texts, which may
  // differ in form.
  for (const std::string& file : {program, (dir_ / "stripped").string()}) {
    if (file != program) {
      fs::copy_file(program, file);
      ASSERT_EQ(Shell("strip " + Quote(file)).status, 0);
    }
    const Ran check = Docbuild("--check " + Quote(file));
    EXPECT_EQ(check.status, 0) << check.err;
    const Ran decode = Docbuild("--decode " + Quote(file));
    ASSERT_EQ(decode.status, 0) << decode.err;
    WriteBytes(dir_ / "decoded.txt", decode.out);
    const std::string rebuilt = (dir_ / "rebuilt.img").string();
    ASSERT_EQ(Docbuild(Quote((dir_ / "decoded.txt").string()) + " -o " + Quote(rebuilt)).status, 0);
    EXPECT_TRUE(Slurp(rebuilt) == Slurp(image)) << file;
  }
}

// F1 in a program that carries its publisher's help text: that text, stripped or not, before
// a HELP.DOC found along PATH; --check and --decode read the program as before.
TEST_F(Publish, AProgramCarriesThePublishersHelpText) {
  WriteBytes(dir_ / "help.txt", "Own: caf\xC3\xA9 help\nQ: quit\n");
  // This rival text lies in the directory that is handed to PathFirst below. Without it, the check
  // that "found on PATH" is not shown would hold whatever the viewer preferred.
  WriteBytes(dir_ / "HELP.DOC", "File: found on PATH\r\n");
  const std::string program = (dir_ / "guide").string();
  const Ran made = Docbuild(Quote(source_.string()) + " --program --help-text " +
                            Quote((dir_ / "help.txt").string()) + " -o " + Quote(program));
  ASSERT_EQ(made.status, 0) << made.err;
  const std::string stripped = (dir_ / "stripped").string();
  fs::copy_file(program, stripped);
  ASSERT_EQ(Shell("strip " + Quote(stripped)).status, 0);
  for (const std::string& file : {program, stripped}) {
    SCOPED_TRACE(file);
    E2eSession s;
    ASSERT_NO_FATAL_FAILURE(
        s.Start({file}, "The first line of the published document.", {.env = {PathFirst(dir_)}}));
    ASSERT_NO_FATAL_FAILURE(s.Answer("h", "Press any key"));
    EXPECT_TRUE(s.Has("Own: caf\u00E9 help")) << "in code page 437 and back";
    EXPECT_FALSE(s.Has("found on PATH"));
    // Leaving the help must bring the document back before the session can quit.
    ASSERT_NO_FATAL_FAILURE(s.Answer(" ", "The first line of the published document."));
    ASSERT_NO_FATAL_FAILURE(s.Quit());
    EXPECT_EQ(Docbuild("--check " + Quote(file)).status, 0);
    EXPECT_NE(Docbuild("--decode " + Quote(file)).out.find("A highlighted second line."),
              std::string::npos);
  }
}

TEST_F(Publish, AHelpTextThatCannotBeStoredIsRefused) {
  struct Case {
    const char* what;
    std::string text;
    const char* message;
  };
  // The three cases fail for different reasons: no bytes at all, too many bytes, and the euro
  // sign, which code page 437 does not have. The last message names the line, the others concern
  // the text as a whole.
  const Case cases[] = {
      {"empty", "", "the help text is empty"},
      {"too large", std::string(20000, 'x'), "the help text has 20000 bytes"},
      {"no glyph", "Keys: \xE2\x82\xAC\n", "line 1: the help text's character"},
  };
  for (const Case& c : cases) {
    WriteBytes(dir_ / "help.txt", c.text);
    const Ran r =
        Docbuild(Quote(source_.string()) + " --program --help-text " +
                 Quote((dir_ / "help.txt").string()) + " -o " + Quote((dir_ / "out").string()));
    EXPECT_EQ(r.status, 2) << c.what;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.what << ": " << r.err;
  }
  // The message must be about the combination of options, although the file x does not exist
  // either.
  EXPECT_NE(Docbuild(Quote(source_.string()) + " --help-text x -o y")
                .err.find("--help-text is for --program or --html"),
            std::string::npos);
}

TEST_F(Publish, ADamagedProgramSaysSoBeforeTouchingTheTerminal) {
  const std::string program = MakeProgram("guide");
  const std::string bytes = Slurp(program);
  // The marker gives the place of the slot within the program file, and the offsets of the slot's
  // fields are added to it. The string is built from a pair of iterators, so a zero byte in the
  // marker would not cut the search short.
  const std::array<uint8_t, kSlotMarkerSize> marker = SlotMarker();
  const size_t slot = bytes.find(std::string(marker.begin(), marker.end()));
  ASSERT_NE(slot, std::string::npos);
  struct Case {
    const char* what;
    size_t at;
    const char* message;
  };
  const Case cases[] = {
      {"a text byte", slot + offsetof(ImageSlot, image) + kHeaderSize + 3, "check does not match"},
      {"the length", slot + offsetof(ImageSlot, length) + 1, "length field is damaged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string damaged = bytes;
    // Flipping a single bit always changes the byte, whatever it was; writing a fixed value could
    // happen to store the same one again. 0x41, for example, becomes 0x01.
    damaged[c.at] = static_cast<char>(damaged[c.at] ^ 0x40);
    const fs::path path = dir_ / "damaged";
    WriteBytes(path, damaged);
    // The damaged copy is a newly written file, so it needs the execute permission before it can
    // be launched.
    fs::permissions(path, fs::perms::owner_all);
    E2eSession s;
    // Launch is used and not Start, because there is no first page to wait for: the program has to
    // end by itself.
    ASSERT_NO_FATAL_FAILURE(s.Launch({path.string()}));
    ASSERT_TRUE(s.term.WaitForExit(kE2eTimeoutMs));
    EXPECT_EQ(s.term.exit_status().code, 2);
    EXPECT_TRUE(s.Has("damaged: the document image")) << s.screen().Text();
    EXPECT_TRUE(s.Has(c.message)) << s.screen().Text();
    // This sequence switches an xterm to its alternate screen. If it is absent from the raw
    // output, the program stopped before it went to full-screen mode.
    EXPECT_EQ(s.term.output().find("\x1b[?1049h"), std::string::npos) << "terminal untouched";
    const Ran check = Docbuild("--check " + Quote(path.string()));
    EXPECT_EQ(check.status, 2);
    EXPECT_NE(check.err.find(c.message), std::string::npos) << check.err;
  }
}

TEST_F(Publish, OutputTargets) {
  // The symbolic links in the cases point at this file, so writing through a link would show as a
  // change in its text.
  const fs::path victim = dir_ / "victim.txt";
  // File names are commonly limited to 255 bytes. A name of 253 fits, but with ".tmp" added it
  // would have 257, so a temporary name made by lengthening the output's name could not be
  // created.
  const std::string long_name(253, 'n');
  struct Case {
    const char* what;
    std::function<void(const fs::path& out)> prepare;
    const char* out;
    bool written;
    const char* message;  // on stderr when not written
  };
  const Case cases[] = {
      {"absent", [](const fs::path&) {}, "out.img", true, ""},
      {"a regular file", [](const fs::path& o) { WriteBytes(o, "old"); }, "out.img", true, ""},
      {"a link at the old temporary name",
       [&](const fs::path& o) { fs::create_symlink(victim, o.string() + ".tmp"); }, "out.img", true,
       ""},
      {"a file at the old temporary name",
       [](const fs::path& o) { WriteBytes(o.string() + ".tmp", "mine"); }, "out.img", true, ""},
      {"a 253-character name", [](const fs::path&) {}, long_name.c_str(), true, ""},
      {"a symbolic link", [&](const fs::path& o) { fs::create_symlink(victim, o); }, "out.img",
       false, "is a symbolic link; docbuild replaces only a regular file"},
      {"a directory", [](const fs::path& o) { fs::create_directory(o); }, "out.img", false,
       "is a directory"},
      {"a FIFO", [](const fs::path& o) { mkfifo(o.c_str(), 0600); }, "out.img", false, "is a FIFO"},
      {"a missing directory", [](const fs::path&) {}, "missing/out.img", false,
       "cannot create a file in"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The text is written anew for each case, before prepare runs, so that damage done in one case
    // cannot fail the next.
    WriteBytes(victim, "victim");
    const fs::path out = dir_ / c.out;
    c.prepare(out);
    // The type is read without following links: a symbolic link must still be a link afterwards,
    // not merely lead to the same file. For the missing directory the type is "not found" both
    // times.
    const auto before = fs::symlink_status(out).type();
    const auto start = std::chrono::steady_clock::now();
    const Ran r = Docbuild(Quote(source_.string()) + " -o " + Quote(out.string()));
    // Opening a FIFO for writing waits until somebody reads it, and nobody does here. A quick
    // return shows that docbuild looked at the kind of file first.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(Slurp(victim), "victim") << "no other file touched";
    if (c.written) {
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(out)));
      EXPECT_EQ(fs::file_size(out), ImageSize(1));
    } else {
      EXPECT_EQ(r.status, 2);
      EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
      EXPECT_EQ(fs::symlink_status(out).type(), before) << "left as it was";
    }
    std::error_code ec;
    const fs::path old_temp = out.string() + ".tmp";
    // Only the case that puts "mine" there has a regular file at this name; the link case is
    // passed over because links are not followed. The error code overload matters for the long
    // name, whose 257 characters would otherwise make the call throw.
    if (fs::is_regular_file(fs::symlink_status(old_temp, ec))) {
      EXPECT_EQ(Slurp(old_temp), "mine");
    }
    EXPECT_TRUE(Leftovers().empty());
    // Clearing up is needed because most cases use the name out.img again. remove_all takes away a
    // directory as well as a file, and for a link only the link, not the victim behind it.
    fs::remove_all(out, ec);
    fs::remove(out.string() + ".tmp", ec);
  }
  // A device is refused before anything is created beside it.
  const Ran r = Docbuild(Quote(source_.string()) + " -o /dev/null");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("/dev/null: is a character device"), std::string::npos) << r.err;
}

// An output that is an input would replace it (a link to it counts): refused, the file kept.
TEST_F(Publish, AnOutputThatIsAnInputIsRefused) {
  // Note the difference: source is already quoted for the shell, while md is the bare path, which
  // is quoted where it goes into a command and used as it is for the file to keep.
  const std::string source = Quote(source_.string()), md = (dir_ / "m.md").string();
  WriteBytes(md, "# Title\n\nText.\n");
  const std::string program = MakeProgram("guide");
  const fs::path link = dir_ / "link.txt";
  // A hard link is the same file under an unrelated name, so comparing paths would not find it;
  // the files themselves have to be compared.
  fs::create_hard_link(source_, link);
  struct Case {
    std::string args;
    fs::path kept;  // the file that must stay as it was
    std::string message;
  };
  const Case cases[] = {
      {source + " -o " + source, source_, "is the source"},
      {source + " --program -o " + source, source_, "is the input"},
      {Quote(md) + " -o " + Quote(md), md, "is the source"},
      {source + " -o " + Quote(link.string()), source_, "is the source"},
      {"--program " + Quote(program) + " -o " + Quote(program), program, "is the input"},
      {source + " --program --viewer " + Quote(program) + " -o " + Quote(program), program,
       "is the viewer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const std::string before = Slurp(c.kept);
    const Ran r = Docbuild(c.args);
    EXPECT_EQ(r.status, 2);
    // The added space makes sure that the phrase ends there and that more of the message follows.
    EXPECT_NE(r.err.find(c.message + " "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("the output must be another file"), std::string::npos) << r.err;
    EXPECT_EQ(Slurp(c.kept), before);
    EXPECT_TRUE(Leftovers().empty());
  }
}

// Sources, images and viewers are read only when they are regular files of a sane size:
// a device or a FIFO is refused by its kind at once, never read without end or waited on.
TEST_F(Publish, InputsThatWouldNeverEndAreRefusedAtOnce) {
  const fs::path fifo = dir_ / "fifo", big = dir_ / "big.md";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  { std::ofstream(big).put('x'); }
  // 17 << 20 is 17825792, the number that the message for this file has to show.
  fs::resize_file(big, uintmax_t{17} << 20);  // sparse: nothing is stored
  const std::string source = Quote(source_.string()), out = Quote((dir_ / "out").string());
  struct Case {
    std::string args;
    std::string message;
  };
  const Case cases[] = {
      {"/dev/zero -o " + out, "/dev/zero: is a character device, not a manuscript source"},
      {Quote(fifo.string()) + " -o " + out, "fifo: is a FIFO, not a manuscript source"},
      {"--program " + Quote(fifo.string()) + " -o " + out, "fifo: is a FIFO"},
      {"--program /dev/zero -o " + out, "/dev/zero: is a character device"},
      {source + " --program --viewer " + Quote(fifo.string()) + " -o " + out,
       "fifo: is a FIFO, not a viewer program"},
      {source + " --program --viewer /dev/zero -o " + out,
       "/dev/zero: is a character device, not a viewer program"},
      {Quote(big.string()) + " -o " + out, "big.md: is 17825792 bytes, larger than any source"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const auto start = std::chrono::steady_clock::now();
    const Ran r = Docbuild(c.args);
    // The FIFO has no writer and /dev/zero has no end, so reading either would not come to a
    // finish. The bound shows that the refusal comes from the kind of file and not from its
    // content.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir_ / "out"));
  }
}

// A replaced output keeps its mode; a new one gets the usual mode less the umask.
TEST_F(Publish, AReplacedOutputKeepsItsMode) {
  const fs::path image = dir_ / "private.img", fresh = dir_ / "fresh.img";
  WriteBytes(image, "old");
  fs::permissions(image, fs::perms::owner_read | fs::perms::owner_write);
  // The umask is set within the command, so the result does not depend on the one the tests run
  // under, and the change ends with that shell. A new file then gets 0666 & ~022 = 0644, while the
  // replaced one must keep its 0600.
  ASSERT_EQ(Shell("umask 022; " + Quote(DOCBUILD_PATH) + " -q " + Quote(source_.string()) + " -o " +
                  Quote(image.string()) + " && " + Quote(DOCBUILD_PATH) + " -q " +
                  Quote(source_.string()) + " -o " + Quote(fresh.string()))
                .status,
            0);
  EXPECT_EQ(fs::file_size(image), ImageSize(1));
  EXPECT_EQ(fs::status(image).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(fs::status(fresh).permissions(), fs::perms::owner_read | fs::perms::owner_write |
                                                 fs::perms::group_read | fs::perms::others_read);
}

TEST_F(Publish, MessagesShowControlBytesEscaped) {
  WriteBytes(source_, std::string("title: t\n---\nok\nbad \r\x1b[2J \xE2\x82\xAC\n") +
                          std::string("@runs \0*3\n", 11));
  const Ran r = Docbuild(Quote(source_.string()) + " -o " + Quote((dir_ / "x.img").string()));
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("guide.txt:4:"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find('\r'), std::string::npos) << "no raw CR";
  EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << "no raw Esc";
  EXPECT_EQ(r.err.find('\0'), std::string::npos) << "no raw NUL";
  const Ran empty = Docbuild(Quote((dir_ / "empty.txt").string()) + " -o x.img");
  WriteBytes(dir_ / "empty.txt", "");
  const Ran e =
      Docbuild(Quote((dir_ / "empty.txt").string()) + " -o " + Quote((dir_ / "x.img").string()));
  EXPECT_EQ(e.status, 2);
  EXPECT_NE(e.err.find("empty.txt:1:1: the source is empty"), std::string::npos) << e.err;
}

// A source kept compressed is read as it is: the image is the one its plain text makes, and a
// name ending .md.gz is Markdown.
TEST_F(Publish, ACompressedSourceIsReadAsItIs) {
  // The compressed bytes go straight to the target through the stdout argument, and -c leaves the
  // plain file in place for the comparison. A fatal failure in here leaves only the lambda, not
  // the test.
  const auto gzip = [this](const fs::path& from, const fs::path& to) {
    ASSERT_EQ(Shell("gzip -c " + Quote(from.string()), to.string()).status, 0);
  };
  WriteBytes(dir_ / "README.md", "# Packed\n\nSome *Markdown* text.\n");
  gzip(source_, dir_ / "NEWS.gz");
  gzip(dir_ / "README.md", dir_ / "README.md.gz");
  struct Case {
    fs::path plain, packed;
  };
  for (const Case& c :
       {Case{source_, dir_ / "NEWS.gz"}, Case{dir_ / "README.md", dir_ / "README.md.gz"}}) {
    SCOPED_TRACE(c.packed.string());
    ASSERT_EQ(
        Docbuild(Quote(c.plain.string()) + " -o " + Quote((dir_ / "plain.img").string())).status,
        0);
    const Ran r = Docbuild(Quote(c.packed.string()) + " -o " + Quote((dir_ / "x.img").string()));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(Slurp(dir_ / "x.img") == Slurp(dir_ / "plain.img"));
  }
  const std::string cut = Slurp(dir_ / "NEWS.gz");
  // A gzip file ends with 8 bytes of checksum and length. Taking off 5 leaves the compressed text
  // itself complete, so the damage can be noticed only by a reader that asks for the whole
  // trailer.
  WriteBytes(dir_ / "cut.gz", cut.substr(0, cut.size() - 5));
  const Ran r =
      Docbuild(Quote((dir_ / "cut.gz").string()) + " -o " + Quote((dir_ / "y.img").string()));
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("cut.gz is compressed (gzip): the compressed data is cut short"),
            std::string::npos)
      << r.err;
  EXPECT_FALSE(fs::exists(dir_ / "y.img"));
}

TEST_F(Publish, OutputThatIsLostIsAFailure) {
  const std::string image = (dir_ / "guide.img").string();
  ASSERT_EQ(Docbuild(Quote(source_.string()) + " -o " + Quote(image)).status, 0);
  // An image with a warning for --check to print.
  WriteBytes(dir_ / "warned.txt", "---\n@section a\nx\n@patch 166 00\n");
  const std::string warned = (dir_ / "warned.img").string();
  ASSERT_EQ(Docbuild(Quote((dir_ / "warned.txt").string()) + " -o " + Quote(warned)).status, 0);
  // Each of these commands has something to print, which the test depends on: --check of an image
  // without warnings prints nothing and succeeds even here, as is shown further down. Hence the
  // image with a warning.
  const std::string cases[] = {"--print-dictionary", "--decode " + Quote(image), "--help",
                               "--check " + Quote(warned),
                               Quote(source_.string()) + " -o " + Quote(image)};
  for (const std::string& args : cases) {
    SCOPED_TRACE(args);
    // On Linux every write to /dev/full fails with "No space left on device", so the loss of the
    // output can be had without filling a disk.
    const Ran r = Docbuild(args, "/dev/full");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("cannot write the standard output"), std::string::npos) << r.err;
  }
  // A build whose report is lost fails without leaving a fresh output behind.
  for (const char* program : {"", " --program"}) {
    SCOPED_TRACE(program);
    const std::string fresh = (dir_ / "fresh").string();
    const Ran r = Docbuild(Quote(source_.string()) + program + " -o " + Quote(fresh), "/dev/full");
    EXPECT_EQ(r.status, 2);
    EXPECT_FALSE(fs::exists(fresh));
    // The whole of stderr is compared, so a second message about the same failure would also be
    // noticed.
    EXPECT_EQ(r.err, "docbuild: cannot write the standard output: No space left on device\n");
  }
  // Nothing to write is no failure, and a closed standard output then does no harm.
  EXPECT_EQ(Docbuild("--check " + Quote(image), "/dev/full").status, 0);
  // The parentheses keep the closing of stdout inside. Without them, the redirection that Shell
  // appends would come after it on the same command and open stdout again.
  EXPECT_EQ(Shell("(" + Quote(DOCBUILD_PATH) + " --quiet " + Quote(source_.string()) + " -o " +
                  Quote(image) + " >&-)")
                .status,
            0);
  // A report into a closed standard output is lost, and never lands in the output file.
  const Ran closed = Shell("(" + Quote(DOCBUILD_PATH) + " " + Quote(source_.string()) + " -o " +
                           Quote(image) + " >&-)");
  EXPECT_EQ(closed.status, 2);
  EXPECT_NE(closed.err.find("cannot write the standard output"), std::string::npos) << closed.err;
  // With descriptor 1 closed, the next file opened would normally get that number, and the report
  // could then be written into the image. The exact size and the --check that follows show that it
  // was not.
  EXPECT_EQ(fs::file_size(image), ImageSize(1));
  EXPECT_EQ(Docbuild("--check " + Quote(image)).status, 0);
}

TEST_F(Publish, DocviewRefusesWhatIsNotAnImageAtOnce) {
  const fs::path fifo = dir_ / "fifo", big = dir_ / "big.img";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  { std::ofstream(big).put('x'); }
  // 2 << 30 is 2147483648, the size named in the expected message.
  fs::resize_file(big, uintmax_t{2} << 30);  // sparse: nothing is stored
  const std::string program = MakeProgram("guide");
  struct Case {
    std::string argument;
    std::string message;
  };
  const Case cases[] = {
      {fifo.string(), "is a FIFO, not a document image"},
      {dir_.string(), "is a directory, not a document image"},
      {"/dev/zero", "is a character device"},
      {big.string(), "is 2147483648 bytes, larger than any document image"},
      {source_.string(), "is text, not a document image: a manuscript source is built first"},
      {DOCVIEW_PATH, "is a viewer program without a document image in it"},
      {(dir_ / "missing.img").string(), "cannot be read: No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    E2eSession s;
    ASSERT_NO_FATAL_FAILURE(s.Launch({DOCVIEW_PATH, c.argument}));
    ASSERT_TRUE(s.term.WaitForExit(3000)) << "no waiting";
    EXPECT_EQ(s.term.exit_status().code, 2);
    // The argument must appear as it was given, in front of the message. The search is in the raw
    // output, where a long path is not broken up by the width of the screen.
    EXPECT_NE(s.term.output().find(c.argument + ": " + c.message), std::string::npos)
        << s.term.output();
    EXPECT_EQ(s.term.output().find("\x1b[?1049h"), std::string::npos) << "terminal untouched";
  }
  // A program file in docview's place of an image shows the program's document.
  E2eSession s;
  ASSERT_NO_FATAL_FAILURE(
      s.Start({DOCVIEW_PATH, program}, "The first line of the published document."));
  ASSERT_NO_FATAL_FAILURE(s.Quit());
}

// A text of some 420 KB stored takes seven blocks with blocks: auto; the program shows,
// finds and prints its last line, and --decode gives back a source that builds it again.
TEST_F(Publish, ASevenBlockProgramShowsFindsAndPrintsItsLastLine) {
  std::string text = "title: Large\nblocks: auto\ncompressed: off\n---\n";
  for (int n = 1; n < 4200; ++n) {
    std::string line = "Line " + std::to_string(n) + ": text that fills the blocks one by one";
    line.resize(100, '.');
    text += line + "\n";
  }
  text += "The last line of the large document.\n";
  WriteBytes(source_, text);
  const std::string program = (dir_ / "large").string();
  const Ran built = Docbuild(Quote(source_.string()) + " --program -o " + Quote(program));
  ASSERT_EQ(built.status, 0) << built.err;
  EXPECT_NE(built.out.find("4200 lines (4200 manuscript, 0 backdrop), 7 blocks"), std::string::npos)
      << built.out;
  EXPECT_EQ(Docbuild("--check " + Quote(program)).status, 0);

  const fs::path decoded = dir_ / "decoded.txt", image = dir_ / "large.img",
                 again = dir_ / "again.img";
  // The decoded source goes directly into its file and is not kept in the result. Comparing the
  // images it and the manuscript make shows that nothing was lost across the seven blocks.
  ASSERT_EQ(Docbuild("--decode " + Quote(program), decoded.string()).status, 0);
  ASSERT_EQ(Docbuild("--quiet " + Quote(source_.string()) + " -o " + Quote(image.string())).status,
            0);
  ASSERT_EQ(Docbuild("--quiet " + Quote(decoded.string()) + " -o " + Quote(again.string())).status,
            0);
  EXPECT_EQ(fs::file_size(image), ImageSize(7));
  EXPECT_TRUE(Slurp(image) == Slurp(again)) << "the decoded source builds the same image";

  const fs::path printed = dir_ / "printer.out";
  E2eSession s;
  ASSERT_NO_FATAL_FAILURE(
      s.Start({program}, "Line 1: text", {.env = {"LPT1=" + printed.string()}}));
  ASSERT_NO_FATAL_FAILURE(s.Key("End"));
  ASSERT_NO_FATAL_FAILURE(s.WaitForScreen("The last line of the large document."));
  // Going back to the top takes the last line off the screen, so that its return after the search
  // is the work of the search.
  ASSERT_NO_FATAL_FAILURE(s.Key("Home"));
  ASSERT_NO_FATAL_FAILURE(s.WaitForScreen("Line 1: text"));
  ASSERT_NO_FATAL_FAILURE(s.Answer("f", "Text to find:"));
  // Only a part of the line is typed, so the full sentence awaited below cannot be matched by the
  // text in the prompt.
  ASSERT_NO_FATAL_FAILURE(s.Answer("last line of the large\r", "<G>lobal or <L>ocal search?"));
  ASSERT_NO_FATAL_FAILURE(s.Type("\r"));
  ASSERT_NO_FATAL_FAILURE(s.WaitForScreen("The last line of the large document."));
  // The colon after the number keeps this from matching lines such as 10 or 100, so it tells
  // whether the first page is still shown.
  EXPECT_FALSE(s.Has("Line 1: text"));
  ASSERT_NO_FATAL_FAILURE(s.Print());
  ASSERT_NO_FATAL_FAILURE(s.Quit());
  const std::string paper = Slurp(printed);
  // This is the last line of the loop. Together with the closing line, which must end in CR LF on
  // paper, it shows that printing went on to the end of the last block.
  EXPECT_NE(paper.find("Line 4199: text"), std::string::npos);
  EXPECT_NE(paper.find("The last line of the large document.\r\n"), std::string::npos);
}

}  // namespace
