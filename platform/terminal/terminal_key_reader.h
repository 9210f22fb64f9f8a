// Keys from the terminal by its terminfo entry: the bytes of one burst of input are read at
// once and matched against the key sequences the entry lists, the longest first; a sequence
// cut short waits the Esc delay for its rest. What matches no sequence comes out byte by
// byte, or as a character when UTF-8 is in use.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/terminal_input.h"

/// A key sequence of the terminal and the ncurses key code it stands for. Extended keys
/// ("kLFT5") have codes past KEY_MAX, named by ExtendedKeyName.
struct KeyBinding {
  std::string bytes;
  int code;
};

/// The key sequences of the terminal set up last (setupterm), with the other forms of the
/// cursor and editing keys that terminals send whatever their entry names
/// (AlternativeKeySequences), where they would otherwise give no key or another one.
std::vector<KeyBinding> TerminfoKeySequences();

/// The terminfo name of an extended key's code, empty for any other code.
std::string_view ExtendedKeyName(int code);

class KeyReader : public InputSource {
 public:
  /// Reads fd; esc_delay_ms is the longest wait for the rest of a sequence.
  KeyReader(int fd, std::vector<KeyBinding> keys, bool utf8, int esc_delay_ms);

  InputEvent Next(int timeout_ms) override;
  void PutBack(const InputEvent& event) override;
  std::string_view KeyName(int code) override { return ExtendedKeyName(code); }

  /// Events that Next gives without reading the terminal: bytes read already, or put back.
  bool Buffered() const { return !back_.empty() || Available() > 0; }
  /// Takes what has come with one read and no poll before it, for a caller whose own poll has
  /// just found fd readable. False when fd is at its end (a terminal that has hung up).
  bool ReadReady();
  /// A read has found fd at its end or failed: nothing more will come.
  bool ended() const { return ended_; }

 private:
  /// Waits up to timeout_ms for input and takes what has come in one read; false when none.
  bool Fill(int timeout_ms);
  /// One read of what has come, appended to the buffer; false when nothing was taken.
  bool Read();
  size_t Available() const { return buffer_.size() - pos_; }
  /// The first `length` bytes of key `key`'s sequence.
  std::string_view PrefixBytes(uint16_t key, uint8_t length) const {
    return std::string_view(keys_[key].bytes).substr(0, length);
  }

  // Every distinct beginning of a key sequence, sorted by its bytes: a burst is matched by
  // looking up its first byte, its first two and so on, not by comparing every sequence.
  struct Prefix {
    uint16_t key;      // a key whose sequence begins with these bytes
    uint8_t length;    // how many
    bool longer;       // some sequence goes on past them
    bool is_key;       // some sequence is exactly these bytes
    int code;          // its key (the first listed)
  };
  std::vector<Prefix> prefixes_;
  /// The prefix of exactly these bytes, or null.
  const Prefix* FindPrefix(std::string_view bytes) const;

  int fd_;
  std::vector<KeyBinding> keys_;
  bool first_byte_[256] = {};
  bool utf8_;
  int esc_delay_ms_;
  std::string buffer_;
  size_t pos_ = 0;
  bool ended_ = false;
  bool waited_out_ = false;  // the last wait for input ran out, in the last Next
  std::vector<InputEvent> back_;
};
