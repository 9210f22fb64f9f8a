// The keys a terminal sends, as keyboard BIOS codes: key sequences by their terminfo names and
// the other forms terminals send whatever their entry names, characters and Alt.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

/// A byte string the terminal sends for a key, and the PC key it is; none for a key the PC
/// keyboard has no code for (it gives no key at all).
struct KeyBinding {
  std::string bytes;
  std::optional<BiosKey> key;
};

/// The PC key of a key capability by its terminfo name ("kcuu1", "kf13", "kLFT5"), or nothing
/// for a key the PC keyboard has no code for.
std::optional<BiosKey> KeyForName(std::string_view name);

/// The key sequences of a terminal whose entry gives `capability(name)` (null: none). First the
/// forms of Home, End, Ins, Del, PgUp, PgDn and the arrows that terminals send whatever their
/// entry names (tmux: ESC [1~ and ESC [4~ under xterm-256color; the arrows in either cursor
/// mode), then the entry's keys. Of a sequence listed twice, the first stands.
std::vector<KeyBinding> KeySequences(const std::function<const char*(const char*)>& capability);

/// The BIOS key of a character byte the terminal sent (below 128), or nothing for NUL.
std::optional<BiosKey> KeyForByte(int byte);

/// Alt with the character (Esc then the character, or its meta form), or nothing when the
/// PC keyboard has no Alt code for it.
std::optional<BiosKey> AltKeyFor(int ch);
