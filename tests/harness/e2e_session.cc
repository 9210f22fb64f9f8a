/*
 * Drives a program in a pseudo-terminal the way a user would: send keys, wait for the expected
 * text or for new output, then wait until the output is quiet, so that checks read a settled
 * screen. A fatal assertion returns only from the function it stands in, so calls between these
 * methods are wrapped in ASSERT_NO_FATAL_FAILURE to stop the caller as well.
 */
#include "tests/harness/e2e_session.h"

#include <string>

void E2eSession::Launch(const std::vector<std::string>& argv, const PtyOptions& options) {
  std::string error;
  ASSERT_TRUE(term.Start(argv, options, &error)) << error;
}

void E2eSession::Start(const std::vector<std::string>& argv, std::string_view ready,
                       const PtyOptions& options) {
  ASSERT_NO_FATAL_FAILURE(Launch(argv, options));
  ASSERT_NO_FATAL_FAILURE(WaitForScreen(ready));
}

void E2eSession::WaitForScreen(std::string_view text) {
  ASSERT_TRUE(term.WaitForText(text, kE2eTimeoutMs)) << "no \"" << text << "\" on the screen:\n"
                                                     << term.screen().Text();
  ASSERT_TRUE(term.WaitQuiet(kE2eQuietMs, kE2eTimeoutMs)) << "the output did not stop";
}

// Returns as soon as the condition holds, with no wait for quiet, so other parts of the screen may
// still be changing.
void E2eSession::WaitUntil(const std::function<bool()>& done, std::string_view what) {
  ASSERT_TRUE(term.WaitUntil(done, kE2eTimeoutMs)) << "no " << what << ":\n"
                                                   << term.screen().Text();
}

void E2eSession::Answer(std::string_view keys, std::string_view then) {
  ASSERT_TRUE(term.Send(keys)) << testing::PrintToString(std::string(keys));
  // Names the keys in a failure of the wait below, whose own message knows only the text it waited
  // for.
  SCOPED_TRACE("after " + testing::PrintToString(std::string(keys)));
  ASSERT_NO_FATAL_FAILURE(WaitForScreen(then));
}

void E2eSession::Type(std::string_view bytes) {
  // Counted before the keys go out: taken afterwards, the count could already include a quick
  // answer, and the wait for more bytes would time out.
  const uint64_t before = term.bytes_received();
  ASSERT_TRUE(term.Send(bytes)) << testing::PrintToString(std::string(bytes));
  ASSERT_NO_FATAL_FAILURE(WaitForAnswer(before, testing::PrintToString(std::string(bytes))));
}

void E2eSession::Key(std::string_view name) {
  const uint64_t before = term.bytes_received();
  ASSERT_TRUE(term.SendKey(name)) << name;
  ASSERT_NO_FATAL_FAILURE(WaitForAnswer(before, name));
}

void E2eSession::WaitForAnswer(uint64_t before, std::string_view what) {
  // The answer must begin before the quiet counts: on a loaded machine the program may take
  // longer than the quiet time to answer a key.
  ASSERT_TRUE(term.WaitUntil([&] { return term.bytes_received() > before; }, kE2eTimeoutMs))
      << "no answer to " << what << ":\n"
      << term.screen().Text();
  ASSERT_TRUE(term.WaitQuiet(kE2eQuietMs, kE2eTimeoutMs)) << "the output did not stop";
}

// Walks through the print prompts, waiting for each question before answering it. The last key is
// sent without a wait, which is left to WaitForPrintToEnd.
void E2eSession::StartPrint(size_t* sent_at) {
  ASSERT_NO_FATAL_FAILURE(Answer("p", "<H>ewlett Packard laser compatible"));
  ASSERT_NO_FATAL_FAILURE(Answer("h", "<W>hole manuscript"));
  ASSERT_NO_FATAL_FAILURE(Answer("w", "Printing page length:"));
  ASSERT_NO_FATAL_FAILURE(Answer("\r", "Pause after each page"));
  ASSERT_NO_FATAL_FAILURE(Answer("n", "Use alternative line drawing characters"));
  *sent_at = term.output().size();
  // The offset is stored before this key is sent, so output that answers it cannot fall before the
  // offset.
  ASSERT_TRUE(term.Send("n"));
}

// Looks for the print line in the output stream from sent_at on, not on the screen, because a
// short print may have cleared it before the screen is looked at.
void E2eSession::WaitForPrintToEnd(size_t sent_at) {
  // Keys typed meanwhile are the print's (it takes Esc and drops any other), so nothing may
  // be typed before its line has gone.
  ASSERT_NO_FATAL_FAILURE(WaitUntil(
      [&] { return term.output().find("PRINTING", sent_at) != std::string::npos; }, "print line"));
  // Means the end only after the wait above: before the print begins, the screen lacks the line
  // too.
  ASSERT_NO_FATAL_FAILURE(WaitUntil([&] { return !Has("PRINTING"); }, "end of the print"));
  ASSERT_TRUE(term.WaitQuiet(100, kE2eTimeoutMs)) << "the output did not stop";
}

void E2eSession::Print() {
  size_t sent_at = 0;
  ASSERT_NO_FATAL_FAILURE(StartPrint(&sent_at));
  ASSERT_NO_FATAL_FAILURE(WaitForPrintToEnd(sent_at));
}

void E2eSession::ExpectRestored() const {
  EXPECT_FALSE(term.screen().alt_screen());
  EXPECT_TRUE(term.screen().cursor_visible());
  TermModes now;
  ASSERT_TRUE(term.ModesNow(&now));
  EXPECT_EQ(now, term.modes_at_start());
}

// The terminal is checked after the exit, since the program may restore it as late as its last
// output.
void E2eSession::Quit(std::string_view keys) {
  ASSERT_TRUE(term.Send(keys));
  ASSERT_TRUE(term.WaitForExit(kE2eTimeoutMs)) << term.screen().Text();
  EXPECT_EQ(term.exit_status(), (ChildExit{.ended = true, .code = 0}));
  ASSERT_NO_FATAL_FAILURE(ExpectRestored());
}
