#include "platform/terminal/terminal_key_reader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/terminal/terminal_caps.h"

namespace {

constexpr int kEscDelayMs = 30;

constexpr BiosKey kUp{0, 0x48}, kCtrlLeft{0, 0x73}, kF1{0, 0x3B}, kPgUp{0, 0x49};
constexpr BiosKey kBackspace{8, 0x0E}, kHome{0, 0x47}, kEnd{0, 0x4F}, kPgDn{0, 0x51};

std::string K(std::optional<BiosKey> key) {
  if (!key) return "k-";
  return "k" + std::to_string(key->ascii) + "/" + std::to_string(key->scan);
}

InputEvent KeyEvent(BiosKey key) { return InputEvent{.kind = InputEvent::kKey, .key = key}; }

// A key reader on a pipe that the test writes to.
class PipeInput {
 public:
  explicit PipeInput(bool utf8 = true, std::vector<KeyBinding> keys = Keys()) {
    EXPECT_EQ(pipe2(fds_, O_CLOEXEC), 0);
    reader_ = std::make_unique<KeyReader>(fds_[0], std::move(keys), utf8, kEscDelayMs);
  }
  ~PipeInput() {
    close(fds_[0]);
    if (fds_[1] >= 0) close(fds_[1]);
  }
  static std::vector<KeyBinding> Keys() {
    return {{"\033[A", kUp},    {"\033[1;5D", kCtrlLeft}, {"\033OP", kF1},
            {"\033[5~", kPgUp}, {"\177", kBackspace},     {"\033[1;6P", std::nullopt}};
  }
  void Send(std::string_view bytes) {
    ASSERT_EQ(write(fds_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  KeyReader& reader() { return *reader_; }
  void CloseWriter() {
    close(fds_[1]);
    fds_[1] = -1;
  }

  // Every event that has come, as text: c65 for a character, k0/72 for a key.
  std::string Drain() {
    std::string out;
    for (InputEvent e = reader_->Next(0); e.kind != InputEvent::kNone; e = reader_->Next(0)) {
      if (!out.empty()) out += " ";
      out += e.kind == InputEvent::kChar ? "c" + std::to_string(e.value) : K(e.key);
    }
    return out;
  }

 private:
  int fds_[2] = {-1, -1};
  std::unique_ptr<KeyReader> reader_;
};

TEST(KeyReaderTest, SequencesCharactersAndUnknownBytes) {
  struct Case {
    std::string sent;
    bool utf8;
    std::string events;
  };
  const Case cases[] = {
      {"\033[A", true, K(kUp)},
      {"\033[1;5D\033OP", true, K(kCtrlLeft) + " " + K(kF1)},
      {"ab\033[5~c", true, "c97 c98 " + K(kPgUp) + " c99"},
      {"\177", true, K(kBackspace)},
      {"\033[1;6Px", true, "k- c120"},  // a key the PC lacks, for the decoder to drop
      // No key starts so: the bytes one by one, for the decoder to swallow or take as Alt.
      {"\033[1;2D", true, "c27 c91 c49 c59 c50 c68"},
      {"\033x", true, "c27 c120"},
      {"\xc3\xa9\xe2\x94\x80", true, "c233 c9472"},
      {"\xe9", false, "c233"},
      {"\xc3\xa9", false, "c195 c169"},
  };
  for (const Case& c : cases) {
    PipeInput input(c.utf8);
    input.Send(c.sent);
    EXPECT_EQ(input.Drain(), c.events) << c.sent.substr(1);
  }
}

TEST(KeyReaderTest, ASequenceCutShortWaitsTheEscDelayForItsRest) {
  PipeInput input;
  input.Send("\033[");
  std::thread rest([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(kEscDelayMs / 3));
    input.Send("A");
  });
  InputEvent e = input.reader().Next(0);
  rest.join();
  EXPECT_EQ(e, KeyEvent(kUp));
}

TEST(KeyReaderTest, ALoneEscComesAfterTheEscDelay) {
  PipeInput input;
  input.Send("\033");
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(input.Drain(), "c27");
  auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, std::chrono::milliseconds(kEscDelayMs - 5));
  EXPECT_LT(waited, std::chrono::milliseconds(kEscDelayMs * 20));
}

TEST(KeyReaderTest, WhatIsPutBackComesFirst) {
  PipeInput input;
  input.Send("b");
  input.reader().PutBack(InputEvent{InputEvent::kChar, 'a'});
  EXPECT_EQ(input.Drain(), "c97 c98");
}

TEST(KeyReaderTest, TheTerminfoTableNamesTheExtendedKeys) {
  int fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
  ASSERT_TRUE(SetUpTerminfo("xterm-256color", fd));
  close(fd);
  std::vector<KeyBinding> keys = TerminfoKeySequences();
  FreeTerminfo();
  struct Case {
    std::string sent;
    std::string events;
  };
  const Case cases[] = {
      {"\033OA", K(kUp)},  // the keypad's application form
      {"\033[A", K(kUp)},  // and the normal one
      {"\033OP", K(kF1)},
      {"\033[6~", K(kPgDn)},
      {"\033[1;5D", K(kCtrlLeft)},  // an extended key by its name
      {"\033[1;6P", "k-"},          // Shift-Ctrl-F1, which the PC lacks
      {"\033[1~", K(kHome)},        // other terminals' forms, which xterm's lacks (tmux)
      {"\033[4~q", K(kEnd) + " c113"},
      {"\033OF", K(kEnd)},
      {"\033[H", K(kHome)},
  };
  for (const Case& c : cases) {
    PipeInput input(/*utf8=*/true, keys);
    input.Send(c.sent);
    EXPECT_EQ(input.Drain(), c.events) << c.sent.substr(1);
  }
}

// Bursts of the real table's sequences, their beginnings and other bytes come out as the
// rule says: at each place the longest sequence there, else the byte (a reference that
// compares every sequence), with duplicate sequences giving the key listed first.
TEST(KeyReaderTest, BurstsMatchTheLongestSequenceOfTheTable) {
  for (const char* term : {"xterm-256color", "linux", "vt100"}) {
    int fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
    ASSERT_TRUE(SetUpTerminfo(term, fd)) << term;
    close(fd);
    std::vector<KeyBinding> keys = TerminfoKeySequences();
    FreeTerminfo();
    keys.push_back(KeyBinding{keys.front().bytes, BiosKey{'!', 2}});  // a duplicate, listed last
    auto reference = [&](std::string_view burst) {
      std::string out;
      for (size_t at = 0; at < burst.size();) {
        size_t full = 0;
        std::optional<BiosKey> key;
        for (const KeyBinding& k : keys) {
          if (k.bytes.size() > full && burst.substr(at).starts_with(k.bytes)) {
            full = k.bytes.size();
            key = k.key;
          }
        }
        if (!out.empty()) out += " ";
        if (full > 0) {
          out += K(key);
          at += full;
        } else {
          out += "c" + std::to_string(static_cast<unsigned char>(burst[at]));
          ++at;
        }
      }
      return out;
    };
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
      SCOPED_TRACE(std::string(term) + " seed " + std::to_string(seed));
      unsigned state = seed;
      auto next = [&](unsigned n) {
        state = state * 1103515245u + 12345u;
        return (state >> 8) % n;
      };
      std::string burst;
      for (int piece = 0; piece < 40; ++piece) {
        const std::string& bytes = keys[next(static_cast<unsigned>(keys.size()))].bytes;
        switch (next(3)) {
          case 0:
            burst += bytes;
            break;
          case 1:
            burst += bytes.substr(0, 1 + next(static_cast<unsigned>(bytes.size())));
            break;
          default:
            burst += static_cast<char>(" a[0;O~\033"[next(8)]);
        }
      }
      PipeInput input(/*utf8=*/false, keys);
      input.Send(burst);
      input.CloseWriter();  // a sequence cut short at the end waits for nothing
      EXPECT_EQ(input.Drain(), reference(burst)) << testing::PrintToString(burst);
    }
  }
}

// ReadReady is for a caller whose poll found input: one read takes the burst, and the keys of
// it then come without reading again.
TEST(KeyReaderTest, ReadReadyTakesTheBurstThatNextThenGives) {
  PipeInput input;
  EXPECT_FALSE(input.reader().Buffered());
  input.Send("a\033[A");
  ASSERT_TRUE(input.reader().ReadReady());
  EXPECT_TRUE(input.reader().Buffered());
  EXPECT_EQ(input.reader().Next(0), (InputEvent{InputEvent::kChar, 'a'}));
  EXPECT_EQ(input.reader().Next(0), KeyEvent(kUp));
  EXPECT_FALSE(input.reader().Buffered());
  input.reader().PutBack(InputEvent{InputEvent::kChar, 'b'});
  EXPECT_TRUE(input.reader().Buffered());
}

TEST(KeyReaderTest, InputAtItsEndIsToldApartFromNoInputYet) {
  PipeInput input;
  EXPECT_EQ(input.reader().Next(0).kind, InputEvent::kNone);
  EXPECT_FALSE(input.reader().ended());
  input.Send("x");
  input.CloseWriter();
  EXPECT_EQ(input.Drain(), "c120");  // what came before the end still comes
  EXPECT_TRUE(input.reader().ended());
  EXPECT_FALSE(input.reader().ReadReady());
}

// The Esc delay is the one wait for the rest of a sequence: what comes after it has run out
// is the next key, and the look without waiting that follows at once (the decoder's, for an
// Alt key) does not ask the terminal again.
TEST(KeyReaderTest, WhatComesAfterTheEscDelayIsTheNextKey) {
  PipeInput input;
  input.Send("\033");
  EXPECT_EQ(input.reader().Next(0), (InputEvent{InputEvent::kChar, 27}));
  input.Send("x");
  EXPECT_EQ(input.reader().Next(0).kind, InputEvent::kNone);
  EXPECT_EQ(input.reader().Next(0), (InputEvent{InputEvent::kChar, 'x'}));
}

}  // namespace
