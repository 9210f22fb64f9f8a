// The help texts that a viewer program carries: the built-in one (manuscripts/HELP.DOC as the
// program was built) and, in its help slot, the publisher's own.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "document/help_slot.h"

/// Reads this program's help slot: kFilled with *text when its publisher put a help text in.
SlotState EmbeddedHelp(std::span<const uint8_t>* text, std::string* error);

/// The help text built into every viewer, CR LF line ends (made by the build from HELP.DOC).
std::string_view BuiltInHelp();
