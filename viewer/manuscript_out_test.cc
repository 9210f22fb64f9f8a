/*
 * Checks that the manuscript text follows the output permission, equals the bytes Send to file
 * writes, and arrives in pieces that join without loss. Documents are built in memory from an
 * ImageSpec and bound by BindFixture; the comparison with SendToFile runs a whole viewer fixture
 * and reads back the file it wrote.
 */
#include "viewer/manuscript_out.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "output/send_to_file.h"
#include "tests/fixtures/viewer_fixture.h"

namespace {

const TextConventions kUtf8Lf{.line_end = "\n", .utf8 = true};

// One line for each conversion: a code page 437 letter with bold marks, a line kept to the screen,
// box-drawing bytes, and a trailing tilde. The margin of 2 shows up as two spaces before each line
// sent.
ImageSpec MixedSpec() {
  ImageSpec layout_plan =
      SpecWithLines({"caf\x82 \006bold\005", "-C-only on screen", "\xC9\xCD\xBB", "last~"});
  layout_plan.Compressed = 0;  // bytes from 127 up are characters, not dictionary codes
  layout_plan.LeftMargin = 2;
  return layout_plan;
}

TEST(ManuscriptOut, OnlyWhereTheDocumentAllowsSendingToAFile) {
  struct Case {
    uint8_t permission;
    bool allowed;
  };
  for (const Case& c : {Case{0, false}, Case{1, false}, Case{2, true}, Case{3, true}}) {
    ImageSpec layout_plan = SpecWithLines(NumberedLines(2));
    layout_plan.OutputPermission = c.permission;
    FixtureDocument f = BindFixture(MakeImage(layout_plan));
    const ManuscriptText out = WholeManuscriptText(f.doc, kUtf8Lf);
    EXPECT_EQ(out.allowed, c.allowed) << int(c.permission);
    EXPECT_EQ(out.text, c.allowed ? "\n\nLine 1\nLine 2\n" : "") << int(c.permission);
  }
}

TEST(ManuscriptOut, TheWholeManuscriptAsSendToFileWritesIt) {
  FixtureDocument f = BindFixture(MakeImage(MixedSpec()));
  EXPECT_EQ(WholeManuscriptText(f.doc, kUtf8Lf).text,
            "\n\n  caf\xC3\xA9 <bold>\n  \xE2\x95\x94\xE2\x95\x90\xE2\x95\x97\n  last\n");
}

TEST(ManuscriptOut, SameBytesAsSendToFileOfTheWholeManuscript) {
  const TextConventions cases[] = {kUtf8Lf, TextConventions{.line_end = "\r\n", .utf8 = false}};
  for (const TextConventions& text : cases) {
    ViewerFixture v(MixedSpec());
    v.platform->set_text_conventions(text);
    v.Start();
    v.platform->Press("Wout.txt\r");
    SendToFile(v.v);
    std::ifstream in(v.platform->root() + "/out.txt", std::ios::binary);
    std::stringstream sent;
    sent << in.rdbuf();
    // Two empty texts would compare equal below, so an unwritten file has to fail here.
    ASSERT_FALSE(sent.str().empty());

    FixtureDocument f = BindFixture(MakeImage(MixedSpec()));
    EXPECT_EQ(WholeManuscriptText(f.doc, text).text, sent.str()) << text.utf8;
  }
}

TEST(ManuscriptOut, PutInPiecesThatJoinToTheWholeTextAndStopAtAFailedPut) {
  // 300 lines of 200 box-drawing bytes: some 180 KB of UTF-8 from 60 KB stored.
  ImageSpec spec = SpecWithLines(std::vector<std::string>(300, std::string(200, '\xCD')));
  spec.Compressed = 0;
  FixtureDocument f = BindFixture(MakeImage(spec));
  std::string line;
  for (int i = 0; i < 200; ++i) line += "\u2550";
  std::string expected = "\n\n";
  for (int i = 0; i < 300; ++i) expected += line + "\n";
  std::vector<std::string> pieces;
  EXPECT_TRUE(PutWholeManuscript(f.doc, kUtf8Lf, [&](std::string_view piece) {
    pieces.emplace_back(piece);
    return true;
  }));
  ASSERT_GT(pieces.size(), 1u);
  std::string joined;
  for (const std::string& piece : pieces) joined += piece;
  EXPECT_EQ(joined, expected);

  // The callback accepts the first piece and refuses the second, so a count of 2 shows that no
  // third was offered.
  int puts = 0;
  EXPECT_FALSE(PutWholeManuscript(f.doc, kUtf8Lf, [&](std::string_view) { return ++puts < 2; }));
  EXPECT_EQ(puts, 2) << "a failed put is the last";
}

}  // namespace
