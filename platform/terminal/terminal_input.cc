#include "platform/terminal/terminal_input.h"

#include <string>

#include "document/cp437.h"
#include "platform/pc_keys.h"
#include "platform/terminal/terminal_keys.h"

namespace {

constexpr int kEsc = 27;

bool IsChar(const InputEvent& e) { return e.kind == InputEvent::kChar; }

// Reads the rest of a control sequence after Esc [: parameter and intermediate bytes up to
// the final byte, appended to *sequence. Something else ends it early and is put back.
void ReadControlSequence(InputSource& more, int wait_ms, std::string* sequence) {
  for (;;) {
    InputEvent e = more.Next(wait_ms);
    if (e.kind == InputEvent::kNone) return;
    if (!IsChar(e) || e.value < 0x20 || e.value > 0x7E) {
      more.PutBack(e);
      return;
    }
    sequence->push_back(static_cast<char>(e.value));
    if (e.value >= 0x40) return;  // the final byte
  }
}

std::optional<BiosKey> DecodeEscape(InputSource& more, const InputOptions& options) {
  InputEvent next = more.Next(0);
  if (next.kind == InputEvent::kNone) return keys::Plain(keys::kEsc);
  // A sequence that ncurses passed on undecoded is one of the alternative key forms, or no
  // key at all, swallowed whole.
  if (IsChar(next) && next.value == '[') {
    std::string sequence = "\033[";
    ReadControlSequence(more, options.sequence_ms, &sequence);
    return KeyForSequence(sequence);
  }
  if (IsChar(next) && next.value == 'O') {
    // Esc O starts a three-byte sequence, unless nothing follows: then it is Alt-O.
    InputEvent last = more.Next(options.sequence_ms);
    if (last.kind == InputEvent::kNone) return AltKeyFor('O');
    if (!IsChar(last) || last.value < 0x20 || last.value > 0x7E) {
      more.PutBack(last);
      return std::nullopt;
    }
    return KeyForSequence(std::string{'\033', 'O', static_cast<char>(last.value)});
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
    case InputEvent::kKeyCode:
      if (std::optional<BiosKey> key = KeyForCode(first.value)) return key;
      return KeyForName(more.KeyName(first.value));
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
