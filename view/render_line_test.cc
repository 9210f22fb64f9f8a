/*
 * Draws single lines from small built images and compares the 80 characters and colours of the
 * row. Render starts from a row of sentinel cells, so a column that RenderLine skips shows up as
 * '?' and x. The cases cover margins, tabs, scrolling, highlights, a marked block, run-length
 * pictures and dictionary codes, together with the markers at the edges.
 */
#include "view/render_line.h"

#include <gtest/gtest.h>

#include <string>

#include "document/dictionary.h"
#include "tests/fixtures/fixture_image.h"

namespace {

// The five values differ, so one letter tells which role coloured a column.
constexpr uint8_t kNormal = 0x07, kC6 = 0x0E, kC16 = 0x0A, kC3 = 0x0F, kBlock = 0x70;

struct Rendered {
  std::string text;   // the 80 characters
  std::string attrs;  // one letter per column: n normal, 6/g/3 highlights, b block, x other
};

char AttrLetter(uint8_t a) {
  switch (a) {
    case kNormal: return 'n';
    case kC6: return '6';
    case kC16: return 'g';
    case kC3: return '3';
    case kBlock: return 'b';
    default: return 'x';
  }
}

struct LineSetup {
  std::vector<std::string> lines;
  uint8_t margin = 0;
  ViewState view{};
  std::string page_break = "~";
};

Rendered Render(const LineSetup& s, uint16_t n = 1) {
  ImageSpec layout_plan = SpecWithLines(s.lines);
  layout_plan.LeftMargin = s.margin;
  layout_plan.PageBreakChar = static_cast<uint8_t>(s.page_break[0]);
  FixtureDocument f = BindFixture(MakeImage(layout_plan));
  RenderInputs in{&s.view, static_cast<uint16_t>(s.lines.size()), false,
                  kNormal, kC6, kC16, kC3, kBlock};
  Cell row[kScreenColumns];
  for (Cell& c : row) c = Cell{'?', 0xFF};  // every column must be written
  RenderLine(f.doc, in, n, row);
  Rendered r;
  for (const Cell& c : row) {
    r.text.push_back(static_cast<char>(c.ch));
    r.attrs.push_back(AttrLetter(c.attr));
  }
  return r;
}

std::string Pad(std::string s) {
  s.resize(80, ' ');
  return s;
}

// Built from numbers because a zero byte would end the text taken from a plain literal.
std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int x : b) s.push_back(static_cast<char>(x));
  return s;
}

ViewState Offset(int n) {
  ViewState v;
  v.ColOffset = static_cast<uint8_t>(n);
  return v;
}

TEST(RenderLine, TextColumnsAndMarkers) {
  const std::string s80(80, 'x'), s81 = std::string(80, 'x') + "y";
  struct Case {
    const char* what;
    LineSetup setup;
    std::string text;
  };
  // The tab at column 74 fills 74 to 80, and since z is still to come the marker replaces the last
  // blank, leaving six. Offset 5 drops digits 0 to 4 and the left marker covers 5, so 6 stands in
  // column 2. Across a tab, three of its eight blanks stay in view, the marker takes the first,
  // and abc starts in column 4.
  const Case cases[] = {
      {"plain line from column 1", {{"Hello"}}, Pad("Hello")},
      {"left margin 2", {{"Hello"}, 2}, Pad("  Hello")},
      {"screen-only marker hidden", {{"-C-Only here"}}, Pad("Only here")},
      {"program marker hidden", {{"[X -P:edit notes]Edit the notes"}}, Pad("Edit the notes")},
      {"program marker without bracket", {{"[X edit"}}, Pad("")},
      {"exactly 80 columns", {{s80}}, s80},
      {"81 columns: marker in column 80", {{s81}}, std::string(79, 'x') + "\xAF"},
      {"tab is eight blanks", {{"a\tb"}}, Pad("a        b")},
      {"tab at column 74", {{std::string(73, 'x') + "\tz"}},
       std::string(73, 'x') + "      \xAF"},
      {"page break neither drawn nor counted", {{"a~b"}}, Pad("ab")},
      {"form feed is one blank", {{"a\fb"}}, Pad("a b")},
      {"offset 5", {{"0123456789"}, 0, Offset(5)}, Pad("\xAE" "6789")},
      {"offset beyond the line", {{"short"}, 0, Offset(10)}, Pad("\xAE")},
      {"offset across a tab", {{"\tabc"}, 0, Offset(5)}, Pad("\xAE  abc")},
  };
  for (const Case& c : cases) EXPECT_EQ(Render(c.setup).text, c.text) << c.what;
}

TEST(RenderLine, Highlights) {
  // Unclosed: the rest of the line, the blanks and the marker take the highlight's colour.
  Rendered r = Render({{"a" + Bytes({6}) + "bc"}});
  EXPECT_EQ(r.text, Pad("abc"));
  EXPECT_EQ(r.attrs, "n" + std::string(79, '6'));
  r = Render({{Bytes({16}) + "g" + Bytes({17}) + "n" + Bytes({3}) + "t" + Bytes({4})}});
  EXPECT_EQ(r.text, Pad("gnt"));
  // The codes take no column themselves; the fourth letter is the first trailing blank, back to
  // normal after the last code.
  EXPECT_EQ(r.attrs.substr(0, 4), "gn3n");
  r = Render({{Bytes({6}) + std::string(85, 'h')}});
  EXPECT_EQ(r.text.back(), '\xAF');
  EXPECT_EQ(r.attrs.back(), '6');
}

TEST(RenderLine, MarkedBlockIgnoresCodes) {
  LineSetup s{{"a" + Bytes({6}) + "b", "c"}};
  s.view.Marking = true;
  s.view.BlockFirst = s.view.BlockLast = 1;
  s.view.ColOffset = 0;
  EXPECT_EQ(Render(s, 1).attrs, std::string(80, 'b'));
  EXPECT_EQ(Render(s, 2).attrs, std::string(80, 'n'));
}

TEST(RenderLine, RunLengthPicture) {
  const std::string run = Bytes({27, 0x1F, 0xC4, 50});
  Rendered r = Render({{run}, 3});  // no margin for pictures
  EXPECT_EQ(r.text, std::string(50, '\xC4') + std::string(30, ' '));
  // 0x1F is none of the five test colours, so the run reads as x.
  EXPECT_EQ(r.attrs, std::string(50, 'x') + std::string(30, 'n'));
  r = Render({{run}, 0, Offset(10)});
  // Ten of the fifty cells are scrolled out, and the marker covers the first of the forty left.
  EXPECT_EQ(r.text, "\xAE" + std::string(39, '\xC4') + std::string(40, ' '));
  r = Render({{Bytes({0, '*', 100})}});
  EXPECT_EQ(r.text, std::string(80, '*'));  // runs are cut at column 80, no marker
}

TEST(RenderLine, DictionaryExpansion) {
  const uint8_t code = kFirstDictionaryCode + kDictionarySize - 1;  // a long entry
  const std::string e(Expansion(code));
  // From column 79 only two characters fit, so three are needed for a cut; the marker then covers
  // the second.
  ASSERT_GE(e.size(), 3u);
  EXPECT_EQ(Render({{"<" + Bytes({code}) + ">"}}).text, Pad("<" + e + ">"));
  // An expansion that does not fit before column 81: what fits, then "»" in column 80.
  Rendered r = Render({{std::string(78, 'x') + Bytes({code}) + "z"}});
  EXPECT_EQ(r.text, std::string(78, 'x') + e[0] + "\xAF");
  // An offset that lands inside an expansion shows its visible part as blanks.
  r = Render({{Bytes({code}) + "z"}, 0, Offset(1)});
  // The visible part fills columns 1 to size - 1 and the marker takes one of them, so size - 2
  // blanks come before z.
  EXPECT_EQ(r.text, Pad("\xAE" + std::string(e.size() - 2, ' ') + "z"));
}

TEST(RenderLine, BeyondTheManuscriptIsBlank) {
  EXPECT_EQ(Render({{"only"}}, 2).text, Pad(""));
}

}  // namespace
