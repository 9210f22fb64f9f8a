// Keys from the terminal by its terminfo entry: the bytes of one burst of input are read at
// once and matched against the key sequences the entry lists, the longest first; a sequence
// cut short waits the Esc delay for its rest. What matches no sequence comes out byte by
// byte, or as a character when UTF-8 is in use.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal_input.h"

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

 private:
  /// Waits up to timeout_ms for input and takes what has come in one read; false when none.
  bool Fill(int timeout_ms);
  size_t Available() const { return buffer_.size() - pos_; }

  int fd_;
  std::vector<KeyBinding> keys_;
  bool first_byte_[256] = {};
  bool utf8_;
  int esc_delay_ms_;
  std::string buffer_;
  size_t pos_ = 0;
  std::vector<InputEvent> back_;
};
