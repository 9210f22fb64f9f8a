// The forms of terminfo strings that need no terminfo library: padding taken out, and the
// plainest parameterised strings formatted directly.
#include <string.h>

#include <climits>
#include <cstdint>

#include "platform/terminal/terminal_caps.h"

// Drops each "$<...>" mark: "a$<5>b" gives "ab". A "$<" that is never closed stays as text.
std::string WithoutPadding(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '$' && i + 1 < s.size() && s[i + 1] == '<') {
      size_t close = s.find('>', i);
      if (close != std::string_view::npos) {
        i = close;
        continue;
      }
    }
    out.push_back(s[i]);
  }
  return out;
}

// Splits cap into pieces, each a run of literal text followed by a parameter, or by none (-1) for
// the last. "\033[%i%p1%d;%p2%dH" gives the text "\033[;H" and the pieces "\033[" with 0, ";" with
// 1 and "H" with -1; its bound is 4 + 2 * 11 = 26 bytes. On false the members may be half filled
// and must not be used.
bool PlainCap::Parse(std::string_view cap) {
  const std::string plain = WithoutPadding(cap);
  text_.clear();
  count_ = 0;
  increment_ = false;
  uses_[0] = uses_[1] = 0;
  bool any_param = false;
  size_t start = 0;
  auto piece = [&](int param) {
    // A piece stores its start and size in 16 bits.
    if (count_ == kMaxPieces || text_.size() > UINT16_MAX) return false;
    pieces_[static_cast<size_t>(count_++)] =
        Piece{static_cast<uint16_t>(start), static_cast<uint16_t>(text_.size() - start),
              static_cast<int8_t>(param)};
    start = text_.size();
    return true;
  };
  for (size_t i = 0; i < plain.size(); ++i) {
    if (plain[i] != '%') {
      text_.push_back(plain[i]);
      continue;
    }
    if (i + 1 >= plain.size()) return false;
    char op = plain[++i];
    if (op == '%') {
      text_.push_back('%');
    } else if (op == 'i' && !any_param && !increment_) {
      // Taken only before the first parameter, because increment_ applies to the whole string.
      increment_ = true;
    } else if (op == 'p' && i + 3 < plain.size() && plain[i + 1] >= '1' && plain[i + 1] <= '9' &&
               plain[i + 2] == '%' && plain[i + 3] == 'd') {
      int param = plain[i + 1] - '1';
      if (param > 1) return false;  // only two are ever passed
      if (!piece(param)) return false;
      ++uses_[param];
      any_param = true;
      // Leaves i on the 'd'; the loop steps past it.
      i += 3;
    } else {
      return false;
    }
  }
  // Each parameter is 11 characters at most ("-2147483648").
  return any_param && piece(-1) && text_.size() + static_cast<size_t>(count_ - 1) * 11 <= kMaxSize;
}

void PlainCap::Append(std::string* out, const int (&p)[2]) const {
  char buffer[kMaxSize];
  out->append(buffer, Format(buffer, p));
}

// out must have room for kMaxSize bytes, the bound that Parse checked. No terminating zero is
// written.
size_t PlainCap::Format(char* out, const int (&p)[2]) const {
  char* at = out;
  for (int i = 0; i < count_; ++i) {
    const Piece& piece = pieces_[static_cast<size_t>(i)];
    memcpy(at, text_.data() + piece.start, piece.size);
    at += piece.size;
    if (piece.param < 0) continue;
    int value = p[piece.param] + (increment_ ? 1 : 0);
    char digits[12];
    int n = 0;
    // Negating as unsigned also works for INT_MIN, whose magnitude does not fit an int.
    unsigned magnitude =
        value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    // Digits come out lowest first and are copied back in reverse. The loop runs at least once, so
    // 0 gives "0".
    do {
      digits[n++] = static_cast<char>('0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) *at++ = '-';
    while (n > 0) *at++ = digits[--n];
  }
  return static_cast<size_t>(at - out);
}

// Must agree with what Format writes. With the increment, 9 becomes 10 and counts 2 bytes.
size_t PlainCap::Size(const int (&p)[2]) const {
  // The text and each parameter's digits as many times as it is written (a move is sized
  // a dozen ways before one is written).
  auto digits = [&](int param) {
    const int value = p[param] + (increment_ ? 1 : 0);
    unsigned magnitude =
        value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    // One digit, plus the sign if negative; each further digit adds one.
    size_t n = value < 0 ? 2 : 1;
    for (; magnitude >= 10; magnitude /= 10) ++n;
    return n;
  };
  size_t size = text_.size();
  if (uses_[0] != 0) size += uses_[0] * digits(0);
  if (uses_[1] != 0) size += uses_[1] * digits(1);
  return size;
}
