/*
 * Runs the whole dialogue of the T key from a script of key presses and compares the bytes that
 * reach the disk with expected text. A case builds a manuscript with known lines, starts a viewer
 * on it, queues the keys for range, name and answer, and reads the result back with ordinary
 * streams instead of the viewer's platform. What the bars said is checked in shots of the screen
 * taken at key reads, so a message is found only if a key is read while it is up.
 */
#include "output/send_to_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/file_names.h"
#include "screen/direct_write.h"
#include "testing/test_viewer.h"
#include "tests/fixtures/viewer_fixture.h"

namespace {

// The default letter and a blank follow this text on the bar, so a search for kQuestion + "A "
// also tells which default was offered.
const std::string kQuestion = " File already exists, <A>ppend or <O>verwrite ? (or Esc) ";

// Codes are given as numbers because a hex escape takes in every hex digit after it: "\x05c" would
// be the single byte 0x5C, not code 5 and a c.
std::string Bytes(std::initializer_list<uint8_t> bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// What a send of lines 1..last of NumberedLines writes.
std::string Sent(int last) {
  std::string s = "\n\n";
  for (int n = 1; n <= last; ++n) s += "Line " + std::to_string(n) + "\n";
  return s;
}

// A disk that takes `room` more bytes, then refuses the rest of a write.
class FullDiskPlatform : public RecordingPlatform {
 public:
  explicit FullDiskPlatform(int room) : room_(room) {}
  // The write that crosses the limit is cut short and returns the smaller count; later ones return
  // -1. With room 1 the first write stores one byte and returns 1. A write of zero bytes gets -1
  // too, whatever room is left.
  int FileWrite(int handle, const void* buffer, int count) override {
    const int taken = std::min(count, room_);
    room_ -= taken;
    if (taken == 0) return -1;
    return MemoryPlatform::FileWrite(handle, buffer, taken);
  }

 private:
  // Counts down over all files together and is not given back when a file is removed or
  // overwritten. Files a test prepares through SendFixture::Write do not use it up.
  int room_;
};

struct SendFixture {
  explicit SendFixture(const ImageSpec& layout_plan, std::unique_ptr<RecordingPlatform> own =
                                                  std::make_unique<RecordingPlatform>())
      : f(layout_plan, std::move(own)), recorder(static_cast<RecordingPlatform&>(*f.platform)) {
    f.Start();
  }
  // Queues the keys and sends; every key is used and the bars are back afterwards.
  void Send(const std::string& keys) {
    // An empty string adds nothing, so a test can queue extended or delayed keys itself and then
    // call Send("") for the run and its checks.
    f.platform->Press(keys);
    SendToFile(f.v);
    EXPECT_EQ(f.platform->keys_queued(), 0u) << "keys left unread";
    EXPECT_EQ(f.platform->idle_reads(), 0) << "a key was asked for beyond the script";
    EXPECT_EQ(f.Row(25).substr(0, 3), " L:") << "the bars are redrawn";
    EXPECT_EQ(f.platform->files().open_count(), 0) << "a file was left open";
  }
  std::string Path(const std::string& name) { return f.platform->root() + "/" + name; }
  // A missing file reads as an empty string, just like an empty one; where the difference matters,
  // ask Exists. Binary mode keeps CR LF and 0x1A bytes as they are.
  std::string Read(const std::string& name) {
    std::ifstream in(Path(name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The temporary stream closes at the end of the statement, so the bytes are in the file before
  // the viewer looks at it.
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  bool Exists(const std::string& name) { return f.platform->FileStat(name).exists; }
  std::vector<const KeyReadShot*> ShotsShowing(const std::string& text) {
    return recorder.ShotsShowing(text);
  }

  // Must stay declared before recorder, which is bound to the platform that f holds.
  ViewerFixture f;
  RecordingPlatform& recorder;
};

TEST(SendToFile, ThreeLinesGiveFive) {
  struct Case {
    uint8_t margin;
    std::vector<std::string> lines;
    std::string written;
  };
  const Case cases[] = {
      {0, NumberedLines(3), "\n\nLine 1\nLine 2\nLine 3\n"},
      {2, NumberedLines(3), "\n\n  Line 1\n  Line 2\n  Line 3\n"},
      {2, {"Line 1", "", "Line 3"}, "\n\n  Line 1\n\n  Line 3\n"},  // no blanks of the margin
  };
  for (const Case& c : cases) {
    ImageSpec layout_plan = SpecWithLines(c.lines);
    layout_plan.LeftMargin = c.margin;
    SendFixture s(layout_plan);
    // W takes the whole manuscript and Enter ends the name. A new file brings no further question,
    // so the script stops there.
    s.Send("Wout.txt\r");
    EXPECT_EQ(s.Read("out.txt"), c.written) << int(c.margin);
    EXPECT_EQ(s.f.v.output.OutFileName, "out.txt");
    EXPECT_TRUE(s.ShotsShowing(kQuestion).empty()) << "a new file is not asked about";
  }
}

TEST(SendToFile, SevenBlocksWhole) {
  const ImageSpec layout_plan = BlockNamedSpec(7);
  SendFixture s(layout_plan);
  s.Send("Wout.txt\r");
  // Built from the same lines as the image, so a line lost, doubled or out of order where one
  // block meets the next shows as a difference.
  std::string expected = "\n\n";
  for (const std::string& line : layout_plan.lines) expected += line + "\n";
  EXPECT_EQ(s.Read("out.txt"), expected);
}

TEST(SendToFile, LineTranslation) {
  struct Case {
    const char* name;
    std::string stored;
    std::string written;  // empty: the line is left out
    bool kept = false;    // written, even when empty
  };
  // Codes 5 and 6 vanish in the row with 0xB3, a vertical line, but codes 16 and 17 become marks
  // beside 0xC4, a horizontal one. The run-length line holds pairs of character and count after
  // its 0, so '*', 3 gives three stars; it is written although it starts with "-C-", because only
  // ordinary lines are left out for that.
  const Case cases[] = {
      {"trailing blanks", "te xt     ", "te xt"},
      {"blanks alone", "    ", "", true},
      {"emphasis in a table row: no marks, the columns stay",
       "\xB3 " + Bytes({6}) + "hit" + Bytes({5}) + " \xB3 b \xBA", "\xB3 hit \xB3 b \xBA"},
      {"emphasis beside a horizontal line keeps its marks",
       "\xC4\xC4 " + Bytes({16}) + "x" + Bytes({17}), "\xC4\xC4 <x>"},
      {"a literal < in a table row stays", "\xBA a < b \xBA", "\xBA a < b \xBA"},
      {"bold", "a" + Bytes({6}) + "b" + Bytes({5}) + "c", "a<b>c"},
      {"italic and underline", Bytes({16}) + "i" + Bytes({17}) + Bytes({3}) + "u" + Bytes({4}),
       "<i><u>"},
      {"form feed", "a" + Bytes({12}) + "b", "a b"},
      {"page-break character", "a~b~", "ab"},
      {"box drawing", "\xC9\xCD\xBB\xBA\xC4\xB3", "\xC9\xCD\xBB\xBA\xC4\xB3"},
      {"screen-only line", "-C-only on screen", ""},
      {"run-length line", Bytes({0, '-', 1, 'C', 1, '-', 1, '*', 3}), "-C-***"},
  };
  for (const Case& c : cases) {
    ImageSpec layout_plan = SpecWithLines({"before", c.stored, "after"});
    layout_plan.Compressed = 0;  // bytes from 127 up are characters, not dictionary codes
    SendFixture s(layout_plan);
    s.Send("Wout.txt\r");
    // Blanks alone still give "\n", while the screen-only line gives nothing at all, not even an
    // empty line between its neighbours.
    const std::string middle = c.written.empty() && !c.kept ? "" : c.written + "\n";
    EXPECT_EQ(s.Read("out.txt"), "\n\nbefore\n" + middle + "after\n") << c.name;
  }
}

TEST(FileCharFor, PageBreakCharacterTakesTheLastRow) {
  // The table of codes is searched before the page-break character is compared, so 12 becomes a
  // blank even when it is also the page-break character.
  EXPECT_EQ(FileCharFor(12, 12), ' ') << "a row above the page-break character wins";
  EXPECT_EQ(FileCharFor('#', '#'), -1);
  EXPECT_EQ(FileCharFor('~', '#'), '~');
}

TEST(SendToFile, AppendOverwriteAndTheDefault) {
  SendFixture s(SpecWithLines(NumberedLines(2)));
  s.Send("Wout.txt\r");
  // The first Enter accepts the name kept from the last send, the second accepts the default
  // answer.
  s.Send("W\r\r");  // the name offered again; Enter appends the first time
  EXPECT_EQ(s.Read("out.txt"), Sent(2) + Sent(2));
  const auto asked = s.ShotsShowing(kQuestion + "A ");
  ASSERT_EQ(asked.size(), 1u);
  // Columns count from 1, so this is the column of the default letter, right after the question.
  EXPECT_EQ(asked[0]->cursor_col, static_cast<int>(kQuestion.size()) + 1);

  s.Send("W\ro");
  EXPECT_EQ(s.Read("out.txt"), Sent(2));
  EXPECT_EQ(s.f.v.output.ExistingFileChoice, 'O');
  s.Send("W\r\r");  // after O, Enter overwrites
  EXPECT_EQ(s.Read("out.txt"), Sent(2));
  // Counted before the next send, whose question also offers O and would make it two.
  EXPECT_EQ(s.ShotsShowing(kQuestion + "O ").size(), 1u);
  s.Send("W\rA");
  EXPECT_EQ(s.Read("out.txt"), Sent(2) + Sent(2));
  EXPECT_EQ(s.f.v.output.ExistingFileChoice, 'A');
}

TEST(SendToFile, CancelTouchesNothing) {
  // Esc at the range, at the file name and at the question about the existing file. Only the last
  // script has named out.txt by then.
  for (const char* keys : {"\x1b", "W\x1b", "Wout.txt\r\x1b"}) {
    SendFixture s(SpecWithLines(NumberedLines(2)));
    s.Write("out.txt", "old");
    s.Send(keys);
    EXPECT_EQ(s.Read("out.txt"), "old") << keys;
  }
}

TEST(SendToFile, EndOfFileByteInTheLastBytes) {
  struct Case {
    const char* name;
    std::string before;
    std::string kept;
  };
  // Longer than the 128 bytes searched for 0x1A. With 0x1A and "end" behind it the file has 204
  // bytes, the search starts at offset 76 and finds the byte at 200; with 0x1A in front it has
  // 201, the search starts at 73 and misses offset 0.
  const std::string long_head(200, 'x');
  const Case cases[] = {
      {"none", "old\r\n", "old\r\n"},
      {"at the end", "old\r\n\x1a", "old\r\n"},
      {"the first of two",
       "old\x1a"
       "mid\x1a"
       "end",
       "old"},
      {"in the last 128 bytes",
       long_head + "\x1a"
                   "end",
       long_head},
      {"earlier than the last 128 bytes", "\x1a" + long_head, "\x1a" + long_head},
  };
  for (const Case& c : cases) {
    SendFixture s(SpecWithLines(NumberedLines(1)));
    s.Write("out.txt", c.before);
    s.Send("Wout.txt\rA");
    EXPECT_EQ(s.Read("out.txt"), c.kept + Sent(1)) << c.name;
  }
}

// The bar gives the system's reason after the name (the words are the host's own).
TEST(SendToFile, CannotCreateSaysWhy) {
  SendFixture s(SpecWithLines(NumberedLines(2)));
  Platform& p = *s.f.platform;
  // The same open is made to fail directly first, to learn the host's wording for the message
  // expected below.
  EXPECT_LT(p.files().FileOpen("no such dir/Out.txt", FileMode::kCreate), 0);
  const std::string reason = p.files().OpenFailure();
  ASSERT_FALSE(reason.empty());
  s.Send("Wno such dir/Out.txt\rx");
  // The bar is 80 columns wide, so a long reason is cut there and the expected text must be cut
  // alike.
  const std::string message =
      ("  Cannot create no such dir/Out.txt: " + reason + ".  Press any key.  ").substr(0, 80);
  EXPECT_EQ(s.ShotsShowing(message).size(), 1u) << message;
  const int handle = p.files().FileOpen("Out.txt", FileMode::kCreate);
  EXPECT_GE(handle, 0);
  EXPECT_EQ(p.files().OpenFailure(), "") << "a successful open leaves no reason";
  p.files().FileClose(handle);
}

TEST(SendToFile, ProgressLineInCapitals) {
  SendFixture s(SpecWithLines(NumberedLines(2)));
  s.Send("Wsub.txt\rx");  // x is waiting when the first line is written, and is discarded
  const std::string progress = " . . . sending text to SUB.TXT ";
  const auto shown = s.ShotsShowing(progress);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]->At(1, 25).attr, s.f.v.screen.roles.MessageAttr);
  // The capitals are for the screen alone: the file has the name as typed, and the discarded x did
  // not shorten it.
  EXPECT_EQ(s.Read("sub.txt"), Sent(2));
}

// Long lines, so that the write buffer goes to the file several times.
std::vector<std::string> LongLines() {
  // A hundred lines of 60 characters make 6102 bytes with line ends and the two empty lines. The
  // first line is all b, since i starts at 1; EscWhileWriting looks for that on the page.
  std::vector<std::string> lines;
  for (int i = 1; i <= 100; ++i) lines.push_back(std::string(60, 'a' + i % 26));
  return lines;
}

std::string SentLines(const std::vector<std::string>& lines) {
  std::string s = "\n\n";
  for (const std::string& line : lines) s += line + "\n";
  return s;
}

TEST(SendToFile, EscWhileWriting) {
  struct Case {
    const char* name;
    std::string existing;  // empty: no file before
    const char* answer;
    bool kept;  // the file is still there, holding `existing`
  };
  // An append drops everything from the 0x1A on before it writes, so undoing one has to bring back
  // that byte and the tail, not just shorten the file.
  const std::string old = "earlier\r\ncontents" + Bytes({0x1A}) + "tail";
  const Case cases[] = {
      {"new file", "", "", false},
      {"overwritten file", old, "O", false},
      {"appended file", old, "A", true},
  };
  for (const Case& c : cases) {
    SendFixture s(SpecWithLines(LongLines()));
    if (!c.existing.empty()) s.Write("out.txt", c.existing);
    // Covers the page, so the text found in row 2 afterwards can only come from a redraw.
    for (int row = 2; row <= 24; ++row) PokeText(s.f.v.screen, 1, row, 0x07, std::string(80, '#'));
    s.f.platform->Press(std::string("Wout.txt\r") + c.answer);
    s.f.platform->PressLater(keys::Plain(27), 50);
    s.Send("");
    // Esc removes an overwritten file altogether; its earlier contents do not come back.
    EXPECT_EQ(s.Exists("out.txt"), c.kept) << c.name;
    if (c.kept) {
      EXPECT_EQ(s.Read("out.txt"), c.existing) << c.name << ": byte for byte";
    }
    EXPECT_EQ(s.f.Row(2).substr(0, 3), "bbb") << c.name << ": the page is redrawn";
    EXPECT_TRUE(s.ShotsShowing("  File write error").empty()) << c.name;
  }
}

TEST(SendToFile, ExtendedKeyWithEscCodeDoesNotCancel) {
  SendFixture s(SpecWithLines(NumberedLines(3)));
  s.f.platform->Press("Wout.txt\r");
  // Only a plain 27 is Esc. Send also checks that this key was read, so it is discarded and not
  // left for the next prompt.
  s.f.platform->PressExtended(27);
  s.Send("");
  EXPECT_EQ(s.Read("out.txt"), Sent(3));
}

TEST(SendToFile, WriteError) {
  struct Case {
    const char* name;
    int room;  // bytes the disk takes; -1: the name is /dev/full
    const char* answer;
    std::string existing;
    std::string left;  // what the file holds afterwards
  };
  const std::string sent = SentLines(LongLines());
  const std::string old = "old text\r\n";
  const Case cases[] = {
      {"/dev/full, overwrite", -1, "O", "", ""},
      {"/dev/full, append", -1, "A", "", ""},
      {"full after 1 byte", 1, "", "", "\n"},
      {"full in the middle of the range", 2000, "", "", sent.substr(0, 2000)},
      {"full while appending", 1500, "A", old, old + sent.substr(0, 1500)},
  };
  for (const Case& c : cases) {
    auto platform = c.room < 0 ? std::make_unique<RecordingPlatform>()
                               : std::make_unique<FullDiskPlatform>(c.room);
    SendFixture s(SpecWithLines(LongLines()), std::move(platform));
    const std::string name = c.room < 0 ? "/dev/full" : "out.txt";
    if (!c.existing.empty()) s.Write(name, c.existing);
    s.f.platform->Press("W" + name + "\r" + c.answer);
    s.f.platform->PressLater(keys::Plain('x'), 1000);  // unseen by the polls; ends the message
    s.Send("");
    EXPECT_EQ(s.ShotsShowing("  File write error.  Press any key.  ").size(), 1u) << c.name;
    // /dev/full holds nothing to read back, and Read would look for the name below the test's
    // root.
    if (c.room >= 0) {
      EXPECT_EQ(s.Read(name), c.left) << c.name;
    }
  }
}

TEST(SendToFile, WrittenInTheConventionsOfTheHost) {
  struct Case {
    const char* name;
    TextConventions conventions;
    std::string written;
  };
  // "café", bold "box", a box corner and a face, as stored in code page 437.
  const std::string stored = "caf\x82 " + Bytes({6}) + "box" + Bytes({5}) + " \xC9\xCD \x01";
  const Case cases[] = {
      {"stored bytes, LF", {"\n", false}, "\n\ncaf\x82 <box> \xC9\xCD \x01\n"},
      {"UTF-8, LF", {"\n", true}, "\n\ncaf\u00e9 <box> \u2554\u2550 \u263a\n"},
      {"UTF-8, CR LF", {"\r\n", true}, "\r\n\r\ncaf\u00e9 <box> \u2554\u2550 \u263a\r\n"},
  };
  for (const Case& c : cases) {
    ImageSpec layout_plan = SpecWithLines({stored});
    layout_plan.Compressed = 0;  // bytes from 127 up are characters, not dictionary codes
    SendFixture s(layout_plan);
    // Set after the viewer has started, so this also shows that the conventions are taken at the
    // time of the send.
    s.f.platform->set_text_conventions(c.conventions);
    s.Send("Wout.txt\r");
    EXPECT_EQ(s.Read("out.txt"), c.written) << c.name;
  }
}

TEST(SendToFile, TildeIsTheHomeDirectory) {
  SendFixture s(SpecWithLines(NumberedLines(1)));
  // Sending does not create directories, as the last send of this test shows.
  std::filesystem::create_directory(s.Path("home"));
  // The variable that this system takes the home directory from.
  s.f.platform->SetEnv(kHostHomeRule == HomeRule::kWindows ? "USERPROFILE" : "HOME",
                       s.Path("home"));
  s.Send("W~/out.txt\rx");  // x is read while sending, so the progress line is seen
  EXPECT_EQ(s.Read("home/out.txt"), Sent(1));
  EXPECT_EQ(s.f.v.output.OutFileName, "~/out.txt") << "kept as typed";
  EXPECT_EQ(s.ShotsShowing(" . . . sending text to ~/OUT.TXT ").size(), 1u);

  s.Send("W\rA");  // the name offered again finds the file there
  EXPECT_EQ(s.Read("home/out.txt"), Sent(1) + Sent(1));

  s.Send("W~/none/out.txt\rx");
  // The match stops before the reason, which is in the host's words; the name appears as typed,
  // not expanded.
  EXPECT_EQ(s.ShotsShowing("  Cannot create ~/none/out.txt: ").size(), 1u);
}

}  // namespace
