/*
 * Checks the text of a whole manuscript against the output permissions, against bytes written out
 * by hand, and against the file that SendToFile leaves on disk. The last two tests share one mixed
 * document, so a change to it must be carried over into the expected bytes.
 */
#include "viewer/manuscript_out.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "output/send_to_file.h"
#include "tests/fixtures/viewer_fixture.h"

namespace {

const TextConventions kUtf8Lf{.line_end = "\n", .utf8 = true};

ImageSpec MixedSpec() {
  // Between them the lines cover an accented letter, attribute codes, a line left out of sent
  // text, box-drawing characters and a closing ~ that is dropped.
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
    // The answers are queued beforehand because SendToFile reads them while it runs.
    v.platform->Press("Wout.txt\r");
    SendToFile(v.v);
    std::ifstream in(v.platform->root() + "/out.txt", std::ios::binary);
    std::stringstream sent;
    sent << in.rdbuf();
    // A file that could not be opened also reads as empty, so this stops the test before the
    // comparison.
    ASSERT_FALSE(sent.str().empty());

    FixtureDocument f = BindFixture(MakeImage(MixedSpec()));
    EXPECT_EQ(WholeManuscriptText(f.doc, text).text, sent.str()) << text.utf8;
  }
}

}  // namespace
