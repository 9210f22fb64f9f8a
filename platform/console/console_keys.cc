// The console's keys: virtual key codes of the extended keys with their Shift, Ctrl and Alt
// codes (the codes of pc_keys.h, which the terminal's table uses as well), characters as
// plain keys.
#include "platform/console/console_keys.h"

#include "document/cp437.h"
#include "platform/pc_keys.h"

namespace {

using keys::Extended;
using keys::FKey;
using keys::Plain;

// Virtual key codes of the keys below.
constexpr uint16_t kVkBack = 0x08, kVkTab = 0x09, kVkClear = 0x0C, kVkReturn = 0x0D;
constexpr uint16_t kVkEscape = 0x1B;
constexpr uint16_t kVkPrior = 0x21, kVkNext = 0x22, kVkEnd = 0x23, kVkHome = 0x24;
constexpr uint16_t kVkLeft = 0x25, kVkUp = 0x26, kVkRight = 0x27, kVkDown = 0x28;
constexpr uint16_t kVkInsert = 0x2D, kVkDelete = 0x2E;
constexpr uint16_t kVk0 = 0x30, kVk9 = 0x39, kVkA = 0x41, kVkZ = 0x5A;
constexpr uint16_t kVkF1 = 0x70;
constexpr uint16_t kVkMinus = 0xBD, kVkEquals = 0xBB;  // VK_OEM_MINUS, VK_OEM_PLUS

// Extended keys of the enhanced keyboard that pc_keys.h does not name.
constexpr uint8_t kF11 = 0x85, kF12 = 0x86;
constexpr uint8_t kShiftF11 = 0x87, kShiftF12 = 0x88;
constexpr uint8_t kCtrlF11 = 0x89, kCtrlF12 = 0x8A;
constexpr uint8_t kAltF11 = 0x8B, kAltF12 = 0x8C;
constexpr uint8_t kCenter = 0x4C;
constexpr uint8_t kCtrlUp = 0x8D, kCtrlCenter = 0x8F, kCtrlDown = 0x91;
constexpr uint8_t kCtrlIns = 0x92, kCtrlDel = 0x93, kCtrlTab = 0x94;
constexpr uint8_t kAltHome = 0x97, kAltUp = 0x98, kAltPgUp = 0x99, kAltLeft = 0x9B;
constexpr uint8_t kAltRight = 0x9D, kAltEnd = 0x9F, kAltDown = 0xA0, kAltPgDn = 0xA1;
constexpr uint8_t kAltIns = 0xA2, kAltDel = 0xA3, kAltTab = 0xA5;
constexpr uint8_t kAltDigit1 = 0x78;  // Alt-1..Alt-9 78h..80h, Alt-0 81h
constexpr uint8_t kAltMinus = 0x82, kAltEquals = 0x83;

// An extended key's code alone and with Shift, Ctrl or Alt; 0: the PC keyboard has none.
struct ExtendedKey {
  uint16_t virtual_key;
  uint8_t plain, shift, ctrl, alt;
};

// clang-format off
constexpr ExtendedKey kExtendedKeys[] = {
    {kVkHome,   keys::kHome,  keys::kHome,  keys::kCtrlHome,  kAltHome},
    {kVkUp,     keys::kUp,    keys::kUp,    kCtrlUp,          kAltUp},
    {kVkPrior,  keys::kPgUp,  keys::kPgUp,  keys::kCtrlPgUp,  kAltPgUp},
    {kVkLeft,   keys::kLeft,  keys::kLeft,  keys::kCtrlLeft,  kAltLeft},
    {kVkClear,  kCenter,      kCenter,      kCtrlCenter,      0},
    {kVkRight,  keys::kRight, keys::kRight, keys::kCtrlRight, kAltRight},
    {kVkEnd,    keys::kEnd,   keys::kEnd,   keys::kCtrlEnd,   kAltEnd},
    {kVkDown,   keys::kDown,  keys::kDown,  kCtrlDown,        kAltDown},
    {kVkNext,   keys::kPgDn,  keys::kPgDn,  keys::kCtrlPgDn,  kAltPgDn},
    {kVkInsert, keys::kIns,   keys::kIns,   kCtrlIns,         kAltIns},
    {kVkDelete, keys::kDel,   keys::kDel,   kCtrlDel,         kAltDel},
    {kVkF1 + 10, kF11,        kShiftF11,    kCtrlF11,         kAltF11},
    {kVkF1 + 11, kF12,        kShiftF12,    kCtrlF12,         kAltF12},
};
// clang-format on

bool Has(uint32_t control, uint32_t bits) { return (control & bits) != 0; }

std::optional<BiosKey> ExtendedFor(uint8_t code) {
  if (code == 0) return std::nullopt;
  return Extended(code);
}

// The code of one of the ten function keys with the modifiers; F-key n is row F1 + n - 1.
BiosKey FunctionKey(int n, bool shift, bool ctrl, bool alt) {
  if (alt) return Extended(FKey(keys::kAltF1, n));
  if (ctrl) return Extended(FKey(keys::kCtrlF1, n));
  if (shift) return Extended(FKey(keys::kShiftF1, n));
  return Extended(FKey(keys::kF1, n));
}

// Alt with a letter, a digit, "-" or "=": the codes the keyboard BIOS gives them.
std::optional<BiosKey> AltKey(uint16_t vk) {
  if (vk >= kVkA && vk <= kVkZ) return Extended(keys::kLetterScan[vk - kVkA]);
  if (vk >= kVk0 + 1 && vk <= kVk9)
    return Extended(static_cast<uint8_t>(kAltDigit1 + vk - kVk0 - 1));
  if (vk == kVk0) return Extended(kAltDigit1 + 9);
  if (vk == kVkMinus) return Extended(kAltMinus);
  if (vk == kVkEquals) return Extended(kAltEquals);
  return std::nullopt;
}

// The character of a key that some consoles (Wine's among them) report with character 0.
char16_t CharacterOfKey(uint16_t vk) {
  switch (vk) {
    case kVkBack:
      return keys::kBackspace;
    case kVkTab:
      return keys::kTab;
    case kVkReturn:
      return keys::kEnter;
    case kVkEscape:
      return keys::kEsc;
    default:
      return 0;
  }
}

}  // namespace

std::optional<BiosKey> BiosKeyForConsole(const ConsoleKeyEvent& event) {
  if (!event.down) return std::nullopt;
  const bool shift = Has(event.control, kConsoleShift);
  const bool ctrl = Has(event.control, kConsoleLeftCtrl | kConsoleRightCtrl);
  const bool alt = Has(event.control, kConsoleLeftAlt | kConsoleRightAlt);
  const bool alt_alone = alt && !ctrl;  // Ctrl with Alt is AltGr, which types characters

  const uint16_t vk = event.virtual_key;
  if (vk >= kVkF1 && vk < kVkF1 + 10) return FunctionKey(vk - kVkF1 + 1, shift, ctrl, alt);
  for (const ExtendedKey& key : kExtendedKeys) {
    if (key.virtual_key != vk) continue;
    if (alt) return ExtendedFor(key.alt);
    if (ctrl) return ExtendedFor(key.ctrl);
    return ExtendedFor(shift ? key.shift : key.plain);
  }
  if (vk == kVkTab) {
    if (alt) return Extended(kAltTab);
    if (ctrl) return Extended(kCtrlTab);
    if (shift) return Extended(keys::kShiftTab);
  }
  if (alt_alone) {
    if (std::optional<BiosKey> key = AltKey(vk)) return key;
  }
  const char16_t ch = event.ch != 0 ? event.ch : CharacterOfKey(vk);
  if (ch == 0) return std::nullopt;
  const int byte = ch < 0x20 || ch == 0x7F ? ch : UnicodeToCp437(ch);
  if (byte <= 0) return std::nullopt;
  return Plain(static_cast<uint8_t>(byte));
}
