// The presenter against a terminal emulator: whatever video memory goes through (cells,
// scrolls, attributes, the blink toggle, resizes), the screen libvterm makes of the bytes
// equals video memory cell for cell, for several terminal types and with and without UTF-8.
#include "platform/terminal/terminal_present.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/terminal/terminal_colours.h"
#include "platform/terminal/terminal_glyphs.h"
#include "tests/harness/screen_model.h"

namespace {

// The terminfo entry of one terminal type, set up for the test's run and freed after it.
class Terminfo {
 public:
  explicit Terminfo(const char* term) {
    int fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
    ok_ = SetUpTerminfo(term, fd);
    if (fd >= 0) close(fd);
    if (ok_) {
      caps_ = TerminalCaps::FromTerminfo();
      display_ = DisplayClassFor(caps_.colors, false);
      pairs_ = display_ == DisplayClass::kMonochrome ? 0 : caps_.pairs;
    }
  }
  ~Terminfo() {
    if (ok_) FreeTerminfo();
  }
  bool ok() const { return ok_; }
  const TerminalCaps& caps() const { return caps_; }
  DisplayClass display() const { return display_; }
  int pairs() const { return pairs_; }

 private:
  bool ok_ = false;
  TerminalCaps caps_;
  DisplayClass display_ = DisplayClass::kMonochrome;
  int pairs_ = 0;
};

// How libvterm shows a character of the DEC line-drawing set.
char32_t LineDrawing(char c) {
  switch (c) {
    case 'a': return U'\u2592';
    case 'j': return U'\u2518';
    case 'k': return U'\u2510';
    case 'l': return U'\u250C';
    case 'm': return U'\u2514';
    case 'n': return U'\u253C';
    case 'q': return U'\u2500';
    case 't': return U'\u251C';
    case 'u': return U'\u2524';
    case 'v': return U'\u2534';
    case 'w': return U'\u252C';
    case 'x': return U'\u2502';
    default: return static_cast<char32_t>(c);
  }
}

// What the terminal is to show for a cell.
ScreenCell Expected(Cell cell, bool blink, const Terminfo& t, bool utf8) {
  CursesStyle style = CursesStyleFor(cell.attr, blink, t.display(), t.pairs());
  ScreenCell out;
  if (style.blank) return out;
  OutputGlyph glyph = GlyphFor(cell.ch, utf8);
  out.glyph = glyph.ch;
  if (glyph.line_graphics) {
    char name = static_cast<char>(glyph.ch);
    char drawn = t.caps().acs[static_cast<unsigned char>(name)];
    out.glyph = drawn != 0 && !t.caps().smacs.empty() ? LineDrawing(drawn) : U'?';
  }
  if (style.pair != 0) {
    out.fg = style.fg;
    out.bg = style.bg;
  }
  out.bold = style.bold;
  out.underline = style.underline;
  out.reverse = style.reverse;
  out.blink = style.blink;
  return out;
}

// Whether the terminal's cell looks as expected: the glyph, the background, reverse and
// underline always; the foreground, bold and blinking where a glyph shows them.
bool Looks(const ScreenCell& shown, const ScreenCell& want) {
  bool stand_in = want.glyph == U'?';  // a line graphic drawn with an ASCII stand-in
  if (!stand_in && shown.glyph != want.glyph) return false;
  if (stand_in && shown.glyph >= 0x80) return false;
  if (shown.bg != want.bg || shown.reverse != want.reverse || shown.underline != want.underline) {
    return false;
  }
  if (want.glyph == U' ') return true;
  return shown.fg == want.fg && shown.bold == want.bold && shown.blink == want.blink;
}

std::string Describe(const ScreenCell& c) {
  char text[96];
  snprintf(text, sizeof text, "U+%04X fg %d bg %d%s%s%s%s", static_cast<unsigned>(c.glyph), c.fg,
           c.bg, c.bold ? " bold" : "", c.underline ? " underline" : "",
           c.reverse ? " reverse" : "", c.blink ? " blink" : "");
  return text;
}

struct TerminalSetup {
  const char* term;
  bool utf8;
  bool without_rep = false;  // as a terminal that erases characters but cannot repeat them
};

// The entry's capabilities, less those a setup leaves out.
TerminalCaps CapsFor(const Terminfo& t, bool without_rep) {
  TerminalCaps caps = t.caps();
  if (without_rep) caps.rep.clear();
  return caps;
}

class Session {
 public:
  Session(const Terminfo& t, bool utf8, int rows, int cols, bool without_rep = false,
          const TerminalCaps* caps = nullptr)
      : t_(t),
        utf8_(utf8),
        bios_(t.display(), rows),
        presenter_(caps != nullptr ? *caps : CapsFor(t, without_rep),
                   PresentTraits{.utf8 = utf8, .display = t.display(), .pairs = t.pairs()}),
        model_(rows, cols),
        rows_(rows),
        cols_(cols) {}

  VideoBios& bios() { return bios_; }
  ScreenModel& model() { return model_; }

  std::string Present() {
    std::string bytes(presenter_.Present(bios_, rows_, cols_));
    model_.Feed(bytes);
    return bytes;
  }

  void Resize(int rows, int cols) {
    rows_ = rows;
    cols_ = cols;
    model_.Resize(rows, cols);
    if (rows >= kMinTerminalRows && rows != bios_.rows()) bios_.SetRows(rows);
  }

  // The first cell where the terminal differs from video memory, or "".
  std::string Difference() {
    int rows = std::min(bios_.rows(), rows_);
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < kScreenColumns; ++c) {
        Cell cell = bios_.memory()[r * kScreenColumns + c];
        ScreenCell want = Expected(cell, bios_.blink(), t_, utf8_);
        ScreenCell shown = model_.CellAt(r + 1, c + 1);
        if (!Looks(shown, want)) {
          char where[80];
          snprintf(where, sizeof where, "row %d col %d (byte %02X attr %02X): ", r, c, cell.ch,
                   cell.attr);
          return where + Describe(shown) + " instead of " + Describe(want);
        }
      }
    }
    if (bios_.cursor_visible() && bios_.cursor_row() < rows) {
      if (model_.cursor_row() != bios_.cursor_row() + 1 ||
          model_.cursor_col() != bios_.cursor_col() + 1 || !model_.cursor_visible()) {
        return "the cursor is not where video memory has it";
      }
    } else if (model_.cursor_visible() && !t_.caps().civis.empty()) {  // vt100 cannot hide it
      return "the cursor shows";
    }
    return "";
  }

 private:
  const Terminfo& t_;
  bool utf8_;
  VideoBios bios_;
  Presenter presenter_;
  ScreenModel model_;
  int rows_, cols_;
};

// A mix of attributes as documents use them, and any byte now and then.
uint8_t RandomAttr(std::mt19937& rng) {
  static constexpr uint8_t kCommon[] = {0x07, 0x1F, 0x1E, 0x70, 0x0F, 0x4E, 0x17, 0x01, 0x00,
                                        0x9F, 0x8F, 0x77, 0xF0, 0x09};
  if (rng() % 4 == 0) return static_cast<uint8_t>(rng());
  return kCommon[rng() % std::size(kCommon)];
}

uint8_t RandomChar(std::mt19937& rng) {
  switch (rng() % 6) {
    case 0: return static_cast<uint8_t>(rng());
    case 1: return static_cast<uint8_t>(0xB0 + rng() % 44);  // box drawing
    case 2: return ' ';
    default: return static_cast<uint8_t>('a' + rng() % 26);
  }
}

void RandomScroll(VideoBios& bios, std::mt19937& rng) {
  const int rows = bios.rows();
  Cell* memory = bios.memory();
  bool whole_width = rng() % 4 != 0;
  int top = static_cast<int>(rng() % rows);
  int bottom = top + static_cast<int>(rng() % (rows - top));
  int left = whole_width ? 0 : static_cast<int>(rng() % 40);
  int right = whole_width ? kScreenColumns - 1 : left + static_cast<int>(rng() % 40);
  int lines = 1 + static_cast<int>(rng() % 3);
  VideoRegs regs{.ax = static_cast<uint16_t>((rng() % 2 ? 0x0600 : 0x0700) | lines),
                 .bx = static_cast<uint16_t>(RandomAttr(rng) << 8),
                 .cx = static_cast<uint16_t>(top << 8 | left),
                 .dx = static_cast<uint16_t>(bottom << 8 | right)};
  bios.Call(regs);
  // The new rows get text, as a viewer draws them.
  for (int c = 0; c < kScreenColumns; c += 3) {
    memory[(rng() % 2 ? top : bottom) * kScreenColumns + c] = Cell{RandomChar(rng), 0x1F};
  }
}

void RandomPageTurn(VideoBios& bios, std::mt19937& rng) {
  const int rows = bios.rows();
  Cell* memory = bios.memory();
  int top = static_cast<int>(rng() % rows);
  int bottom = top + static_cast<int>(rng() % (rows - top));
  int height = bottom - top + 1;
  int k = 1 + static_cast<int>(rng() % height);
  bool up = rng() % 2 != 0;
  Cell* first = memory + top * kScreenColumns;
  Cell* end = memory + (bottom + 1) * kScreenColumns;
  if (up) {
    std::copy(first + k * kScreenColumns, end, first);
  } else {
    std::copy_backward(first, end - k * kScreenColumns, end);
  }
  int fresh = up ? bottom - k + 1 : top;
  uint8_t attr = RandomAttr(rng);
  for (int r = fresh; r < std::min(fresh + k, bottom + 1); ++r) {
    int length = static_cast<int>(rng() % (kScreenColumns + 1));
    for (int c = 0; c < kScreenColumns; ++c) {
      memory[r * kScreenColumns + c] = Cell{c < length ? RandomChar(rng) : uint8_t{' '}, attr};
    }
  }
}

void RandomStep(Session& s, std::mt19937& rng) {
  VideoBios& bios = s.bios();
  int rows = bios.rows();
  Cell* memory = bios.memory();
  switch (rng() % 10) {
    case 0:
    case 1: {  // a few cells here and there
      int n = 1 + static_cast<int>(rng() % 20);
      for (int i = 0; i < n; ++i) {
        memory[rng() % (rows * kScreenColumns)] = Cell{RandomChar(rng), RandomAttr(rng)};
      }
      break;
    }
    case 2: {  // rows of text in one attribute with a blank tail
      uint8_t attr = RandomAttr(rng);
      int first = static_cast<int>(rng() % rows);
      int count = 1 + static_cast<int>(rng() % 6);
      for (int r = first; r < std::min(rows, first + count); ++r) {
        int length = static_cast<int>(rng() % (kScreenColumns + 1));
        for (int c = 0; c < kScreenColumns; ++c) {
          memory[r * kScreenColumns + c] = Cell{c < length ? RandomChar(rng) : uint8_t{' '}, attr};
        }
      }
      break;
    }
    case 3:
    case 4:  // a scroll of the body, or of some rectangle
      RandomScroll(bios, rng);
      break;
    case 5: {  // the blink toggle
      VideoRegs regs{.ax = 0x1003, .bx = static_cast<uint16_t>(rng() % 2)};
      bios.Call(regs);
      bios.WritePort(0x3D8, rng() % 2 ? 0x29 : 0x09);
      break;
    }
    case 6: {  // the cursor
      VideoRegs place{.ax = 0x0200,
                      .dx = static_cast<uint16_t>((rng() % rows) << 8 | rng() % kScreenColumns)};
      bios.Call(place);
      VideoRegs shape{.ax = 0x0100, .cx = static_cast<uint16_t>(rng() % 3 == 0 ? 0x2000 : 0x0607)};
      bios.Call(shape);
      break;
    }
    case 7:  // nothing changes
      break;
    case 8:  // rows redrawn a few rows up or down (a page turned), new text in the rest
      RandomPageTurn(bios, rng);
      break;
    case 9: {  // runs of one cell (the blanks of a bar, a rule), up to the last columns
      int n = 1 + static_cast<int>(rng() % 3);
      for (int i = 0; i < n; ++i) {
        int r = static_cast<int>(rng() % rows);
        int length = 4 + static_cast<int>(rng() % 60);
        int c = rng() % 3 == 0 ? kScreenColumns - length - static_cast<int>(rng() % 3)
                               : static_cast<int>(rng() % (kScreenColumns - length));
        Cell cell{rng() % 3 == 0 ? RandomChar(rng) : uint8_t{' '}, RandomAttr(rng)};
        std::fill_n(memory + r * kScreenColumns + std::max(c, 0), length, cell);
      }
      break;
    }
  }
}

constexpr TerminalSetup kSetups[] = {
    {"xterm-256color", true},
    {"xterm", true},
    {"vt100", true},
    {"xterm-256color", false},
    {"vt100", false},
    {"xterm-256color", true, true},
};
constexpr unsigned kSeeds[] = {1, 2, 3, 17, 4242, 90210};

TEST(PresenterTest, TheTerminalShowsVideoMemoryAfterAnyUpdates) {
  for (const TerminalSetup& setup : kSetups) {
    Terminfo t(setup.term);
    ASSERT_TRUE(t.ok()) << setup.term;
    for (unsigned seed : kSeeds) {
      SCOPED_TRACE(std::string(setup.term) + (setup.utf8 ? " UTF-8" : " 8-bit") +
                   (setup.without_rep ? " without rep" : "") + " seed " + std::to_string(seed));
      std::mt19937 rng(seed);
      Session s(t, setup.utf8, 25, 80, setup.without_rep);
      for (int step = 0; step < 120; ++step) {
        int updates = 1 + static_cast<int>(rng() % 3);
        for (int u = 0; u < updates; ++u) RandomStep(s, rng);
        if (step % 40 == 39) {  // a resize, wider or taller or both
          s.Resize(24 + static_cast<int>(rng() % 20), rng() % 2 ? 80 : 100);
        }
        std::string bytes = s.Present();
        if (!setup.utf8) {
          for (char b : bytes) {
            ASSERT_LT(static_cast<unsigned char>(b), 0x80) << "at step " << step;
          }
        }
        std::string difference = s.Difference();
        ASSERT_EQ(difference, "") << "at step " << step;
      }
    }
  }
}

TEST(PresenterTest, NothingChangedWritesNothing) {
  Terminfo t("xterm-256color");
  ASSERT_TRUE(t.ok());
  Session s(t, true, 25, 80);
  s.Present();
  EXPECT_EQ(s.Present(), "");
}

TEST(PresenterTest, ASmallWindowShowsTheNoticeUntilItIsLargeEnough) {
  Terminfo t("xterm-256color");
  ASSERT_TRUE(t.ok());
  Session s(t, true, 25, 80);
  s.bios().memory()[0] = Cell{'X', 0x1F};
  s.Present();
  s.Resize(20, 60);
  s.Present();
  EXPECT_TRUE(s.model().Contains("Please enlarge the window")) << s.model().Text();
  EXPECT_FALSE(s.model().Contains("X"));
  s.Resize(25, 80);
  s.Present();
  EXPECT_EQ(s.Difference(), "");
  EXPECT_FALSE(s.model().Contains("enlarge"));
}

// What the common updates of a viewer cost: a line scrolled in and a cell changed.
// A BIOS scroll of the body goes out as a terminal scroll, also on a terminal that can only
// delete and insert one line at a time (no scroll region, no counts).
TEST(PresenterTest, ABodyScrollGoesOutAsATerminalScroll) {
  Terminfo t("xterm-256color");
  ASSERT_TRUE(t.ok());
  TerminalCaps one_line = t.caps();
  one_line.csr.clear();
  one_line.dl.clear();
  one_line.il.clear();
  struct Case {
    const char* name;
    const TerminalCaps* caps;  // null for the entry's own
    int lines;
    std::string scroll;  // what the bytes hold
  };
  const Case cases[] = {
      {"xterm-256color", nullptr, 1, ""},
      {"one line at a time", &one_line, 3, one_line.dl1 + one_line.dl1 + one_line.dl1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Session s(t, true, 25, 80, false, k.caps);
    Cell* memory = s.bios().memory();
    for (int r = 0; r < 25; ++r) {
      for (int c = 0; c < 80; ++c) {
        memory[r * 80 + c] = Cell{static_cast<uint8_t>('a' + (r + c) % 26), 0x1F};
      }
    }
    s.Present();
    VideoRegs scroll{
        .ax = static_cast<uint16_t>(0x0600 | k.lines), .bx = 0x1F00, .cx = 0x0100, .dx = 0x174F};
    s.bios().Call(scroll);
    for (int r = 24 - k.lines; r < 24; ++r) {
      for (int c = 0; c < 40; ++c) memory[r * 80 + c] = Cell{'z', 0x1F};
    }
    std::string bytes = s.Present();
    EXPECT_EQ(s.Difference(), "");
    // The scroll and 40 characters a row with the movements around them, not 23 rows.
    EXPECT_LT(bytes.size(), 50u + 40u * static_cast<size_t>(k.lines)) << bytes.size();
    EXPECT_NE(bytes.find(k.scroll), std::string::npos);
  }
}


// A page of a viewer: the bars at the top and bottom, body rows of text from `first_line` on.
void PaintPage(Cell* memory, int rows, int first_line) {
  for (int r = 0; r < rows; ++r) {
    bool bar = r == 0 || r == rows - 1;
    int line = first_line + r - 1;
    int length = bar ? kScreenColumns : 40 + (line * 37) % 40;
    for (int c = 0; c < kScreenColumns; ++c) {
      uint8_t ch = c < length && (c + line) % 6 != 0 ? static_cast<uint8_t>('a' + (line + c) % 26)
                                                     : uint8_t{' '};
      memory[r * kScreenColumns + c] = Cell{ch, bar ? uint8_t{0x70} : uint8_t{0x07}};
    }
  }
}

// A new page of the body goes out with a scroll: PgDn keeps one row (the old bottom row of
// the body becomes the new top one), which is then not sent again; a page with no row in
// common (Home, End) has its rows erased by the scroll, so that their blank tails take no
// erase to end of line. The measure is the same terminal without any way to scroll.
TEST(PresenterTest, ANewPageOfTheBodyGoesOutWithAScroll) {
  Terminfo t("xterm-256color");
  ASSERT_TRUE(t.ok());
  TerminalCaps no_scroll = t.caps();
  no_scroll.csr.clear();
  no_scroll.il.clear();
  no_scroll.il1.clear();
  no_scroll.dl.clear();
  no_scroll.dl1.clear();
  struct Case {
    const char* name;
    int next_line;  // the document line on the first body row of the next page
    size_t saved;   // at least this many bytes fewer
  };
  // The kept row is 40 to 80 cells, a scroll about 20 bytes; 22 erases are 66.
  const Case cases[] = {{"PgDn, one row kept", 22, 40}, {"a page of its own", 300, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes[2];
    for (int scrolls = 0; scrolls < 2; ++scrolls) {
      Session s(t, true, 25, 80, false, scrolls ? nullptr : &no_scroll);
      PaintPage(s.bios().memory(), 25, 0);
      s.Present();
      std::vector<Cell> top_bar(s.bios().memory(), s.bios().memory() + kScreenColumns);
      PaintPage(s.bios().memory(), 25, c.next_line);
      std::copy(top_bar.begin(), top_bar.end(), s.bios().memory());  // the top bar stays
      bytes[scrolls] = s.Present();
      EXPECT_EQ(s.Difference(), "") << (scrolls ? "with scrolls" : "without");
    }
    EXPECT_LT(bytes[1].size() + c.saved, bytes[0].size()) << bytes[1].size() << " " << bytes[0].size();
  }
}

// A blank tail whose cells have different attribute bytes drawn in one pen (the colours a
// monochrome terminal cannot show) is still one erase to end of line.
TEST(PresenterTest, ABlankTailInOnePenIsErasedWhateverItsAttributeBytes) {
  Terminfo t("vt100");
  ASSERT_TRUE(t.ok());
  // Two attribute bytes of one pen, neither underlined nor reversed (which erasing
  // cannot show) and with the terminal's own background.
  int first = -1, second = -1;
  for (int a = 0; a < 256 && second < 0; ++a) {
    CursesStyle sa = CursesStyleFor(static_cast<uint8_t>(a), true, t.display(), t.pairs());
    if (sa.blank || sa.underline || sa.reverse || sa.pair != 0) continue;
    for (int b = a + 1; b < 256 && second < 0; ++b) {
      CursesStyle sb = CursesStyleFor(static_cast<uint8_t>(b), true, t.display(), t.pairs());
      if (!sb.blank && sb.pair == 0 && sb.bold == sa.bold && sb.underline == sa.underline &&
          sb.reverse == sa.reverse && sb.blink == sa.blink) {
        first = a;
        second = b;
      }
    }
  }
  ASSERT_GE(second, 0) << "no two attribute bytes of one pen";
  Session s(t, true, 25, 80);
  s.Present();
  Cell* row = s.bios().memory() + 5 * kScreenColumns;
  for (int c = 0; c < kScreenColumns; ++c) {
    uint8_t attr = static_cast<uint8_t>(c % 2 ? first : second);
    row[c] = Cell{c < 10 ? static_cast<uint8_t>('a' + c) : uint8_t{' '}, attr};
  }
  s.Present();  // the row's cells as the terminal shows them
  for (int c = 0; c < kScreenColumns; ++c) row[c] = Cell{'x', row[c].attr};
  s.Present();
  for (int c = 10; c < kScreenColumns; ++c) row[c] = Cell{' ', row[c].attr};
  std::string bytes = s.Present();
  EXPECT_EQ(s.Difference(), "");
  EXPECT_NE(bytes.find(t.caps().el), std::string::npos) << testing::PrintToString(bytes);
  EXPECT_LT(bytes.size(), 20u) << testing::PrintToString(bytes);
}

// Runs of one cell go out as a repeat of the character, or erased where the terminal can
// erase characters but not repeat them, and only where that is shorter.
TEST(PresenterTest, RunsOfOneCellAreRepeatedOrErased) {
  Terminfo t("xterm-256color");
  ASSERT_TRUE(t.ok());
  const TerminalCaps& caps = t.caps();
  struct Case {
    const char* name;
    bool without_rep;
    int col, length;
    Cell cell;
    std::string expected;  // a sequence the update holds; empty: the cells as they are
  };
  const Case cases[] = {
      {"bar blanks", false, 18, 47, Cell{' ', 0x70}, ExpandCap(caps.rep, ' ', 47)},
      {"bar blanks, no repeat", true, 18, 47, Cell{' ', 0x70}, ExpandCap(caps.ech, 47)},
      {"a rule", false, 5, 60, Cell{'-', 0x1F}, ExpandCap(caps.rep, '-', 60)},
      {"a rule, no repeat", true, 5, 60, Cell{'-', 0x1F}, ""},
      {"up to the next-to-last column", false, 30, 49, Cell{'x', 0x07}, ""},
      {"up to the last column", false, 30, 50, Cell{'x', 0x07}, ExpandCap(caps.rep, 'x', 50)},
      {"box drawing", false, 10, 50, Cell{0xC4, 0x07}, ""},
      {"too short to repeat", false, 10, 4, Cell{'x', 0x07}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session s(t, true, 25, 80, c.without_rep);
    Cell* row = s.bios().memory() + 3 * kScreenColumns;
    for (int i = 0; i < kScreenColumns; ++i) row[i] = Cell{static_cast<uint8_t>('A' + i % 26), c.cell.attr};
    std::fill_n(row + c.col, c.length, c.cell);
    std::string bytes = s.Present();
    EXPECT_EQ(s.Difference(), "");
    if (!c.expected.empty()) {
      EXPECT_NE(bytes.find(c.expected), std::string::npos) << testing::PrintToString(bytes);
    } else {
      EXPECT_EQ(bytes.find(ExpandCap(caps.rep, c.cell.ch, c.length)), std::string::npos);
    }
  }
}

}  // namespace

// Capabilities of the plainest form are formatted without tiparm: the bytes are the same as
// tiparm's, on every terminal type's strings and on strings made for the test.
TEST(PlainCapTest, FormatsAsTiparmDoes) {
  Terminfo terminfo("xterm-256color");
  ASSERT_TRUE(terminfo.ok());
  struct Case {
    const char* cap;
    bool plain;
  };
  const Case cases[] = {
      {"\033[%i%p1%d;%p2%dH", true},
      {"\033[%i%p1%d;%p2%dH$<5>", true},  // padding is left out
      {"\033[%p2%d;%p1%dR%%", true},
      {"%p1%d%p1%d", true},
      {"\033[%p1%dX", true},
      {"\033[%p1%02dX", false},
      {"%p1%c\033[%p2%{1}%-%db", false},
      {"\033[%?%p1%{8}%<%t3%p1%d%e38;5;%p1%d%;m", false},
      {"\033[%p3%dm", false},
      {"\033[%p1%d%im", false},  // %i after a parameter changes what follows only
      {"\033[H", false},          // nothing to format
  };
  const int params[][2] = {{0, 0}, {1, 9}, {9, 10}, {23, 79}, {99, 100}, {1234, 5}};
  for (const Case& c : cases) {
    PlainCap plain;
    ASSERT_EQ(plain.Parse(c.cap), c.plain) << c.cap;
    if (!c.plain) continue;
    for (const auto& p : params) {
      std::string out = "<";
      plain.Append(&out, p);
      EXPECT_EQ(out, "<" + ExpandCap(c.cap, p[0], p[1])) << c.cap << " " << p[0] << "," << p[1];
      EXPECT_EQ(plain.Size(p), out.size() - 1) << c.cap;
    }
  }
}

TEST(PlainCapTest, TerminalEntriesFormatAsTiparmDoes) {
  for (const char* term : {"xterm-256color", "xterm", "vt100", "linux", "screen", "ansi"}) {
    Terminfo terminfo(term);
    if (!terminfo.ok()) continue;
    const TerminalCaps& caps = terminfo.caps();
    int plain_count = 0;
    for (const std::string* cap :
         {&caps.cup, &caps.hpa, &caps.vpa, &caps.cuu, &caps.cud, &caps.cub, &caps.cuf, &caps.il,
          &caps.dl, &caps.csr, &caps.setaf, &caps.setab, &caps.indn, &caps.rin, &caps.ech,
          &caps.rep}) {
      PlainCap plain;
      if (cap->empty() || !plain.Parse(*cap)) continue;
      ++plain_count;
      for (int a : {0, 1, 7, 24, 49, 79, 255}) {
        for (int b : {0, 3, 79}) {
          std::string out;
          plain.Append(&out, {a, b});
          EXPECT_EQ(out, ExpandCap(*cap, a, b)) << term << " " << *cap;
          EXPECT_EQ(plain.Size({a, b}), out.size()) << term << " " << *cap;
        }
      }
    }
    // Cursor addressing on these terminals is of the plain form.
    EXPECT_GT(plain_count, 0) << term;
  }
}
