#include "platform/terminal/terminal_key_reader.h"

#include <errno.h>
#include <poll.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>

#include "document/utf8.h"

namespace {

int NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int>(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

}  // namespace

KeyReader::KeyReader(int fd, const std::vector<KeyBinding>& keys, bool utf8, int esc_delay_ms)
    : fd_(fd), utf8_(utf8), esc_delay_ms_(esc_delay_ms) {
  nodes_.reserve(keys.size() * 3);  // sequences share their first two bytes or so
  nodes_.emplace_back();
  for (const KeyBinding& k : keys) Add(k);
  // The tree is kept for the whole run: no room for more. The buffer grows to what a burst
  // of input needs (a few bytes a key), not to what one read could take.
  nodes_.shrink_to_fit();
}

void KeyReader::Add(const KeyBinding& binding) {
  if (binding.bytes.empty()) return;
  uint32_t at = 0;
  for (char b : binding.bytes) {
    uint32_t next = Child(at, b);
    if (next == 0) {
      next = static_cast<uint32_t>(nodes_.size());
      nodes_.push_back(Node{.sibling = nodes_[at].child, .byte = b});
      nodes_[at].child = next;
    }
    at = next;
  }
  if (nodes_[at].is_key) return;  // listed before
  nodes_[at].is_key = true;
  nodes_[at].key = binding.key;
}

uint32_t KeyReader::Child(uint32_t at, char byte) const {
  uint32_t c = nodes_[at].child;
  while (c != 0 && nodes_[c].byte != byte) c = nodes_[c].sibling;
  return c;
}

bool KeyReader::Fill(int timeout_ms) {
  int until = NowMs() + timeout_ms;
  for (;;) {
    pollfd p{fd_, POLLIN, 0};
    int left = timeout_ms <= 0 ? 0 : std::max(until - NowMs(), 0);
    int ready = poll(&p, 1, left);
    if (ready < 0 && errno == EINTR) {
      if (left == 0) return false;
      continue;
    }
    if (ready == 0 && timeout_ms > 0) waited_out_ = true;
    if (ready <= 0) return false;
    if ((p.revents & POLLIN) == 0) {
      // Hung up with nothing left to read (a pipe shows no POLLIN then, a terminal does).
      if ((p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) ended_ = true;
      return false;
    }
    if (Read()) return true;
    if (ended_ || left == 0) return false;
  }
}

bool KeyReader::ReadReady() {
  Read();
  return !ended_;
}

bool KeyReader::Read() {
  char bytes[4096];
  ssize_t n = read(fd_, bytes, sizeof bytes);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return false;
  if (n <= 0) {
    ended_ = true;
    return false;
  }
  if (pos_ == buffer_.size()) {
    buffer_.clear();
    pos_ = 0;
  }
  buffer_.append(bytes, static_cast<size_t>(n));
  return true;
}

InputEvent KeyReader::Next(int timeout_ms) {
  if (!back_.empty()) {
    InputEvent e = back_.back();
    back_.pop_back();
    return e;
  }
  // Right after a wait for the rest of a sequence has run out, a look without waiting would
  // ask the terminal again what it has just said it does not have.
  const bool waited_out = waited_out_;
  waited_out_ = false;
  if (Available() == 0) {
    if (timeout_ms <= 0 && waited_out) return InputEvent{};
    if (!Fill(timeout_ms)) return InputEvent{};
  }
  if (InputEvent key = MatchSequence(); key.kind != InputEvent::kNone) return key;
  unsigned char b = static_cast<unsigned char>(buffer_[pos_]);
  if (utf8_) {
    const int length = Utf8SequenceLength(b);
    if (length > 0) {
      while (static_cast<int>(Available()) < length && Fill(esc_delay_ms_)) {
      }
      size_t next = pos_;
      char32_t c;
      if (NextUtf8(buffer_, &next, &c)) {
        pos_ = next;
        return InputEvent{InputEvent::kChar, static_cast<int>(c)};
      }
    }
  }
  ++pos_;
  return InputEvent{InputEvent::kChar, b};
}

void KeyReader::PutBack(const InputEvent& event) {
  if (event.kind != InputEvent::kNone) back_.push_back(event);
}

InputEvent KeyReader::MatchSequence() {
  for (;;) {
    const size_t avail = Available();
    const char* at = buffer_.data() + pos_;
    size_t full = 0;
    std::optional<BiosKey> key;
    bool partial = false;
    // The longest sequence the bytes begin with; partial when they are all the beginning of
    // a longer one.
    uint32_t node = 0;
    for (size_t length = 0; length < avail; ++length) {
      node = Child(node, at[length]);
      if (node == 0) break;
      if (nodes_[node].is_key) {
        full = length + 1;
        key = nodes_[node].key;
      }
      if (nodes_[node].child == 0) break;
      if (length + 1 == avail) partial = true;
    }
    if (partial && Fill(esc_delay_ms_)) continue;
    if (full == 0) return InputEvent{};
    pos_ += full;
    return InputEvent{.kind = InputEvent::kKey, .key = key};
  }
}
