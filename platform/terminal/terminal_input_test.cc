/*
 * Checks how characters and key events become BIOS keys, above all what an Esc means given the
 * input behind it. A scripted source stands in for the key reader: it never waits, but records
 * each timeout asked for, so the delays can be checked without a clock. Most tests run a whole
 * script through DecodeAll and compare the keys as text, ascii/scan, which also shows what was
 * left over for the next key.
 */
#include "platform/terminal/terminal_input.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

InputEvent Char(int c) { return InputEvent{InputEvent::kChar, c}; }
// An empty key is still an event of kind kKey, a key the PC lacks, and must not be taken for the
// end of input.
InputEvent Key(std::optional<BiosKey> key) {
  return InputEvent{.kind = InputEvent::kKey, .key = key};
}

// Input that has come already, in order; what is put back comes first.
class FakeInput : public InputSource {
 public:
  explicit FakeInput(std::vector<InputEvent> events) : events_(events.begin(), events.end()) {}

  InputEvent Next(int timeout_ms) override {
    // Recorded before the empty check, so a wait that brings nothing counts as well.
    waits_.push_back(timeout_ms);
    if (events_.empty()) return InputEvent{};
    InputEvent e = events_.front();
    events_.pop_front();
    return e;
  }
  void PutBack(const InputEvent& event) override { events_.push_front(event); }
  size_t left() const { return events_.size(); }
  const std::vector<int>& waits() const { return waits_; }

 private:
  std::deque<InputEvent> events_;
  std::vector<int> waits_;
};

std::string Show(std::optional<BiosKey> key) {
  if (!key) return "none";
  return std::to_string(key->ascii) + "/" + std::to_string(key->scan);
}

// Decodes every key of the input, "none" for input that is no key.
std::string DecodeAll(std::vector<InputEvent> events, InputOptions options = {}) {
  FakeInput input(std::move(events));
  std::string out;
  // Events that DecodeInput puts back are read here as the start of the next key: Esc Enter gives
  // 27/1, then 13/28.
  for (InputEvent e = input.Next(0); e.kind != InputEvent::kNone; e = input.Next(0)) {
    if (!out.empty()) out += " ";
    out += Show(DecodeInput(e, input, options));
  }
  return out;
}

TEST(TerminalInputTest, EscAndWhatFollowsIt) {
  struct Case {
    const char* what;
    std::vector<InputEvent> input;
    const char* keys;
  };
  // The trailing q shows where a sequence ends: after Esc [ the first byte from 40h to 7Eh closes
  // it (Q here), after Esc O a single byte does. A control byte cuts a CSI short and is put back,
  // so the last row still yields its second Esc.
  const Case cases[] = {
      {"a lone Esc", {Char(27)}, "27/1"},
      {"Alt-c", {Char(27), Char('c')}, "0/46"},
      {"Alt-X", {Char(27), Char('X')}, "0/45"},
      {"Alt-O with nothing after it", {Char(27), Char('O')}, "0/24"},
      {"Esc Esc", {Char(27), Char(27)}, "27/1 27/1"},
      {"Esc then Enter", {Char(27), Char(13)}, "27/1 13/28"},
      {"Esc then a key", {Char(27), Key(BiosKey{0, 0x48})}, "27/1 0/72"},
      {"Esc then a key the PC lacks", {Char(27), Key(std::nullopt), Char('c')}, "27/1 none 99/46"},
      {"an unknown CSI sequence", {Char(27), Char('['), Char('9'), Char('9'), Char('~')}, "none"},
      {"an unknown CSI then q",
       {Char(27), Char('['), Char('1'), Char(';'), Char('7'), Char('Q'), Char('q')},
       "none 113/16"},
      {"an unknown SS3 then q", {Char(27), Char('O'), Char('z'), Char('q')}, "none 113/16"},
      {"a CSI cut short by Esc", {Char(27), Char('['), Char('1'), Char(27)}, "none 27/1"},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeAll(c.input), c.keys) << c.what;
}

TEST(TerminalInputTest, AltTakesOnlyWhatCameWithTheEsc) {
  // The Esc is passed in directly, so the source holds only what follows it.
  FakeInput input({Char('c')});
  EXPECT_EQ(Show(DecodeInput(Char(27), input, {})), "0/46");
  ASSERT_FALSE(input.waits().empty());
  EXPECT_EQ(input.waits()[0], 0) << "the key reader has waited out the Esc delay already";
}

TEST(TerminalInputTest, ControlSequencesMayArriveWithinTheSequenceDelay) {
  FakeInput input({Char('['), Char('9'), Char('~')});
  EXPECT_EQ(Show(DecodeInput(Char(27), input, {.sequence_ms = 75})), "none");
  // The byte after Esc is asked for with 0, each later one with the sequence delay. '~' is final,
  // so no fourth wait follows.
  EXPECT_EQ(input.waits(), (std::vector<int>{0, 75, 75}));
  EXPECT_EQ(input.left(), 0u);
}

TEST(TerminalInputTest, PlainCharacters) {
  // 127 and 8 both give Backspace (8/14).
  EXPECT_EQ(DecodeAll({Char(13), Char(127), Char(8), Char(9), Char(3), Char(19), Char('a')}),
            "13/28 8/14 8/14 9/15 3/46 19/31 97/30");
  EXPECT_EQ(DecodeAll({Char(0)}), "none");
}

TEST(TerminalInputTest, KeySequencesAreTheirPcKeys) {
  EXPECT_EQ(DecodeAll({Key(BiosKey{0, 0x3B}), Key(std::nullopt), Key(BiosKey{0, 0x73})}),
            "0/59 none 0/115");
}

// In UTF-8 only characters whose code page byte is 80h or above count, and they carry scan code 0;
// U+263A is the glyph of byte 1 and so gives no key.
TEST(TerminalInputTest, EightBitInput) {
  // UTF-8: a character of the code page is its byte; others are no key.
  EXPECT_EQ(DecodeAll({Char(0xE9), Char(0x2554), Char(0x263A), Char(0x4E00)}),
            "130/0 201/0 none none");
  // Otherwise the eighth bit is meta: Alt with the key.
  InputOptions bytes{.utf8 = false};
  // E3h without its top bit is 'c', hence Alt-C (0/46); ';' has no Alt key and gives none.
  EXPECT_EQ(DecodeAll({Char(0x80 | 'c'), Char(0x80 | 'x'), Char(0x80 | ';')}, bytes),
            "0/46 0/45 none");
}

}  // namespace
