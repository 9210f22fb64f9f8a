#include "platform/terminal/terminal_input.h"

#include "document/cp437.h"
#include "platform/pc_keys.h"
#include "platform/terminal/terminal_keys.h"

namespace {

constexpr int kEsc = 27;

bool IsChar(const InputEvent& e) { return e.kind == InputEvent::kChar; }

// Skips the rest of a control sequence after Esc [: parameter and intermediate bytes up to
// the final byte. Something else ends it early and is put back.
void SkipControlSequence(InputSource& more, int wait_ms) {
  for (;;) {
    InputEvent e = more.Next(wait_ms);
    if (e.kind == InputEvent::kNone) return;
    if (!IsChar(e) || e.value < 0x20 || e.value > 0x7E) {
      more.PutBack(e);
      return;
    }
    if (e.value >= 0x40) return;  // the final byte
  }
}

std::optional<BiosKey> DecodeEscape(InputSource& more, const InputOptions& options) {
  InputEvent next = more.Next(0);
  if (next.kind == InputEvent::kNone) return keys::Plain(keys::kEsc);
  // The key reader has matched every key sequence the terminal sends: a control sequence
  // here is of no key, swallowed whole.
  if (IsChar(next) && next.value == '[') {
    SkipControlSequence(more, options.sequence_ms);
    return std::nullopt;
  }
  if (IsChar(next) && next.value == 'O') {
    // Esc O starts a three-byte sequence, unless nothing follows: then it is Alt-O.
    InputEvent last = more.Next(options.sequence_ms);
    if (last.kind == InputEvent::kNone) return AltKeyFor('O');
    if (!IsChar(last) || last.value < 0x20 || last.value > 0x7E) more.PutBack(last);
    return std::nullopt;
  }
  if (IsChar(next)) {
    if (std::optional<BiosKey> alt = AltKeyFor(next.value)) return alt;
  }
  more.PutBack(next);
  return keys::Plain(keys::kEsc);
}

}  // namespace

std::optional<BiosKey> DecodeInput(const InputEvent& first, InputSource& more,
                                   const InputOptions& options) {
  switch (first.kind) {
    case InputEvent::kNone:
      return std::nullopt;
    case InputEvent::kKey:
      return first.key;
    case InputEvent::kChar:
      break;
  }
  int c = first.value;
  if (c == kEsc) return DecodeEscape(more, options);
  if (c < 0x80) return KeyForByte(c);
  if (!options.utf8) return c < 0x100 ? AltKeyFor(c & 0x7F) : std::nullopt;  // meta bit
  int byte = UnicodeToCp437(static_cast<char32_t>(c));
  if (byte < 0x80) return std::nullopt;
  return BiosKey{static_cast<uint8_t>(byte), 0};
}
