/*
 * Checks the find, repeat and backward search commands by typing keys into a viewer on an
 * in-memory screen, then reading back the search state, the page position and the coloured cells.
 * The first two tests call the matching function directly, one with picked edge cases and one
 * against a slow reference. The others queue the answers to the prompts first and then send the
 * command key, since the prompts and the scan run to their end inside that one key. Progress
 * figures and failure messages are gone from the bottom row by then, because the bars are redrawn
 * over them, so a recording platform keeps a copy of that row at each keyboard poll and each
 * sleep.
 */
#include "search/find_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "document/dictionary.h"
#include "platform/pc_keys.h"
#include "search/line_match.h"
#include "tests/fixtures/viewer_fixture.h"
#include "viewer/key_loop.h"
#include "view/page.h"

namespace {

// Records the bottom row whenever the search polls the keyboard or sleeps.
class WatchingPlatform : public MemoryPlatform {
 public:
  using MemoryPlatform::MemoryPlatform;
  // The row is copied before the poll is passed on, and the scan draws its percentage only after
  // polling. A record therefore shows the figure drawn at the poll before it, and the first record
  // of a scan shows the empty brackets.
  bool KeyWaiting() override {
    polled_rows.push_back(RowText(TextRows()));
    return MemoryPlatform::KeyWaiting();
  }
  // A failed scan writes its message and then sleeps, so the copy taken here holds the message. A
  // scan that hits or is cancelled with Esc does not sleep, which lets the tests count misses by
  // the size of slept_rows.
  void Sleep(int ms) override {
    slept_rows.push_back(RowText(TextRows()));
    MemoryPlatform::Sleep(ms);
  }
  // Both lists grow for as long as the fixture lives. A test with several searches has to clear
  // them or compare with an earlier size.
  std::vector<std::string> polled_rows, slept_rows;
};

struct SearchFixture : ViewerFixture {
  explicit SearchFixture(const ImageSpec& layout_plan)
      : ViewerFixture(layout_plan, std::make_unique<WatchingPlatform>()) {
    Start();
  }
  // The cast holds because the constructor hands the base a WatchingPlatform; a fixture built on
  // another platform could not use it.
  WatchingPlatform& watch() { return static_cast<WatchingPlatform&>(*platform); }
  // F, the text, Enter, then the scope answer.
  void Find(const std::string& text, const std::string& scope = "\r") {
    // The keys must be in the queue before F is sent, as F reads them while it runs. The default
    // scope answer, a bare Enter, takes the letter the prompt offers, so it means global or local
    // depending on the search before.
    platform->Press(text + "\r" + scope);
    Key('F');
  }
  // Columns (1-based) of the row shown in FoundAttr.
  std::string Marked(int row) {
    // The characters are joined without their columns, so a gap between marked cells would not
    // show. Tests that care about the place also look at the attributes of single cells.
    std::string marked;
    for (int c = 1; c <= 80; ++c)
      if (platform->At(c, row).attr == v.screen.roles.FoundAttr)
        marked.push_back(static_cast<char>(platform->At(c, row).ch));
    return marked;
  }
};

// The filler must not contain a text that a test looks for; "ring", "target", "mark" and "absent"
// do not occur in it.
std::vector<std::string> Filler(int n) { return std::vector<std::string>(n, "nothing here"); }

// Positions count from 1 and 0 means no match, which is also the answer for an empty needle. In
// "ringRING" the needle "GR" is found at 4, across the change from small to capital letters. The
// sign pairs differ by the same bit as a letter's two cases: '{' is 0x7B and '[' is 0x5B, so
// folding by that bit alone would match "{x" at 1 instead of "[x" at 4.
TEST(FindUpperCased, LettersAToZOnly) {
  struct Case {
    const char* line;
    const char* needle;  // upper-cased
    int position;
  };
  const Case cases[] = {
      {"Ring", "RING", 1},     {"a RING", "RING", 3}, {"string", "RING", 3},
      {"rin g", "RING", 0},    {"", "RING", 0},       {"anything", "", 0},
      {"\x82t\x82", "\x82T", 1},  // a byte of 128 or more matches only itself
      {"\x90t", "\x82T", 0},
      // Signs beside the letters fold onto them with a bit, but are not the letters.
      {"{x [x", "[X", 4},      {"`a @a", "@A", 4},    {"ringRING", "GR", 4},
      {"xxxxrin", "RING", 0},  // a start too near the end
  };
  for (const Case& c : cases) EXPECT_EQ(FindUpperCased(c.line, c.needle), c.position) << c.line;
}

// The word-at-a-time scan against a plain position-by-position comparison: lines of every
// length up to beyond 255 over a small alphabet, so that first letters, near misses and hits
// fall at every place in an eight-byte word and at the ends of the line.
TEST(FindUpperCased, AsAPlainComparisonAtEveryPosition) {
  // The needle is compared as it stands and only the line is folded, so needles in the table must
  // already be upper-cased.
  auto reference = [](std::string_view line, std::string_view needle) {
    // Only the first 255 characters of a line take part, and a match must end within them: for a
    // two-character needle the last possible start is position 254.
    const size_t length = std::min<size_t>(line.size(), 255);
    if (needle.empty()) return 0;
    for (size_t i = 0; i + needle.size() <= length; ++i) {
      size_t k = 0;
      while (k < needle.size() &&
             (line[i + k] >= 'a' && line[i + k] <= 'z' ? line[i + k] - 32 : line[i + k]) ==
                 needle[k])
        ++k;
      if (k == needle.size()) return static_cast<int>(i) + 1;
    }
    return 0;
  };
  struct Case {
    uint32_t seed;
    const char* alphabet;  // of the lines
    const char* needle;    // upper-cased
  };
  const Case cases[] = {
      {1, "abAB", "AB"},          {2, "qQuU x", "QUQ"},
      {3, "aA[{@`", "[A"},        {4, "xyz", "X"},
      {5, "ab\x82\x90", "\x82" "B"}, {6, "eE", "EEEEEEEEEE"},
      {7, "rRiInNgG ", "RING"},   {8, "0123456789", "9"},
  };
  // Fixed seeds give the same lines on each run, so a failure can be repeated from the seed in its
  // message. Lengths run from 0 to 299, which puts some lines beyond the 255 limit. For the needle
  // of ten E's, each line of ten or more characters matches at 1 and each shorter one gives 0.
  for (const Case& c : cases) {
    std::mt19937 random(c.seed);
    const std::string alphabet = c.alphabet;
    for (int k = 0; k < 2000; ++k) {
      std::string line(random() % 300, ' ');
      for (char& ch : line) ch = alphabet[random() % alphabet.size()];
      ASSERT_EQ(FindUpperCased(line, c.needle), reference(line, c.needle))
          << "seed " << c.seed << ": " << line;
    }
  }
}

TEST(FindText, HitPlacement) {
  struct Case {
    int hit_line;
    int first_line, row;
  };
  for (const Case& c : {Case{5, 1, 6}, Case{500, 490, 12}, Case{11, 1, 12}, Case{10, 1, 11}}) {
    std::vector<std::string> lines = Filler(600);
    lines[c.hit_line - 1] = "a Ring here";
    SearchFixture f(SpecWithLines(lines));
    f.Find("ring");
    EXPECT_EQ(f.v.view.FirstLine, c.first_line) << c.hit_line;
    EXPECT_EQ(f.Marked(c.row), "Ring") << c.hit_line;
    EXPECT_EQ(f.v.search.ResumeLine, c.hit_line + 1);
    EXPECT_NE(f.Row(25).find("<Q>uit"), std::string::npos) << "bars redrawn";
  }
}

TEST(FindText, BothWaysAcrossSevenBlocks) {
  SearchFixture f(BlockNamedSpec(7));
  const int lines = f.v.header().LineCount.get();
  for (int k = 1; k <= 7; ++k) {
    f.Find("<BLOCK " + std::to_string(k) + " line 9>");
    EXPECT_EQ(f.v.search.ResumeLine, (k - 1) * kNamedLinesPerBlock + 10) << "block " << k;
  }
  f.Find("<the last line>");
  EXPECT_EQ(f.v.search.ResumeLine, lines + 1);
  f.Find("<the backdrop>");
  // A miss leaves ResumeLine alone, so it still points past the last line found.
  EXPECT_EQ(f.v.search.ResumeLine, lines + 1) << "the backdrop is not searched";
  // Backward from the last page through every block, each found in the block it names.
  for (int k = 7; k >= 1; --k) {
    // Each search starts above the page that the previous hit brought up, so going from block 7
    // down to 1 needs no moving of the view in between.
    f.platform->Press("<block " + std::to_string(k) + " line 2>\r");
    f.Key('?');
    EXPECT_EQ(f.v.search.ResumeLine, (k - 1) * kNamedLinesPerBlock + 3) << "block " << k;
  }
}

TEST(FindText, RepeatGoesOnAndNeverWraps) {
  std::vector<std::string> lines = Filler(300);
  lines[9] = "ring ring";  // line 10: the second occurrence in the line is never found
  lines[199] = "RING";     // line 200
  SearchFixture f(SpecWithLines(lines));
  f.Find("ring");
  EXPECT_EQ(f.v.search.ResumeLine, 11);
  f.Key('r');
  EXPECT_EQ(f.v.view.FirstLine, 190);
  f.Key(13);  // Enter repeats too
  EXPECT_EQ(f.v.view.FirstLine, 190) << "no hit after 200: the view stays";
  ASSERT_EQ(f.watch().slept_rows.size(), 1u);
  EXPECT_NE(f.watch().slept_rows[0].find("- Repeat (global) search unsuccessful -"),
            std::string::npos);
  EXPECT_EQ(f.platform->sleeps(), std::vector<int>{1500});
}

TEST(FindText, FailureMessages) {
  struct Case {
    const char* scope;
    bool repeat;
    const char* message;
  };
  const Case cases[] = {
      {"g", false, "- Global search unsuccessful -"},
      {"l", false, "- Local search unsuccessful -"},
      {"g", true, "- Repeat (global) search unsuccessful -"},
      {"l", true, "- Repeat (local) search unsuccessful -"},
  };
  for (const Case& c : cases) {
    SearchFixture f(SpecWithLines(Filler(20)));
    f.Find("absent", c.scope);
    if (c.repeat) f.Key('R');
    const std::string& shown = f.watch().slept_rows.back();
    const size_t at = shown.find(c.message);
    ASSERT_NE(at, std::string::npos) << c.message;
    // The division drops the half column of an odd remainder: the 30 characters of the global
    // message start at offset 25, and so do the 29 of the local one.
    EXPECT_EQ(at, (80 - std::string(c.message).size()) / 2) << "centred";
  }
}

TEST(FindText, LocalScopeIsTheSectionOfThePage) {
  std::vector<std::string> lines = Filler(100);
  lines[4] = "target in section 1";   // line 5
  lines[54] = "target in section 3";  // line 55
  lines[84] = "target in section 4";  // line 85
  ImageSpec layout_plan = SpecWithLines(lines);
  layout_plan.sections = {{"One", 10}, {"Two", 30}, {"Three", 50}, {"Four", 70}};
  SearchFixture f(layout_plan);
  f.v.view.FirstLine = 60;
  f.Find("target", "l");
  EXPECT_EQ(f.v.search.SearchFirst, 50);
  EXPECT_EQ(f.v.search.SearchLast, 69);
  EXPECT_EQ(f.v.view.FirstLine, 45) << "hit on line 55";
  // The view moves to section 4; the repeat goes on in the old range and finds nothing.
  f.v.view.FirstLine = 75;
  f.Key('R');
  EXPECT_EQ(f.v.view.FirstLine, 75);
  EXPECT_EQ(f.watch().slept_rows.size(), 1u);
  // Before section 1 the local range is section 1, which starts at line 10: no hit on 5.
  f.v.view.FirstLine = 2;
  f.Find("target", "l");
  EXPECT_EQ(f.v.search.SearchFirst, 10);
  EXPECT_EQ(f.v.search.SearchLast, 29);
}

TEST(FindText, EscapeAtEachQuestion) {
  std::vector<std::string> lines = Filler(50);
  lines[30] = "target";
  ImageSpec layout_plan = SpecWithLines(lines);
  layout_plan.sections = {{"One", 1}, {"Two", 20}};
  SearchFixture f(layout_plan);
  f.Find("target");  // global, hit on 31
  const uint16_t first = f.v.view.FirstLine;
  // Esc at the text: scope, range and text stay.
  f.platform->Press("zzz\x1b");
  f.Key('F');
  // The typed "zzz" is dropped; the text of the last search is still the one a repeat would use.
  EXPECT_EQ(f.v.search.SearchText, "target");
  EXPECT_EQ(f.v.search.SearchLast, 50);
  EXPECT_EQ(f.v.view.FirstLine, first);
  // Esc at the scope: the text is taken and the range set to the current scope, no search.
  f.v.view.FirstLine = 25;
  f.platform->Press("other\r\x1b");
  f.Key('F');
  EXPECT_EQ(f.v.search.SearchText, "other");
  // The page is in section Two, which starts at 20, so a first line of 1 shows that the range came
  // from the global scope.
  EXPECT_EQ(f.v.search.SearchFirst, 1);
  EXPECT_EQ(f.v.view.FirstLine, 25);
  // "other" is not in the document, so a scan started in spite of Esc would have left a failure
  // message here.
  EXPECT_TRUE(f.watch().slept_rows.empty());
}

TEST(FindText, EmptyTextScansAndFails) {
  SearchFixture f(SpecWithLines(Filler(20)));
  f.Find("");
  EXPECT_EQ(f.watch().slept_rows.size(), 1u);
  EXPECT_TRUE(f.v.search.SearchText.empty());
  // FindText does not look for an empty text itself, and an empty needle matches nowhere. If the
  // key reached it, a second failure message would be recorded.
  f.Key('R');  // no repeat without a text
  EXPECT_EQ(f.watch().slept_rows.size(), 1u);
}

TEST(FindText, ProgressAndEscapeDuringTheScan) {
  SearchFixture f(SpecWithLines(Filler(1000)));
  f.platform->Press("absent\r\r");
  f.platform->PressLater(keys::Plain(27), 3);
  f.Key('F');
  EXPECT_TRUE(f.watch().slept_rows.empty()) << "Esc: no message";
  EXPECT_EQ(f.v.view.FirstLine, 1);
  const std::vector<std::string>& polled = f.watch().polled_rows;
  ASSERT_GE(polled.size(), 3u);
  EXPECT_EQ(polled[0].substr(0, 18), " Searching (    ) ");
  EXPECT_EQ(polled[1].substr(0, 18), " Searching (  8%) ");   // line 80: 7.9% rounds to 8
  EXPECT_EQ(polled[2].substr(0, 18), " Searching ( 16%) ");   // line 160: 15.9%
  EXPECT_EQ(polled.size(), 4u) << "stopped at line 320, the fourth poll";
}

// A match position counts in the line's text, while the screen may shift, hide or expand what
// stands before it. Each case puts one such difference in front of KEY. With offset 4, for
// example, six of the ten digits remain and KEY starts in column 7.
TEST(FindText, MarksExactlyTheMatchedCharactersWhereTheyStand) {
  const uint8_t code = kFirstDictionaryCode;  // an expansion in front of the match
  const std::string e(Expansion(code));
  struct Case {
    const char* what;
    std::string stored;
    int col_offset;
    uint8_t margin;
    int first_col;  // where "KEY" starts on the row; 0: not on screen
  };
  const Case cases[] = {
      {"plain", "a KEY", 0, 0, 3},
      {"left margin", "a KEY", 0, 2, 5},
      {"tab before", "\tKEY", 0, 0, 9},
      {"page break before, not shown", "a~~KEY", 0, 0, 2},
      {"dictionary code before", std::string(1, static_cast<char>(code)) + "KEY", 0, 0,
       static_cast<int>(e.size()) + 1},
      {"offset", "0123456789KEY", 4, 0, 7},
      {"scrolled out of sight", "0123456789KEY", 20, 0, 0},
      {"screen-only marker", "-C-KEY", 0, 0, 1},
      {"program line caption", "[X:prog]KEY", 0, 0, 1},
      {"run-length picture", std::string("\0K\1E\1Y\1", 7), 0, 3, 1},
  };
  for (const Case& c : cases) {
    ImageSpec layout_plan = SpecWithLines({c.stored, "other"});
    layout_plan.LeftMargin = c.margin;
    SearchFixture f(layout_plan);
    f.v.view.ColOffset = static_cast<uint8_t>(c.col_offset);
    f.Find("key");
    EXPECT_EQ(f.v.search.ResumeLine, 2) << c.what;
    const std::string marked = f.Marked(2);
    // A match scrolled out of view still counts as a hit and moves ResumeLine; there is just no
    // cell to colour.
    if (c.first_col == 0) {
      EXPECT_EQ(marked, "") << c.what;
      continue;
    }
    EXPECT_EQ(marked, "KEY") << c.what;
    // Together with the text "KEY" read from the row, the attributes of its first and last cell
    // fix the place of the mark.
    EXPECT_EQ(f.platform->At(c.first_col, 2).attr, f.v.screen.roles.FoundAttr) << c.what;
    EXPECT_EQ(f.platform->At(c.first_col + 2, 2).attr, f.v.screen.roles.FoundAttr) << c.what;
  }
}

// The text inside the marker is searched but not shown. "secret" starts at position 4, and no
// column of the row stands for its characters, so nothing is coloured, though the hit is recorded.
TEST(FindText, HitInsideAProgramMarkerMarksNothing) {
  SearchFixture f(SpecWithLines({"[X:secret]Caption text", "x"}));
  f.Find("secret");
  EXPECT_EQ(f.v.search.ResumeLine, 2) << "the view moves to the hit";
  EXPECT_EQ(f.Marked(2), "");
}

TEST(FindText, RepeatFromBeforeTheRangeShowsZeroPercent) {
  std::vector<std::string> lines = Filler(400);
  lines[9] = "needle";
  ImageSpec layout_plan = SpecWithLines(lines);
  layout_plan.sections = {{"One", 1}, {"Two", 200}};
  SearchFixture f(layout_plan);
  f.Find("needle");  // hit on line 10: ResumeLine 11
  f.v.view.FirstLine = 250;
  // The miss keeps ResumeLine at 11 while the range moves on to 200, which is how a repeat comes
  // to start before its range.
  f.Find("absent", "l");  // a local search that fails: the range is now 200..400
  EXPECT_EQ(f.v.search.SearchFirst, 200);
  f.watch().polled_rows.clear();
  f.Key('R');  // resumes at line 11, before the range's first line
  const std::vector<std::string>& polled = f.watch().polled_rows;
  ASSERT_GE(polled.size(), 2u);
  EXPECT_EQ(polled[1].substr(12, 4), "  0%");
}

// A hundred lines with "mark" on lines 5, 40, 60 and 95; the page starts at line 40, so there
// are hits before it, on its first line, further down it and after it.
ImageSpec MarkedLines(std::vector<std::pair<std::string, uint16_t>> sections = {}) {
  std::vector<std::string> lines = Filler(100);
  // The capital M differs from the "mark" that the tests type, so what is read back must come from
  // the document and not from the prompt.
  for (int n : {5, 40, 60, 95}) lines[n - 1] = "a Mark on line " + std::to_string(n);
  ImageSpec layout_plan = SpecWithLines(lines);
  for (auto& [title, start] : sections) layout_plan.sections.push_back({title, start});
  return layout_plan;
}

TEST(FindText, FromThePageBackwardAndThePreviousHit) {
  // One key of a sequence. The steps of a case share one viewer, so each starts from the view,
  // ResumeLine and direction that the steps before it left.
  struct Step {
    char key;
    std::string typed;    // answers queued before the key
    int hit;              // the line found; 0: a miss
    const char* message;  // on a miss
  };
  struct Case {
    const char* what;
    int first_line;
    std::vector<std::pair<std::string, uint16_t>> sections;
    std::vector<Step> steps;
  };
  // These repeat the messages of the search code word for word and must change with them.
  const char* kGlobal = "- Global search unsuccessful -";
  const char* kRepeatGlobal = "- Repeat (global) search unsuccessful -";
  const char* kRepeatLocal = "- Repeat (local) search unsuccessful -";
  // The expected hits follow from ResumeLine, which is the hit plus 1. Going forward starts at
  // ResumeLine and going backward at ResumeLine - 2. After the hit on 60 it is 61, so N starts at
  // 59 and finds 40. A miss keeps it: once n has failed after 95, N starts at 94 and finds 60.
  // With no hit yet, N starts above the page instead.
  const Case cases[] = {
      {"/ from the page, then n on, N back and R on",
       40,
       {},
       {{'/', "mark\r", 60, nullptr},
        {'N', "", 40, nullptr},
        {'n', "", 60, nullptr},
        {'n', "", 95, nullptr},
        {'n', "", 0, kRepeatGlobal},
        {'N', "", 60, nullptr},
        {'N', "", 40, nullptr},
        {'N', "", 5, nullptr},
        {'N', "", 0, kRepeatGlobal},
        {'R', "", 40, nullptr},
        {'R', "", 60, nullptr},
        {'N', "", 40, nullptr},
        {'R', "", 60, nullptr},
        {'R', "", 95, nullptr},
        {'R', "", 0, kRepeatGlobal}}},
      {"? from the page: n on backward, N and R forward",
       40,
       {},
       {{'?', "mark\r", 5, nullptr},
        {'n', "", 0, kRepeatGlobal},
        {'N', "", 40, nullptr},
        {'R', "", 60, nullptr},
        {'N', "", 95, nullptr},
        {'n', "", 60, nullptr},
        {'n', "", 40, nullptr}}},
      {"on the last page: / misses, ? finds the line above the page",
       96,
       {},
       {{'/', "mark\r", 0, kGlobal},
        {'?', "\r", 95, nullptr},
        {'/', "\r", 95, nullptr}}},  // the page now starts at 85: the same hit from 86
      {"? from the first line examines nothing", 1, {}, {{'?', "mark\r", 0, kGlobal}}},
      {"N after F: backward from the line before F's hit",
       40,
       {},
       {{'F', "mark\r\r", 5, nullptr}, {'N', "", 0, kRepeatGlobal}, {'R', "", 40, nullptr}}},
      {"N before any hit: from the line before the page",
       40,
       {},
       {{'F', "mark\r\x1b", 0, nullptr}, {'N', "", 5, nullptr}}},
      {"N after a local F stays in the section, as R does",
       50,
       {{"One", 1}, {"Two", 30}, {"Three", 70}},
       {{'F', "mark\rl", 40, nullptr},
        {'N', "", 0, kRepeatLocal},
        {'R', "", 60, nullptr},
        {'R', "", 0, kRepeatLocal},
        {'N', "", 40, nullptr}}},
      {"after a local F, / and R run to the end of the manuscript",
       50,
       {{"One", 1}, {"Two", 30}, {"Three", 70}},
       {{'F', "mark\rl", 40, nullptr},
        {'/', "\r", 40, nullptr},  // from line 31: 40 again
        {'R', "", 60, nullptr},
        {'R', "", 95, nullptr},
        {'R', "", 0, kRepeatGlobal},
        {'N', "", 60, nullptr}}},
  };
  for (const Case& c : cases) {
    SearchFixture f(MarkedLines(c.sections));
    f.v.view.FirstLine = static_cast<uint16_t>(c.first_line);
    DrawPage(f.v);
    int step = 0;
    for (const Step& s : c.steps) {
      SCOPED_TRACE(std::string(c.what) + ", step " + std::to_string(++step) + " " + s.key);
      const uint16_t before = f.v.view.FirstLine;
      // The records pile up over the steps of a case, so a miss is told by one more record than
      // before the key.
      const size_t misses = f.watch().slept_rows.size();
      f.platform->Press(s.typed);
      f.Key(static_cast<uint8_t>(s.key));
      // An answer left in the queue would be read by the next step and make it fail for the wrong
      // reason.
      EXPECT_EQ(f.platform->keys_queued(), 0u);
      if (s.hit == 0) {
        EXPECT_EQ(f.v.view.FirstLine, before) << "a miss leaves the view";
        // A step with neither hit nor message is a search cancelled at the scope question; the
        // text it took is what the following N looks for.
        if (s.message == nullptr) continue;  // cancelled: no scan
        ASSERT_EQ(f.watch().slept_rows.size(), misses + 1);
        EXPECT_NE(f.watch().slept_rows.back().find(s.message), std::string::npos)
            << f.watch().slept_rows.back();
        continue;
      }
      EXPECT_EQ(f.watch().slept_rows.size(), misses) << "no failure message";
      EXPECT_EQ(f.v.view.FirstLine, s.hit >= 11 ? s.hit - 10 : 1);
      EXPECT_EQ(f.v.search.ResumeLine, s.hit + 1);
      EXPECT_EQ(f.Marked(s.hit >= 11 ? 12 : s.hit + 1), "Mark");
      EXPECT_NE(f.Row(25).find("<Q>uit"), std::string::npos) << "bars redrawn";
    }
  }
}

TEST(FindText, FromThePageKeepsFsScopeAndSetsTheWholeRange) {
  SearchFixture f(MarkedLines({{"One", 1}, {"Two", 30}, {"Three", 70}}));
  f.v.view.FirstLine = 50;
  f.Find("mark", "l");  // local: 30..69
  ASSERT_FALSE(f.v.search.GlobalSearch);
  // Esc at the text: nothing changes.
  f.platform->Press("other\x1b");
  f.Key('/');
  EXPECT_EQ(f.v.search.SearchText, "mark");
  EXPECT_EQ(f.v.search.SearchFirst, 30);
  EXPECT_EQ(f.v.search.SearchLast, 69);
  EXPECT_TRUE(f.watch().slept_rows.empty());
  for (char key : {'/', '?'}) {
    SCOPED_TRACE(key);
    // The range is put back by hand for each key. Otherwise the '/' round would leave 1 to 100
    // behind, and the '?' round would pass without setting anything.
    f.v.search.SearchFirst = 30;
    f.v.search.SearchLast = 69;
    f.platform->Press("\r");
    f.Key(static_cast<uint8_t>(key));
    EXPECT_EQ(f.v.search.SearchFirst, 1);
    EXPECT_EQ(f.v.search.SearchLast, 100);
    EXPECT_FALSE(f.v.search.GlobalSearch) << "F's default scope stays local";
  }
  // F afterwards offers local by default and searches the page's section again.
  f.v.view.FirstLine = 50;
  f.Find("line 6");
  EXPECT_EQ(f.v.search.SearchFirst, 30);
  EXPECT_EQ(f.v.search.SearchLast, 69);
  EXPECT_EQ(f.v.search.ResumeLine, 61);
}

TEST(FindText, BackwardScanShowsProgressAndStopsOnEscape) {
  SearchFixture f(SpecWithLines(Filler(1000)));
  f.v.view.FirstLine = 1000;
  f.platform->Press("absent\r");
  f.platform->PressLater(keys::Plain(27), 3);
  f.Key('?');
  EXPECT_TRUE(f.watch().slept_rows.empty()) << "Esc: no message";
  EXPECT_EQ(f.v.view.FirstLine, 1000);
  const std::vector<std::string>& polled = f.watch().polled_rows;
  ASSERT_EQ(polled.size(), 4u) << "stopped at line 720, the fourth poll";
  EXPECT_EQ(polled[0].substr(0, 18), " Searching (    ) ");  // line 960, before the figure
  EXPECT_EQ(polled[1].substr(0, 18), " Searching ( 96%) ");  // line 960: 95.9%
  EXPECT_EQ(polled[2].substr(0, 18), " Searching ( 88%) ");  // line 880: 87.9%
  EXPECT_NE(f.Row(25).find("<Q>uit"), std::string::npos) << "bars redrawn";
}

TEST(FindText, BackwardScanIsCaseBlind) {
  SearchFixture f(SpecWithLines({"a sTRINg", "RIN G", "nothing", "x"}));
  f.v.view.FirstLine = 4;
  f.platform->Press("ring\r");
  f.Key('?');
  EXPECT_EQ(f.v.search.ResumeLine, 2) << "line 1";
  EXPECT_EQ(f.Marked(2), "RINg");
}

}  // namespace
