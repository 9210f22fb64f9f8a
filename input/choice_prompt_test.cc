/*
 * Drives ChoicePrompt and YesNo with scripted keys on a test viewer. Each check looks at the
 * answer and PromptExitKey, at the screen as the shot of the first key read caught it, or at the
 * screen left after the call.
 */
#include "input/choice_prompt.h"

#include <gtest/gtest.h>

#include "testing/test_viewer.h"
#include "view/page.h"

namespace {

// 30 characters long with the trailing space, so the default letter G stands in column 29.
constexpr std::string_view kQuestion = "Search G)lobal or S)ection: G ";

TEST(ChoicePrompt, AnswersWithALetterOfTheSetEnterForTheDefaultOrEsc) {
  struct Case {
    std::string_view script;
    bool escape_allowed;
    char answer;
    uint8_t exit_key;
  };
  // The exit key is the key as typed, while the answer is upper-cased. In the last row x, q, 1,
  // space, Tab, n and F1 are all passed over before s answers.
  const Case cases[] = {
      {"\r", true, 'G', keys::kEnter},
      {"s", true, 'S', 's'},
      {"S", true, 'S', 'S'},
      {"\x1b", true, 27, keys::kEsc},
      {"\x1bg", false, 'G', 'g'},                  // Esc is no answer here
      {"<Del><Home>\r", true, 'G', keys::kEnter},  // extended 83 and 71 are not "S" and "G"
      {"xq1 \tn<F1>s", true, 'S', 's'},
  };
  for (const Case& c : cases) {
    TestViewer t;
    PressScript(t.platform, c.script);
    // Cleared first so that the value checked below can only come from this call.
    t.v.input.PromptExitKey = 0;
    EXPECT_EQ(ChoicePrompt(t.v, kQuestion, "GS", 'G', c.escape_allowed), c.answer) << c.script;
    EXPECT_EQ(t.v.input.PromptExitKey, c.exit_key) << c.script;
    // An empty queue shows that the ignored keys were read and dropped, not left for the next
    // reader.
    EXPECT_EQ(t.platform.keys_queued(), 0u) << c.script;
  }
}

TEST(ChoicePrompt, AsksOnTheBottomRowWithTheCursorOnTheDefault) {
  TestViewer t;
  t.v.screen.roles.MessageAttr = 0x4E;
  DrawBars(t.v);
  // Taken before the question, to compare with the row after the answer.
  const std::string status = t.platform.RowText(25);
  const uint8_t bar = t.platform.At(80, 25).attr;
  const int n = static_cast<int>(kQuestion.size());
  t.platform.Press("\r");
  ChoicePrompt(t.v, kQuestion, "GS", 'G', true);

  const KeyReadShot& asking = t.platform.shots.at(0);
  // The rest of the bar is cleared in the question's colour.
  EXPECT_EQ(asking.Text(1, 25, 80), std::string(kQuestion) + std::string(80 - n, ' '));
  // The first and last columns of the question, the first cleared column and the end of the row.
  for (int col : {1, n, n + 1, 80}) EXPECT_EQ(asking.At(col, 25).attr, 0x4E) << col;
  EXPECT_EQ(asking.cursor_col, n - 1);
  EXPECT_EQ(asking.cursor_row, 25);
  EXPECT_NE(asking.cursor_start, 0);

  EXPECT_EQ(t.platform.RowText(25), status);
  EXPECT_EQ(t.platform.At(1, 25).attr, bar);
  EXPECT_FALSE(t.platform.video().cursor_visible());
}

TEST(ChoicePrompt, EnterIsIgnoredWithoutADefault) {
  TestViewer t;
  // Two Enters leave the answer at 0 and the loop running; only n ends it.
  t.platform.Press("\r\rn");
  EXPECT_EQ(ChoicePrompt(t.v, "File exists: A)ppend, N)ew  ", "AN", 0, false), 'N');
}

TEST(YesNo, AsksWithTheCurrentAnswerAsDefaultAndTakesEscAsNo) {
  struct Case {
    char answer;
    std::string_view script;
    char result;
    uint8_t exit_key;
  };
  // For Esc both the answer and the exit key are N, which hides the cancel from the caller.
  const Case cases[] = {
      {'Y', "\r", 'Y', keys::kEnter},                           // Enter keeps the answer
      {'N', "\r", 'N', keys::kEnter}, {'Y', "n", 'N', 'n'},     // either case
      {'N', "xY", 'Y', 'Y'},          {'Y', "\x1b", 'N', 'N'},  // no cancel
  };
  for (const Case& c : cases) {
    TestViewer t;
    PressScript(t.platform, c.script);
    char answer = c.answer;
    YesNo(t.v, "Pause after each page", &answer);
    EXPECT_EQ(answer, c.result) << c.answer << c.script;
    EXPECT_EQ(t.v.input.PromptExitKey, c.exit_key) << c.answer << c.script;

    const KeyReadShot& asking = t.platform.shots.at(0);
    // The answer before the call is the default shown, so the expected text uses c.answer and not
    // the changed variable.
    const std::string question = std::string("Pause after each page? (Y/N) ") + c.answer + " ";
    const int n = static_cast<int>(question.size());
    EXPECT_EQ(asking.Text(1, 25, n), question);
    EXPECT_EQ(asking.cursor_col, n - 1);
  }
}

}  // namespace
