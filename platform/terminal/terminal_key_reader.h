// Keys from the terminal by its terminfo entry: the bytes of one burst of input are read at
// once and matched against the terminal's key sequences, the longest first; a sequence cut
// short waits the Esc delay for its rest. What matches no sequence comes out byte by byte, or
// as a character when UTF-8 is in use.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/terminal/terminal_input.h"
#include "platform/terminal/terminal_keys.h"

class KeyReader : public InputSource {
 public:
  /// Reads fd; esc_delay_ms is the longest wait for the rest of a sequence. Of a sequence
  /// listed twice in keys, the first stands.
  KeyReader(int fd, const std::vector<KeyBinding>& keys, bool utf8, int esc_delay_ms);

  InputEvent Next(int timeout_ms) override;
  void PutBack(const InputEvent& event) override;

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
  /// The key sequence at the start of the unread bytes, waiting for its rest if cut short.
  InputEvent MatchSequence();

  // The key sequences as a tree of their bytes: a burst is matched by following its bytes
  // from the root, so the table needs no order and is built in one pass.
  struct Node {
    uint32_t child = 0;    // the first node one byte further, 0 for none
    uint32_t sibling = 0;  // the next node after the same bytes, 0 for none
    char byte = 0;
    bool is_key = false;  // some sequence ends here
    std::optional<BiosKey> key = std::nullopt;
  };
  std::vector<Node> nodes_;  // the root first
  void Add(const KeyBinding& binding);
  /// The node one byte further from node `at`, 0 for none.
  uint32_t Child(uint32_t at, char byte) const;

  int fd_;
  bool utf8_;
  int esc_delay_ms_;
  std::string buffer_;
  size_t pos_ = 0;
  bool ended_ = false;
  bool waited_out_ = false;  // the last wait for input ran out, in the last Next
  std::vector<InputEvent> back_;
};
