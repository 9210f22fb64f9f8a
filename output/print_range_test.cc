/*
 * Drives PrintRange with scripted keys on a recording platform and compares the bytes that reach
 * the printer with strings built by the small helpers below. PrintFixture holds the viewer: its
 * Print queues keys, runs one print, checks the state left behind and returns the recorded bytes.
 * Keys meant for the questions are queued at once, while keys meant for the printing itself are
 * set up with PressLater before Print is called with an empty script. PressLater counts keyboard
 * polls, and the print loop polls once before each line, so a count places a key at a known line.
 */
#include "output/print_range.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "testing/test_viewer.h"
#include "tests/fixtures/viewer_fixture.h"

namespace {

const std::string kCrLf = "\r\n";
const std::string kFormFeed = "\x0c";
const std::string kPrinting = "  PRINTING (press Esc to cancel)  ";

// Takes a list and not a literal because printer commands and run lines contain zero bytes, at
// which a string made from a plain literal would end.
std::string Bytes(std::initializer_list<uint8_t> bytes) {
  return std::string(bytes.begin(), bytes.end());
}

std::string EmptyLines(int count) {
  std::string s;
  for (int i = 0; i < count; ++i) s += kCrLf;
  return s;
}

// The page number line and 5 empty lines.
std::string Header(int page) {
  const std::string number = std::to_string(page);
  // The number is right-aligned to end in column 73 with the point after it: page 1 gets 72
  // blanks, page 10 would get 71.
  return std::string(73 - number.size(), ' ') + number + "." + kCrLf + EmptyLines(5);
}

std::string Numbered(int first, int last) {
  std::string s;
  for (int n = first; n <= last; ++n) s += "Line " + std::to_string(n) + kCrLf;
  return s;
}

// A whole print of one page: header, the printed lines, and empty lines up to page_length.
std::string OnePage(const std::string& body, int lines, int page_length = 66) {
  // Header, body and fill add up to exactly page_length lines: with 66 and 3 printed lines, 6 + 3
  // + 57. It holds only for a body that fits one page, at most page_length - 12 lines, since a
  // longer one is split by a form feed.
  return Header(1) + body + EmptyLines(page_length - 6 - lines);
}

// The keys of a whole-manuscript laser print with the defaults.
const std::string kLaserDefaults = "HW\r\r\r";

// Owns the viewer and its recording platform. Member order matters: recorder refers into the
// platform owned by f, so f must be declared, and therefore constructed, first.
struct PrintFixture {
  explicit PrintFixture(const ImageSpec& layout_plan)
      : f(layout_plan, std::make_unique<RecordingPlatform>()),
        recorder(static_cast<RecordingPlatform&>(*f.platform)) {
    f.Start();
  }
  // Queues the keys, prints, and checks that the port was left closed.
  const std::string& Print(const std::string& keys) {
    // Keys are used in the order the questions come: printer kind, range, page length ended by
    // Enter, pause, line drawing.
    f.platform->Press(keys);
    PrintRange(f.v);
    EXPECT_FALSE(f.platform->printer_open());
    // Equal counts also cover prints that were given up before the port was opened, where both are
    // 0.
    EXPECT_EQ(f.platform->printer_opens(), f.platform->printer_closes());
    // Together with the next check this pins the number of questions: a question too few leaves a
    // key queued, a question too many reads beyond the script.
    EXPECT_EQ(f.platform->keys_queued(), 0u) << "keys left unread";
    EXPECT_EQ(f.platform->idle_reads(), 0) << "a key was asked for beyond the script";
    EXPECT_EQ(f.Row(25).substr(0, 3), " L:") << "the bars are redrawn";
    return f.platform->printer_bytes();
  }
  std::vector<const KeyReadShot*> ShotsShowing(const std::string& text) {
    return recorder.ShotsShowing(text);
  }

  ViewerFixture f;
  RecordingPlatform& recorder;
};

ImageSpec Lines(std::vector<std::string> lines) {
  ImageSpec layout_plan = SpecWithLines(std::move(lines));
  layout_plan.Compressed = 0;  // bytes from 127 up are characters, not dictionary codes
  return layout_plan;
}

TEST(PrintRange, HundredLinesOnTwoPages) {
  struct Case {
    const char* keys;
    std::string before_header;
  };
  const Case cases[] = {
      {"HW\r\r\r", ""},                         // laser: no page length command
      {"EW\r\r\r", Bytes({0x1B, 'C', 0x42})},   // dot matrix: ESC "C" and 66
      {"\rW\r\r\r", Bytes({0x1B, 'C', 0x42})},  // Enter means dot matrix
  };
  for (const Case& c : cases) {
    PrintFixture p(SpecWithLines(NumberedLines(100)));
    const std::string expected = c.before_header + Header(1) + Numbered(1, 54) + kFormFeed +
                                 Header(2) + Numbered(55, 100) + EmptyLines(14);
    EXPECT_EQ(p.Print(c.keys), expected) << c.keys;
    EXPECT_EQ(p.f.platform->printer_opens(), 1);
  }
}

TEST(PrintRange, SevenBlocksWholeAndInOrder) {
  const ImageSpec layout_plan = BlockNamedSpec(7);
  PrintFixture p(layout_plan);
  const std::string& printed = p.Print(kLaserDefaults);
  size_t at = 0;
  for (const std::string& line : layout_plan.lines) {
    // Each search starts at the previous hit, so the lines have to appear in manuscript order as
    // well as be present.
    at = printed.find(line + kCrLf, at);
    ASSERT_NE(at, std::string::npos) << line;
  }
  EXPECT_EQ(printed.find("<the backdrop>"), std::string::npos);
}

TEST(PrintRange, QuestionsAsShown) {
  PrintFixture p(SpecWithLines(NumberedLines(3)));
  p.Print(kLaserDefaults);
  const std::string kind =
      " <H>ewlett Packard laser compatible or <E>pson dot matrix compatible ? E ";
  ASSERT_EQ(p.ShotsShowing(kind).size(), 1u);
  // The question ends in the default letter and a blank, so its length less one is the column of
  // that letter, counting from 1.
  EXPECT_EQ(p.ShotsShowing(kind)[0]->cursor_col, static_cast<int>(kind.size()) - 1);
  const auto length = p.ShotsShowing(" Printing page length: ");
  ASSERT_EQ(length.size(), 1u);
  // The prompt with its leading blank takes 23 columns, so the answer field starts at column 24.
  EXPECT_EQ(length[0]->Text(24, 25, 3), "66 ");
  EXPECT_EQ(p.ShotsShowing(" Pause after each page ? (Y/N) N ").size(), 1u);
  EXPECT_EQ(p.ShotsShowing(" Use alternative line drawing characters ? (Y/N) N ").size(), 1u);
}

// Expected commands are split into adjacent literals where a hex digit follows the escape byte:
// written as one, "\x1b" and "E" would be read as a single, too large hex escape. The dot matrix
// underline command ends in a byte of value 1 or 0, not in a digit character, hence Bytes.
TEST(PrintRange, EmphasisCodesBecomePrinterCommands) {
  struct Case {
    const char* kind;
    std::string line;
    std::string printed;
  };
  const Case cases[] = {
      {"H", "a" + Bytes({6}) + "b" + Bytes({5}), "a\x1b(s5Bb\x1b(s0B"},
      {"H", Bytes({16}) + "i" + Bytes({17}) + Bytes({3}) + "u" + Bytes({4}),
       "\x1b(s1Si\x1b(s0S\x1b&dDu\x1b&d\x40"},
      {"E", "a" + Bytes({6}) + "b" + Bytes({5}),
       "a\x1b"
       "Eb\x1b"
       "F"},
      {"E", Bytes({16}) + "i" + Bytes({17}) + Bytes({3}) + "u" + Bytes({4}),
       "\x1b"
       "4i\x1b"
       "5" +
           Bytes({0x1B, '-', 1}) + "u" + Bytes({0x1B, '-', 0})},
  };
  for (const Case& c : cases) {
    PrintFixture p(Lines({c.line}));
    const std::string prefix = std::string(c.kind) == "E" ? Bytes({0x1B, 'C', 66}) : "";
    EXPECT_EQ(p.Print(std::string(c.kind) + "W\r\r\r"), prefix + OnePage(c.printed + kCrLf, 1))
        << c.kind << " " << c.printed;
  }
}

// A refused length brings back the range question too, so the scripts with a retry give W twice. A
// number out of range is offered again as typed, while text that is no number falls back to 66.
TEST(PrintRange, PageLengthAnswers) {
  struct Case {
    const char* name;
    std::string keys;           // after the printer kind
    std::string offered_again;  // the page-length field at the second asking
    int page_length;            // the length the print is made with
  };
  const Case cases[] = {
      {"13: one line a page", "W13\r\r\r", "", 13},
      {"199", "W199\r\r\r", "", 199},
      {"12 rejected", "W12\rW13\r\r\r", "12", 13},
      {"200 rejected", "W200\rW66\r\r\r", "200", 66},
      {"not a number", "Wabc\rW\r\r\r", "66", 66},
      {"only 8 characters count", "W000000130\r\r\r", "", 13},
  };
  for (const Case& c : cases) {
    PrintFixture p(SpecWithLines(NumberedLines(3)));
    const std::string& bytes = p.Print("H" + c.keys);
    const auto asked = p.ShotsShowing(" Printing page length: ");
    if (!c.offered_again.empty()) {
      const KeyReadShot* second = nullptr;
      for (size_t i = 1; i < asked.size(); ++i) {
        // The shots are pointers into one recorded sequence. Keys typed into the same field give
        // neighbouring shots; the range question between two askings leaves a gap, and that gap
        // marks the second asking.
        if (asked[i] != asked[i - 1] + 1) second = asked[i];  // a new asking, not a typed key
      }
      ASSERT_NE(second, nullptr) << c.name;
      // One more column than the value is compared, so that leftover digits after it would show.
      EXPECT_EQ(second->Text(24, 25, static_cast<int>(c.offered_again.size()) + 1),
                c.offered_again + " ")
          << c.name;
      EXPECT_EQ(p.ShotsShowing(" <W>hole manuscript").size(), 2u) << c.name;
    }
    std::string expected;
    // Length 13 leaves 13 - 12 = 1 text line a page, so three lines take three pages, and the last
    // is filled with 13 - 6 - 1 = 6 empty lines.
    if (c.page_length == 13) {
      expected = Header(1) + Numbered(1, 1) + kFormFeed + Header(2) + Numbered(2, 2) + kFormFeed +
                 Header(3) + Numbered(3, 3) + EmptyLines(6);
    } else {
      expected = OnePage(Numbered(1, 3), 3, c.page_length);
    }
    EXPECT_EQ(bytes, expected) << c.name;
  }
}

// Only the form and the 16-bit range are judged here, so -5 is accepted; the limits 13 and 199
// belong to the caller. In "00000013x" the x is the ninth character and is cut off before parsing.
// 32768 passes the digit loop because its negative fits, and is refused only once the sign is
// known.
TEST(ReadPageLength, WholeNumbersOnly) {
  struct Case {
    const char* answer;
    std::optional<int16_t> value;
  };
  const Case cases[] = {
      {"66", 66},       {"+13", 13},   {"-5", -5},         {"00000013x", 13},
      {"32767", 32767}, {"32768", {}}, {"-32768", -32768}, {"", {}},
      {"6 6", {}},      {"x", {}},     {"-", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadPageLength(c.answer), c.value) << c.answer;
}

// Marked text gets two empty lines in place of the numbered header and no fill at the end. The
// lines per page are still the page length less 12, so length 13 again puts one line on each page.
TEST(PrintRange, MarkedBlock) {
  struct Case {
    const char* length;
    std::string expected;
  };
  const std::string two = EmptyLines(2);
  const Case cases[] = {
      {"\r", two + Numbered(23, 25)},
      {"13\r", two + Numbered(23, 23) + kFormFeed + two + Numbered(24, 24) + kFormFeed + two +
                   Numbered(25, 25)},
  };
  for (const Case& c : cases) {
    PrintFixture p(SpecWithLines(NumberedLines(40)));
    p.f.Key('B');
    p.f.Extended(keys::kDown);
    p.f.Extended(keys::kDown);  // block 23..25
    EXPECT_EQ(p.Print(std::string("HM") + c.length + "\r\r"), c.expected) << c.length;
    EXPECT_FALSE(p.f.v.output.MarkedOutput);
  }
}

TEST(PrintRange, AlternativeLineDrawing) {
  const std::vector<std::string> box = {"\xC9\xCD\xCB\xCD\xBB", "\xBA \xBA \xBA",
                                        "\xCC\xCD\xCE\xCD\xB9", "\xC8\xCD\xCA\xCD\xBC",
                                        "\xDA\xC4\xC5\xBF\xB3\xC3\xB4\xC0\xD9"};
  PrintFixture p(Lines(box));
  std::string shown;
  for (const std::string& line : box) shown += line + kCrLf;
  EXPECT_EQ(p.Print("HW\r\r\r"), OnePage(shown, 5));
  EXPECT_FALSE(p.f.v.output.AltLineDraw);

  // 202 and 203 (double tees up and down) are not in the table and stay.
  const std::string alt = "+-\xCB-+\r\n| | |\r\n+-+-+\r\n+-\xCA-+\r\n+-++|++++\r\n";
  PrintFixture q(Lines(box));
  EXPECT_EQ(q.Print("HW\r\rY"), OnePage(alt, 5));
  EXPECT_TRUE(q.f.v.output.AltLineDraw);
  // The last Enter accepts the offered Y. The recorded bytes accumulate over both prints, which is
  // why the page is expected twice.
  q.f.platform->Press("HW\r\r\r");  // the setting is kept and offered as the default
  PrintRange(q.f.v);
  EXPECT_EQ(q.ShotsShowing(" Use alternative line drawing characters ? (Y/N) Y ").size(), 1u);
  EXPECT_EQ(q.f.platform->printer_bytes(), OnePage(alt, 5) + OnePage(alt, 5));
}

// The fixture's page-break character is the tilde. It is never printed, and it starts no page when
// no line has been finished on the current one or when it stands on the line just before section
// 1. A form feed in the text has no such exceptions. The rest of a broken line counts as the first
// line of the new page, so two lines are followed by 60 - 2 = 58 empty ones.
TEST(PrintRange, PageBreaksFromTheText) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    uint16_t first_section;  // 0: none
    std::string expected;
  };
  const Case cases[] = {
      {"break on the second line of a page",
       {"one", "tw~o", "three"},
       0,
       Header(1) + "one\r\ntw" + kFormFeed + Header(2) + "o\r\nthree\r\n" + EmptyLines(58)},
      {"break on the first line of a page", {"o~ne", "two"}, 0, OnePage("one\r\ntwo\r\n", 2)},
      {"break on the line before section 1",
       {"one", "tw~o", "three"},
       3,
       OnePage("one\r\ntwo\r\nthree\r\n", 3)},
      {"form feed on the first line",
       {"o\x0cne", "two"},
       0,
       Header(1) + "o" + kFormFeed + Header(2) + "ne\r\ntwo\r\n" + EmptyLines(58)},
      {"tab", {"a\tb"}, 0, OnePage("a        b\r\n", 1)},
  };
  for (const Case& c : cases) {
    ImageSpec layout_plan = SpecWithLines(c.lines);
    if (c.first_section) layout_plan.sections = {{"Part", c.first_section}};
    PrintFixture p(layout_plan);
    EXPECT_EQ(p.Print(kLaserDefaults), c.expected) << c.name;
  }
}

TEST(PrintRange, ScreenOnlyLinesAreSkippedAndNotCounted) {
  // A leading zero, then pairs of character and repeat count. Its text also begins with "-C-", but
  // run lines are exempt from the skipping, so it is printed and counts as the third line.
  const std::string run_line = Bytes({0, '-', 1, 'C', 1, '-', 1, '*', 3});  // "-C-***"
  PrintFixture p(SpecWithLines({"a", "-C-hidden", "b", run_line}));
  EXPECT_EQ(p.Print(kLaserDefaults), OnePage("a\r\nb\r\n-C-***\r\n", 3));
}

TEST(PrintRange, LeftMarginBeforeEveryLine) {
  ImageSpec layout_plan = SpecWithLines({"a", "b"});
  layout_plan.LeftMargin = 3;
  PrintFixture p(layout_plan);
  EXPECT_EQ(p.Print(kLaserDefaults), OnePage("   a\r\n   b\r\n", 2));
}

TEST(PrintRange, PrinterNotReady) {
  PrintFixture p(SpecWithLines(NumberedLines(3)));
  p.f.platform->set_printer_ready(false);
  // Set beforehand so that the check below sees it being cleared on this path.
  p.f.v.output.MarkedOutput = true;
  EXPECT_EQ(p.Print("x"), "");
  EXPECT_EQ(p.f.platform->printer_opens(), 0);
  EXPECT_FALSE(p.f.v.output.MarkedOutput);
  const std::string message = "  Printer not ready.  Press any key.  ";
  // A single key read means that only the message waited for a key and no question was asked.
  ASSERT_EQ(p.recorder.shots.size(), 1u);
  EXPECT_EQ(p.recorder.shots[0].Text(1, 25, static_cast<int>(message.size())), message);
}

// Esc at the printer kind, the range and the page length in turn. The port is opened after the
// last question, so giving up at one of these never opens it.
TEST(PrintRange, CancelAtAQuestion) {
  for (const char* keys : {"\x1b", "H\x1b", "HW\x1b"}) {
    PrintFixture p(SpecWithLines(NumberedLines(3)));
    EXPECT_EQ(p.Print(keys), "") << keys;
    EXPECT_EQ(p.f.platform->printer_opens(), 0) << keys;
  }
}

TEST(PrintRange, EscWhilePrintingStopsAtOnce) {
  PrintFixture p(SpecWithLines(NumberedLines(100)));
  p.f.platform->Press(kLaserDefaults);
  p.f.platform->PressLater(keys::Plain('x'), 1);  // read at line 2 and discarded
  p.f.platform->PressLater(keys::Plain(27), 1);   // read at line 4
  EXPECT_EQ(p.Print(""), Header(1) + Numbered(1, 3)) << "no fill, no form feed";
  const auto printing = p.ShotsShowing(kPrinting);
  ASSERT_EQ(printing.size(), 2u);
  EXPECT_EQ(printing[0]->At(1, 25).attr, 0x1E);
}

TEST(PrintRange, PauseAfterEachPage) {
  struct Case {
    const char* answers;  // at the pauses before pages 2 and 3
    std::string expected;
    char kept;
  };
  // The form feed goes out before the question is asked, so a print stopped at the pause still
  // ends with it but has no header for the next page.
  const std::string page1 = Header(1) + Numbered(1, 1) + kFormFeed;
  const std::string page2 = Header(2) + Numbered(2, 2) + kFormFeed;
  const Case cases[] = {
      {"N", page1, 'N'},
      {"YN", page1 + page2, 'N'},
      {"\r\r", page1 + page2 + Header(3) + Numbered(3, 3) + EmptyLines(6), 'Y'},
  };
  for (const Case& c : cases) {
    PrintFixture p(SpecWithLines(NumberedLines(3)));
    p.f.platform->Press("HW13\rY\r");
    // Each answer arrives just after the keyboard poll of the line that starts its page.
    int polls = 2;
    for (const char* a = c.answers; *a; ++a, polls = 1) {
      p.f.platform->PressLater(keys::Plain(*a), polls);
    }
    EXPECT_EQ(p.Print(""), c.expected) << c.answers;
    EXPECT_EQ(p.f.v.output.ContinueAnswer, c.kept) << c.answers;
    const auto pauses = p.ShotsShowing(" Continue with next page ? (Y/N) ");
    ASSERT_EQ(pauses.size(), std::string(c.answers).size()) << c.answers;
    EXPECT_EQ(pauses[0]->Text(34, 25, 2), "Y ") << "the first pause offers Y";
  }
}

// The whole laser print of 100 lines with the defaults.
std::string WholeHundredLines() {
  return Header(1) + Numbered(1, 54) + kFormFeed + Header(2) + Numbered(55, 100) + EmptyLines(14);
}

// The print must stop at the failure, close the port, beep once and show the message, whether a
// write fails or the failure is only reported while waiting for the port at the end.
TEST(PrintRange, AFailingPortStopsThePrintWithAMessage) {
  struct Case {
    const char* name;
    int good_writes;     // -1: every write succeeds
    bool command_fails;  // the port's command ends in failure
  };
  const Case cases[] = {
      {"the first write fails", 0, false},
      {"a write in the middle fails", 20, false},
      {"the command ends in failure", -1, true},
  };
  const std::string message = "  Printer not ready.  Press any key.  ";
  for (const Case& c : cases) {
    PrintFixture p(SpecWithLines(NumberedLines(100)));
    p.f.platform->FailPrinterWritesAfter(c.good_writes);
    p.f.platform->set_printer_command_fails(c.command_fails);
    p.f.platform->Press("HM\r\r\r");  // the marked block, lines 1 to 100
    p.f.v.view.Marking = true;
    p.f.v.view.BlockFirst = 1;
    p.f.v.view.BlockLast = 100;
    p.f.platform->PressLater(keys::Plain('x'), 1000);  // unseen by the polls; ends the message
    const std::string& bytes = p.Print("");
    const std::string whole = EmptyLines(2) + Numbered(1, 54) + kFormFeed + EmptyLines(2) +
                              Numbered(55, 100);
    // How much arrives depends on the case, so the bytes are only required to be a beginning of
    // the whole print.
    EXPECT_EQ(whole.substr(0, bytes.size()), bytes) << c.name << ": nothing but the print";
    if (!c.command_fails) {
      EXPECT_LT(bytes.size(), whole.size()) << c.name << ": nothing after the failed write";
    }
    EXPECT_EQ(p.ShotsShowing(message).size(), 1u) << c.name;
    EXPECT_EQ(p.f.platform->beeps(), 1) << c.name;
    EXPECT_FALSE(p.f.v.output.MarkedOutput) << c.name;
    EXPECT_EQ(p.f.platform->printer_opens(), 1) << c.name;
  }
}

// A stalled port is not a failed one: Esc has to end the print without the not-ready message,
// other keys are dropped, and the print completes once the port takes bytes again.
TEST(PrintRange, APortThatTakesNothingYieldsToTheKeyboard) {
  struct Case {
    const char* name;
    int stall_polls;
    size_t behind;    // bytes the port may hold before a write waits
    int key_after;    // polls before the key comes; 0: no key
    uint8_t key;
    bool whole;       // the whole print reaches the printer
  };
  constexpr int kForever = 1000000;
  constexpr size_t kAll = 1000000;
  const Case cases[] = {
      {"Esc while a write waits", kForever, 0, 3, 27, false},
      {"another key while a write waits is dropped", 20, 0, 3, 'x', true},
      {"Esc while the last bytes wait", kForever, kAll, 102, 27, false},
      {"the last bytes go when the port takes them", 10, kAll, 0, 0, true},
  };
  for (const Case& c : cases) {
    PrintFixture p(SpecWithLines(NumberedLines(100)));
    p.f.platform->StallPrinter(c.stall_polls, c.behind);
    p.f.platform->Press(kLaserDefaults);
    if (c.key_after > 0) p.f.platform->PressLater(keys::Plain(c.key), c.key_after);
    const std::string& bytes = p.Print("");
    if (c.whole) {
      EXPECT_EQ(bytes, WholeHundredLines()) << c.name;
    } else {
      EXPECT_EQ(bytes, "") << c.name << ": the port took nothing";
      // The dropped bytes must also be a beginning of the whole print, which shows that nothing
      // was sent out of order before Esc.
      EXPECT_EQ(WholeHundredLines().substr(0, p.f.platform->printer_dropped().size()),
                p.f.platform->printer_dropped())
          << c.name << ": what it held is dropped at the close";
    }
    EXPECT_TRUE(p.ShotsShowing("Printer not ready").empty()) << c.name;
  }
}

}  // namespace
