// The keys a terminal sends, as the key reader reports them (ncurses key codes and the names
// of extended keys), translated into keyboard BIOS codes.
#pragma once

#include <optional>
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
