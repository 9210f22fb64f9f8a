// The keys a terminal sends, as the key reader reports them (ncurses key codes and the names
// of extended keys), translated into keyboard BIOS codes.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/platform.h"

/// The BIOS key of an ncurses key code (KEY_UP, KEY_F(13) ...), or nothing for a key the PC
/// keyboard has no code for.
std::optional<BiosKey> KeyForCode(int code);

/// The BIOS key of an extended key by its terminfo name ("kLFT5", "kpADD" ...).
std::optional<BiosKey> KeyForName(std::string_view name);

/// The names KeyForName knows, in a fixed order.
const std::vector<std::string_view>& ExtendedKeyNames();

/// The BIOS key of a character byte the terminal sent (below 128), or nothing for NUL.
std::optional<BiosKey> KeyForByte(int byte);

/// Alt with the character (Esc then the character, or its meta form), or nothing when the
/// PC keyboard has no Alt code for it.
std::optional<BiosKey> AltKeyFor(int ch);

/// A byte string that terminals send for a key, and the ncurses key code it stands for.
struct KeySequence {
  const char* bytes;
  int code;
};

/// The other forms of Home, End, Ins, Del, PgUp, PgDn and the arrows that terminals send
/// whatever their terminfo entry names (tmux: ESC [1~ and ESC [4~ under xterm-256color; the
/// ESC [ and ESC O cursor keys in either cursor mode). They are taught to ncurses at start-up.
std::span<const KeySequence> AlternativeKeySequences();

/// Whether a sequence that ncurses binds to bound_code (0: to nothing, -1: it is the start of a
/// longer key) must be bound to code: only where it would otherwise give another PC key.
bool NeedsBinding(int bound_code, int code);

/// The BIOS key of a whole escape sequence of the alternative forms ("\033[1~"), or nothing.
std::optional<BiosKey> KeyForSequence(std::string_view bytes);
