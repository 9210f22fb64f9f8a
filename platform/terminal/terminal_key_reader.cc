#include "platform/terminal/terminal_key_reader.h"

#include <curses.h>
#include <errno.h>
#include <poll.h>
#include <string.h>
#include <term.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <unordered_set>
#include <cstdio>

#include "platform/terminal/terminal_keys.h"

namespace {

struct CapKey {
  const char* name;
  int code;
};

// The terminfo names of the keys with an ncurses code; the function keys come apart.
constexpr CapKey kCapKeys[] = {
    {"khome", KEY_HOME},     {"kcuu1", KEY_UP},     {"kpp", KEY_PPAGE},
    {"kcub1", KEY_LEFT},     {"kcuf1", KEY_RIGHT},  {"kend", KEY_END},
    {"kcud1", KEY_DOWN},     {"knp", KEY_NPAGE},    {"kich1", KEY_IC},
    {"kdch1", KEY_DC},       {"kcbt", KEY_BTAB},    {"ka1", KEY_A1},
    {"ka3", KEY_A3},         {"kb2", KEY_B2},       {"kc1", KEY_C1},
    {"kc3", KEY_C3},         {"kbeg", KEY_BEG},     {"kfnd", KEY_FIND},
    {"kslt", KEY_SELECT},    {"kHOM", KEY_SHOME},   {"kEND", KEY_SEND},
    {"kLFT", KEY_SLEFT},     {"kRIT", KEY_SRIGHT},  {"kri", KEY_SR},
    {"kind", KEY_SF},        {"kPRV", KEY_SPREVIOUS}, {"kNXT", KEY_SNEXT},
    {"kIC", KEY_SIC},        {"kDC", KEY_SDC},      {"kent", KEY_ENTER},
    {"kbs", KEY_BACKSPACE},
};
constexpr int kFunctionKeys = 63;

const char* KeyString(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1) || *value == '\0') {
    return nullptr;
  }
  return value;
}

int NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int>(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

// The length of a UTF-8 sequence from its lead byte; 0 for a byte that leads none.
int Utf8Length(unsigned char b) {
  if (b >= 0xC2 && b <= 0xDF) return 2;
  if (b >= 0xE0 && b <= 0xEF) return 3;
  if (b >= 0xF0 && b <= 0xF4) return 4;
  return 0;
}

}  // namespace

std::vector<KeyBinding> TerminfoKeySequences() {
  std::vector<KeyBinding> keys;
  std::unordered_set<std::string> listed;  // a few hundred sequences: not compared pairwise
  auto add = [&](const char* bytes, int code) {
    if (bytes == nullptr) return;
    if (!listed.insert(bytes).second) return;  // the first name for a sequence wins
    keys.push_back(KeyBinding{bytes, code});
  };
  for (int n = 1; n <= kFunctionKeys; ++n) {
    char name[8];
    std::snprintf(name, sizeof name, "kf%d", n);
    add(KeyString(name), KEY_F(n));
  }
  for (const CapKey& k : kCapKeys) add(KeyString(k.name), k.code);
  const std::vector<std::string_view>& names = ExtendedKeyNames();
  for (size_t i = 0; i < names.size(); ++i) {
    std::string name(names[i]);
    add(KeyString(name.c_str()), KEY_MAX + 1 + static_cast<int>(i));
  }
  for (const KeySequence& k : AlternativeKeySequences()) {
    // What the entry makes of the bytes: a key, nothing (0), or the start of a longer one.
    int bound = 0;
    KeyBinding* same = nullptr;
    for (KeyBinding& b : keys) {
      if (b.bytes == k.bytes) {
        same = &b;
        bound = b.code;
      } else if (bound == 0 && b.bytes.starts_with(k.bytes)) {
        bound = -1;
      }
    }
    if (same != nullptr) bound = same->code;
    if (!NeedsBinding(bound, k.code)) continue;
    if (same != nullptr) {
      same->code = k.code;
    } else {
      keys.push_back(KeyBinding{k.bytes, k.code});
    }
  }
  return keys;
}

std::string_view ExtendedKeyName(int code) {
  const std::vector<std::string_view>& names = ExtendedKeyNames();
  int i = code - KEY_MAX - 1;
  if (i < 0 || i >= static_cast<int>(names.size())) return {};
  return names[static_cast<size_t>(i)];
}

KeyReader::KeyReader(int fd, std::vector<KeyBinding> keys, bool utf8, int esc_delay_ms)
    : fd_(fd), keys_(std::move(keys)), utf8_(utf8), esc_delay_ms_(esc_delay_ms) {
  for (const KeyBinding& k : keys_) {
    if (!k.bytes.empty()) first_byte_[static_cast<unsigned char>(k.bytes[0])] = true;
  }
  // Sequences longer than a prefix records, or past its index, are left out (terminals send
  // a few bytes a key, and list a few hundred keys at most).
  constexpr size_t kLongest = UINT8_MAX;
  for (size_t i = 0; i < keys_.size() && i <= UINT16_MAX; ++i) {
    const size_t size = keys_[i].bytes.size();
    if (size > kLongest) continue;
    for (size_t length = 1; length <= size; ++length) {
      prefixes_.push_back(Prefix{static_cast<uint16_t>(i), static_cast<uint8_t>(length),
                                 length < size, length == size, keys_[i].code});
    }
  }
  // By bytes, and of the same bytes in the order the keys are listed: the first of them
  // gives the code.
  std::stable_sort(prefixes_.begin(), prefixes_.end(), [&](const Prefix& a, const Prefix& b) {
    return PrefixBytes(a.key, a.length) < PrefixBytes(b.key, b.length);
  });
  size_t kept = 0;
  for (size_t i = 0; i < prefixes_.size(); ++i) {
    const Prefix& p = prefixes_[i];
    Prefix* last = kept > 0 ? &prefixes_[kept - 1] : nullptr;
    if (last != nullptr && PrefixBytes(last->key, last->length) == PrefixBytes(p.key, p.length)) {
      last->longer = last->longer || p.longer;
      if (!last->is_key && p.is_key) {
        last->is_key = true;
        last->code = p.code;
      }
      continue;
    }
    prefixes_[kept++] = p;
  }
  prefixes_.resize(kept);
  // The tables are kept for the whole run: no room for more. The buffer grows to what a
  // burst of input needs (a few bytes a key), not to what one read could take.
  keys_.shrink_to_fit();
  prefixes_.shrink_to_fit();
}

const KeyReader::Prefix* KeyReader::FindPrefix(std::string_view bytes) const {
  auto it = std::lower_bound(prefixes_.begin(), prefixes_.end(), bytes,
                             [&](const Prefix& p, std::string_view b) {
                               return PrefixBytes(p.key, p.length) < b;
                             });
  if (it == prefixes_.end() || PrefixBytes(it->key, it->length) != bytes) return nullptr;
  return &*it;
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
  unsigned char b = static_cast<unsigned char>(buffer_[pos_]);
  if (first_byte_[b]) {
    for (;;) {
      size_t avail = Available();
      const char* at = buffer_.data() + pos_;
      size_t full = 0;
      int code = 0;
      bool partial = false;
      // The longest sequence the bytes begin with; partial when they are all the
      // beginning of a longer one.
      for (size_t length = 1; length <= avail; ++length) {
        const Prefix* p = FindPrefix(std::string_view(at, length));
        if (p == nullptr) break;
        if (p->is_key) {
          full = length;
          code = p->code;
        }
        if (!p->longer) break;
        if (length == avail) partial = true;
      }
      if (partial && Fill(esc_delay_ms_)) continue;
      if (full > 0) {
        pos_ += full;
        return InputEvent{InputEvent::kKeyCode, code};
      }
      break;
    }
  }
  if (utf8_) {
    int length = Utf8Length(b);
    if (length > 0) {
      while (static_cast<int>(Available()) < length && Fill(esc_delay_ms_)) {
      }
      const unsigned char* at = reinterpret_cast<const unsigned char*>(buffer_.data()) + pos_;
      bool whole = static_cast<int>(Available()) >= length;
      char32_t c = b & (0x7F >> length);
      for (int i = 1; whole && i < length; ++i) {
        whole = (at[i] & 0xC0) == 0x80;
        c = (c << 6) | (at[i] & 0x3F);
      }
      if (whole) {
        pos_ += static_cast<size_t>(length);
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
