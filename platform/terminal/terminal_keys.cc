// The one table of terminal keys: ncurses key codes and extended key names to PC codes.
#include "platform/terminal/terminal_keys.h"

#include <curses.h>

#include "platform/pc_keys.h"

namespace {

using keys::Extended;
using keys::FKey;
using keys::Plain;

// Extended keys of the enhanced keyboard that pc_keys.h does not name.
constexpr uint8_t kF11 = 0x85, kF12 = 0x86;
constexpr uint8_t kShiftF11 = 0x87, kShiftF12 = 0x88;
constexpr uint8_t kCtrlF11 = 0x89, kCtrlF12 = 0x8A;
constexpr uint8_t kAltF11 = 0x8B, kAltF12 = 0x8C;
constexpr uint8_t kCenter = 0x4C;  // keypad 5
constexpr uint8_t kCtrlUp = 0x8D, kCtrlDown = 0x91, kCtrlIns = 0x92, kCtrlDel = 0x93;
constexpr uint8_t kAltHome = 0x97, kAltUp = 0x98, kAltPgUp = 0x99, kAltLeft = 0x9B;
constexpr uint8_t kAltRight = 0x9D, kAltEnd = 0x9F, kAltDown = 0xA0, kAltPgDn = 0xA1;
constexpr uint8_t kAltIns = 0xA2, kAltDel = 0xA3;
constexpr uint8_t kAltDigit1 = 0x78;  // Alt-1..Alt-9 78h..80h, Alt-0 81h
constexpr uint8_t kAltMinus = 0x82, kAltEquals = 0x83;

struct CodeKey {
  int code;
  BiosKey key;
};

struct NamedKey {
  std::string_view name;
  BiosKey key;
};

// ncurses key codes. F13..F24 are the shifted, F25..F36 the control and F49..F60 the Alt
// function keys, as xterm-like terminals describe them.
// clang-format off
constexpr CodeKey kCodeKeys[] = {
    {KEY_F(1),  Extended(keys::kF1)},
    {KEY_F(2),  Extended(keys::kF2)},
    {KEY_F(3),  Extended(keys::kF3)},
    {KEY_F(4),  Extended(keys::kF4)},
    {KEY_F(5),  Extended(keys::kF5)},
    {KEY_F(6),  Extended(keys::kF6)},
    {KEY_F(7),  Extended(keys::kF7)},
    {KEY_F(8),  Extended(keys::kF8)},
    {KEY_F(9),  Extended(keys::kF9)},
    {KEY_F(10), Extended(keys::kF10)},
    {KEY_F(11), Extended(kF11)},
    {KEY_F(12), Extended(kF12)},
    {KEY_F(13), Extended(FKey(keys::kShiftF1, 1))},
    {KEY_F(14), Extended(FKey(keys::kShiftF1, 2))},
    {KEY_F(15), Extended(FKey(keys::kShiftF1, 3))},
    {KEY_F(16), Extended(FKey(keys::kShiftF1, 4))},
    {KEY_F(17), Extended(FKey(keys::kShiftF1, 5))},
    {KEY_F(18), Extended(FKey(keys::kShiftF1, 6))},
    {KEY_F(19), Extended(FKey(keys::kShiftF1, 7))},
    {KEY_F(20), Extended(FKey(keys::kShiftF1, 8))},
    {KEY_F(21), Extended(FKey(keys::kShiftF1, 9))},
    {KEY_F(22), Extended(FKey(keys::kShiftF1, 10))},
    {KEY_F(23), Extended(kShiftF11)},
    {KEY_F(24), Extended(kShiftF12)},
    {KEY_F(25), Extended(FKey(keys::kCtrlF1, 1))},
    {KEY_F(26), Extended(FKey(keys::kCtrlF1, 2))},
    {KEY_F(27), Extended(FKey(keys::kCtrlF1, 3))},
    {KEY_F(28), Extended(FKey(keys::kCtrlF1, 4))},
    {KEY_F(29), Extended(FKey(keys::kCtrlF1, 5))},
    {KEY_F(30), Extended(FKey(keys::kCtrlF1, 6))},
    {KEY_F(31), Extended(FKey(keys::kCtrlF1, 7))},
    {KEY_F(32), Extended(FKey(keys::kCtrlF1, 8))},
    {KEY_F(33), Extended(FKey(keys::kCtrlF1, 9))},
    {KEY_F(34), Extended(FKey(keys::kCtrlF1, 10))},
    {KEY_F(35), Extended(kCtrlF11)},
    {KEY_F(36), Extended(kCtrlF12)},
    {KEY_F(49), Extended(FKey(keys::kAltF1, 1))},
    {KEY_F(50), Extended(FKey(keys::kAltF1, 2))},
    {KEY_F(51), Extended(FKey(keys::kAltF1, 3))},
    {KEY_F(52), Extended(FKey(keys::kAltF1, 4))},
    {KEY_F(53), Extended(FKey(keys::kAltF1, 5))},
    {KEY_F(54), Extended(FKey(keys::kAltF1, 6))},
    {KEY_F(55), Extended(FKey(keys::kAltF1, 7))},
    {KEY_F(56), Extended(FKey(keys::kAltF1, 8))},
    {KEY_F(57), Extended(FKey(keys::kAltF1, 9))},
    {KEY_F(58), Extended(FKey(keys::kAltF1, 10))},
    {KEY_F(59), Extended(kAltF11)},
    {KEY_F(60), Extended(kAltF12)},
    {KEY_HOME,      Extended(keys::kHome)},
    {KEY_UP,        Extended(keys::kUp)},
    {KEY_PPAGE,     Extended(keys::kPgUp)},
    {KEY_LEFT,      Extended(keys::kLeft)},
    {KEY_RIGHT,     Extended(keys::kRight)},
    {KEY_END,       Extended(keys::kEnd)},
    {KEY_DOWN,      Extended(keys::kDown)},
    {KEY_NPAGE,     Extended(keys::kPgDn)},
    {KEY_IC,        Extended(keys::kIns)},
    {KEY_DC,        Extended(keys::kDel)},
    {KEY_BTAB,      Extended(keys::kShiftTab)},
    {KEY_A1,        Extended(keys::kHome)},
    {KEY_A3,        Extended(keys::kPgUp)},
    {KEY_B2,        Extended(kCenter)},
    {KEY_C1,        Extended(keys::kEnd)},
    {KEY_C3,        Extended(keys::kPgDn)},
    {KEY_BEG,       Extended(kCenter)},
    {KEY_FIND,      Extended(keys::kHome)},
    {KEY_SELECT,    Extended(keys::kEnd)},
    {KEY_SHOME,     Extended(keys::kHome)},
    {KEY_SEND,      Extended(keys::kEnd)},
    {KEY_SLEFT,     Extended(keys::kLeft)},
    {KEY_SRIGHT,    Extended(keys::kRight)},
    {KEY_SR,        Extended(keys::kUp)},
    {KEY_SF,        Extended(keys::kDown)},
    {KEY_SPREVIOUS, Extended(keys::kPgUp)},
    {KEY_SNEXT,     Extended(keys::kPgDn)},
    {KEY_SIC,       Extended(keys::kIns)},
    {KEY_SDC,       Extended(keys::kDel)},
    {KEY_ENTER,     Plain(keys::kEnter)},
    {KEY_BACKSPACE, Plain(keys::kBackspace)},
};

// Extended key names: modifier 5 is Ctrl, 3 is Alt, 2 (or none) Shift; kp.. the keypad.
constexpr NamedKey kNamedKeys[] = {
    {"kLFT5", Extended(keys::kCtrlLeft)},
    {"kRIT5", Extended(keys::kCtrlRight)},
    {"kHOM5", Extended(keys::kCtrlHome)},
    {"kEND5", Extended(keys::kCtrlEnd)},
    {"kNXT5", Extended(keys::kCtrlPgDn)},
    {"kPRV5", Extended(keys::kCtrlPgUp)},
    {"kUP5",  Extended(kCtrlUp)},
    {"kDN5",  Extended(kCtrlDown)},
    {"kIC5",  Extended(kCtrlIns)},
    {"kDC5",  Extended(kCtrlDel)},
    {"kLFT3", Extended(kAltLeft)},
    {"kRIT3", Extended(kAltRight)},
    {"kHOM3", Extended(kAltHome)},
    {"kEND3", Extended(kAltEnd)},
    {"kNXT3", Extended(kAltPgDn)},
    {"kPRV3", Extended(kAltPgUp)},
    {"kUP3",  Extended(kAltUp)},
    {"kDN3",  Extended(kAltDown)},
    {"kIC3",  Extended(kAltIns)},
    {"kDC3",  Extended(kAltDel)},
    {"kUP",   Extended(keys::kUp)},
    {"kDN",   Extended(keys::kDown)},
    {"kpADD", Plain('+')},
    {"kpSUB", Plain('-')},
    {"kpMUL", Plain('*')},
    {"kpDIV", Plain('/')},
    {"kpDOT", Plain('.')},
    {"kpCMA", Plain(',')},
    {"kpZRO", Plain('0')},
};

// Home and End come as ESC [1~ ESC [4~ (linux, screen, tmux), ESC [7~ ESC [8~ (rxvt),
// ESC [H ESC [F (normal cursor mode) and ESC O H ESC O F (application mode); the arrows in
// both cursor modes.
constexpr KeySequence kAlternativeSequences[] = {
    {"\033[1~", KEY_HOME},
    {"\033[7~", KEY_HOME},
    {"\033[H",  KEY_HOME},
    {"\033OH",  KEY_HOME},
    {"\033[4~", KEY_END},
    {"\033[8~", KEY_END},
    {"\033[F",  KEY_END},
    {"\033OF",  KEY_END},
    {"\033[2~", KEY_IC},
    {"\033[3~", KEY_DC},
    {"\033[5~", KEY_PPAGE},
    {"\033[6~", KEY_NPAGE},
    {"\033[A",  KEY_UP},
    {"\033OA",  KEY_UP},
    {"\033[B",  KEY_DOWN},
    {"\033OB",  KEY_DOWN},
    {"\033[C",  KEY_RIGHT},
    {"\033OC",  KEY_RIGHT},
    {"\033[D",  KEY_LEFT},
    {"\033OD",  KEY_LEFT},
};
// clang-format on

bool SameKey(const std::optional<BiosKey>& a, const std::optional<BiosKey>& b) {
  if (!a || !b) return !a && !b;
  return a->ascii == b->ascii && a->scan == b->scan;
}

}  // namespace

std::optional<BiosKey> KeyForCode(int code) {
  for (const CodeKey& k : kCodeKeys) {
    if (k.code == code) return k.key;
  }
  return std::nullopt;
}

std::optional<BiosKey> KeyForName(std::string_view name) {
  for (const NamedKey& k : kNamedKeys) {
    if (k.name == name) return k.key;
  }
  return std::nullopt;
}

const std::vector<std::string_view>& ExtendedKeyNames() {
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> out;
    for (const NamedKey& k : kNamedKeys) out.push_back(k.name);
    return out;
  }();
  return names;
}

std::optional<BiosKey> KeyForByte(int byte) {
  if (byte <= 0 || byte >= 0x80) return std::nullopt;
  if (byte == 0x7F) return Plain(keys::kBackspace);  // DEL, what most terminals send for it
  return Plain(static_cast<uint8_t>(byte));
}

std::optional<BiosKey> AltKeyFor(int ch) {
  if (ch >= 0 && ch < 0x80 && keys::LetterScanCode(static_cast<char>(ch)) != 0) {
    return Extended(keys::LetterScanCode(static_cast<char>(ch)));
  }
  if (ch >= '1' && ch <= '9') return Extended(static_cast<uint8_t>(kAltDigit1 + ch - '1'));
  switch (ch) {
    case '0':
      return Extended(static_cast<uint8_t>(kAltDigit1 + 9));
    case '-':
      return Extended(kAltMinus);
    case '=':
      return Extended(kAltEquals);
    default:
      return std::nullopt;
  }
}

std::span<const KeySequence> AlternativeKeySequences() { return kAlternativeSequences; }

bool NeedsBinding(int bound_code, int code) {
  if (bound_code < 0 || bound_code == code) return false;
  return bound_code == 0 || !SameKey(KeyForCode(bound_code), KeyForCode(code));
}

std::optional<BiosKey> KeyForSequence(std::string_view bytes) {
  for (const KeySequence& k : kAlternativeSequences) {
    if (bytes == k.bytes) return KeyForCode(k.code);
  }
  return std::nullopt;
}
