// Key events of the Windows console, as ReadConsoleInputW reports them, turned into keyboard
// BIOS codes. Kept free of <windows.h> so that the mapping is tested on every platform.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/platform.h"

/// The fields of a console KEY_EVENT_RECORD that decide the key.
struct ConsoleKeyEvent {
  bool down = true;
  uint16_t virtual_key = 0;  // VK_ code
  uint16_t scan = 0;         // the keyboard's scan code
  char16_t ch = 0;           // the character the key gives, 0 for none
  uint32_t control = 0;      // dwControlKeyState
};

// The bits of dwControlKeyState, as the console API defines them.
inline constexpr uint32_t kConsoleRightAlt = 0x0001;
inline constexpr uint32_t kConsoleLeftAlt = 0x0002;
inline constexpr uint32_t kConsoleRightCtrl = 0x0004;
inline constexpr uint32_t kConsoleLeftCtrl = 0x0008;
inline constexpr uint32_t kConsoleShift = 0x0010;

/// The BIOS key of a console key event, or nothing (a key release, a modifier alone, a key
/// the PC keyboard has no code for). A character gives a plain key unless Alt alone is held
/// (AltGr, which is Ctrl with Alt, gives its character); navigation and function keys give
/// their extended codes with Shift, Ctrl or Alt, as the terminal's key table does.
std::optional<BiosKey> BiosKeyForConsole(const ConsoleKeyEvent& event);
