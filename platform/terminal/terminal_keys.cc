// The one table of terminal keys: terminfo key names and the other forms of the cursor and
// editing keys, with their PC codes.
#include "platform/terminal/terminal_keys.h"

#include "platform/pc_keys.h"

namespace {

using keys::Extended;
using keys::Plain;

// Extended keys of the enhanced keyboard that pc_keys.h does not name.
constexpr uint8_t kCenter = 0x4C;  // keypad 5
constexpr uint8_t kCtrlUp = 0x8D, kCtrlDown = 0x91, kCtrlIns = 0x92, kCtrlDel = 0x93;
constexpr uint8_t kAltHome = 0x97, kAltUp = 0x98, kAltPgUp = 0x99, kAltLeft = 0x9B;
constexpr uint8_t kAltRight = 0x9D, kAltEnd = 0x9F, kAltDown = 0xA0, kAltPgDn = 0xA1;
constexpr uint8_t kAltIns = 0xA2, kAltDel = 0xA3;
constexpr uint8_t kAltDigit1 = 0x78;  // Alt-1..Alt-9 78h..80h, Alt-0 81h
constexpr uint8_t kAltMinus = 0x82, kAltEquals = 0x83;

// Function keys kf1..kf63 come in rows of twelve, as xterm-like terminals describe them: plain,
// Shift, Ctrl, Shift-Ctrl (no PC code) and Alt. F1..F10 of a row, then its F11 and F12.
constexpr int kFunctionKeys = 63;
constexpr uint8_t kRowF1[] = {keys::kF1, keys::kShiftF1, keys::kCtrlF1, 0, keys::kAltF1};
constexpr uint8_t kRowF11[] = {0x85, 0x87, 0x89, 0, 0x8B};

struct NamedKey {
  const char* name;
  BiosKey key;
};

// The other key capabilities. Modifier 5 is Ctrl, 3 is Alt, 2 (or none) Shift; kp.. the keypad.
// clang-format off
constexpr NamedKey kNamedKeys[] = {
    {"khome", Extended(keys::kHome)},   {"kcuu1", Extended(keys::kUp)},
    {"kpp",   Extended(keys::kPgUp)},   {"kcub1", Extended(keys::kLeft)},
    {"kcuf1", Extended(keys::kRight)},  {"kend",  Extended(keys::kEnd)},
    {"kcud1", Extended(keys::kDown)},   {"knp",   Extended(keys::kPgDn)},
    {"kich1", Extended(keys::kIns)},    {"kdch1", Extended(keys::kDel)},
    {"kcbt",  Extended(keys::kShiftTab)},
    {"ka1",   Extended(keys::kHome)},   {"ka3",   Extended(keys::kPgUp)},  // the keypad's corners
    {"kb2",   Extended(kCenter)},
    {"kc1",   Extended(keys::kEnd)},    {"kc3",   Extended(keys::kPgDn)},
    {"kbeg",  Extended(kCenter)},
    {"kfnd",  Extended(keys::kHome)},   {"kslt",  Extended(keys::kEnd)},   // vt220's Find, Select
    {"kHOM",  Extended(keys::kHome)},   {"kEND",  Extended(keys::kEnd)},
    {"kLFT",  Extended(keys::kLeft)},   {"kRIT",  Extended(keys::kRight)},
    {"kri",   Extended(keys::kUp)},     {"kind",  Extended(keys::kDown)},
    {"kPRV",  Extended(keys::kPgUp)},   {"kNXT",  Extended(keys::kPgDn)},
    {"kIC",   Extended(keys::kIns)},    {"kDC",   Extended(keys::kDel)},
    {"kent",  Plain(keys::kEnter)},     {"kbs",   Plain(keys::kBackspace)},
    {"kLFT5", Extended(keys::kCtrlLeft)},  {"kRIT5", Extended(keys::kCtrlRight)},
    {"kHOM5", Extended(keys::kCtrlHome)},  {"kEND5", Extended(keys::kCtrlEnd)},
    {"kNXT5", Extended(keys::kCtrlPgDn)},  {"kPRV5", Extended(keys::kCtrlPgUp)},
    {"kUP5",  Extended(kCtrlUp)},   {"kDN5",  Extended(kCtrlDown)},
    {"kIC5",  Extended(kCtrlIns)},  {"kDC5",  Extended(kCtrlDel)},
    {"kLFT3", Extended(kAltLeft)},  {"kRIT3", Extended(kAltRight)},
    {"kHOM3", Extended(kAltHome)},  {"kEND3", Extended(kAltEnd)},
    {"kNXT3", Extended(kAltPgDn)},  {"kPRV3", Extended(kAltPgUp)},
    {"kUP3",  Extended(kAltUp)},    {"kDN3",  Extended(kAltDown)},
    {"kIC3",  Extended(kAltIns)},   {"kDC3",  Extended(kAltDel)},
    {"kUP",   Extended(keys::kUp)}, {"kDN",   Extended(keys::kDown)},
    {"kpADD", Plain('+')}, {"kpSUB", Plain('-')}, {"kpMUL", Plain('*')}, {"kpDIV", Plain('/')},
    {"kpDOT", Plain('.')}, {"kpCMA", Plain(',')}, {"kpZRO", Plain('0')},
};

// Home and End come as ESC [1~ ESC [4~ (linux, screen, tmux), ESC [7~ ESC [8~ (rxvt),
// ESC [H ESC [F (normal cursor mode) and ESC O H ESC O F (application mode); the arrows in
// both cursor modes.
constexpr NamedKey kAlternativeSequences[] = {
    {"\033[1~", Extended(keys::kHome)}, {"\033[7~", Extended(keys::kHome)},
    {"\033[H",  Extended(keys::kHome)}, {"\033OH",  Extended(keys::kHome)},
    {"\033[4~", Extended(keys::kEnd)},  {"\033[8~", Extended(keys::kEnd)},
    {"\033[F",  Extended(keys::kEnd)},  {"\033OF",  Extended(keys::kEnd)},
    {"\033[2~", Extended(keys::kIns)},  {"\033[3~", Extended(keys::kDel)},
    {"\033[5~", Extended(keys::kPgUp)}, {"\033[6~", Extended(keys::kPgDn)},
    {"\033[A",  Extended(keys::kUp)},   {"\033OA",  Extended(keys::kUp)},
    {"\033[B",  Extended(keys::kDown)}, {"\033OB",  Extended(keys::kDown)},
    {"\033[C",  Extended(keys::kRight)}, {"\033OC", Extended(keys::kRight)},
    {"\033[D",  Extended(keys::kLeft)}, {"\033OD",  Extended(keys::kLeft)},
};
// clang-format on

std::optional<BiosKey> FunctionKey(int n) {
  if (n < 1 || n > 12 * static_cast<int>(std::size(kRowF1))) return std::nullopt;
  const int row = (n - 1) / 12, key = (n - 1) % 12 + 1;
  if (kRowF1[row] == 0) return std::nullopt;
  if (key <= 10) return Extended(keys::FKey(kRowF1[row], key));
  return Extended(static_cast<uint8_t>(kRowF11[row] + key - 11));
}

// The number of a function key's name ("kf13": 13), 0 for any other name.
int FunctionKeyNumber(std::string_view name) {
  if (!name.starts_with("kf") || name.size() < 3 || name.size() > 4) return 0;
  int n = 0;
  for (char c : name.substr(2)) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n;
}

}  // namespace

std::optional<BiosKey> KeyForName(std::string_view name) {
  if (int n = FunctionKeyNumber(name)) return FunctionKey(n);
  for (const NamedKey& k : kNamedKeys) {
    if (k.name == name) return k.key;
  }
  return std::nullopt;
}

std::vector<KeyBinding> KeySequences(const std::function<const char*(const char*)>& capability) {
  std::vector<KeyBinding> keys;
  keys.reserve(std::size(kAlternativeSequences) + kFunctionKeys + std::size(kNamedKeys));
  for (const NamedKey& k : kAlternativeSequences) keys.push_back(KeyBinding{k.name, k.key});
  auto add = [&](const char* name, std::optional<BiosKey> key) {
    const char* bytes = capability(name);
    if (bytes != nullptr && *bytes != '\0') keys.push_back(KeyBinding{bytes, key});
  };
  for (int n = 1; n <= kFunctionKeys; ++n) {
    const char name[] = {'k', 'f', static_cast<char>(n < 10 ? '0' + n : '0' + n / 10),
                         static_cast<char>(n < 10 ? '\0' : '0' + n % 10), '\0'};
    add(name, FunctionKey(n));
  }
  for (const NamedKey& k : kNamedKeys) add(k.name, k.key);
  return keys;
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
