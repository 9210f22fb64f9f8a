// The PC keyboard's codes: scan codes of the extended keys (delivered with ascii 0) and the
// scan codes that plain keys carry with their character.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace keys {

// Plain keys: their ascii byte.
inline constexpr uint8_t kCtrlB = 2;
inline constexpr uint8_t kCtrlD = 4;
inline constexpr uint8_t kCtrlF = 6;
inline constexpr uint8_t kBackspace = 8;
inline constexpr uint8_t kTab = 9;
inline constexpr uint8_t kCtrlL = 12;  // Ctrl-A..Z are 1..26
inline constexpr uint8_t kEnter = 13;
inline constexpr uint8_t kCtrlS = 19;
inline constexpr uint8_t kCtrlU = 21;
inline constexpr uint8_t kEsc = 27;

// Extended keys: the scan code, ascii 0. F-key n of a row is the row's F1 code + n - 1.
inline constexpr uint8_t kF1 = 0x3B;  // F1..F10: 3Bh..44h
inline constexpr uint8_t kF2 = 0x3C;
inline constexpr uint8_t kF3 = 0x3D;
inline constexpr uint8_t kF4 = 0x3E;
inline constexpr uint8_t kF5 = 0x3F;
inline constexpr uint8_t kF6 = 0x40;
inline constexpr uint8_t kF7 = 0x41;
inline constexpr uint8_t kF8 = 0x42;
inline constexpr uint8_t kF9 = 0x43;
inline constexpr uint8_t kF10 = 0x44;
inline constexpr uint8_t kShiftF1 = 0x54;  // Shift-F1..F10: 54h..5Dh
inline constexpr uint8_t kCtrlF1 = 0x5E;   // Ctrl-F1..F10: 5Eh..67h
inline constexpr uint8_t kAltF1 = 0x68;    // Alt-F1..F10: 68h..71h
inline constexpr uint8_t kShiftTab = 0x0F;
inline constexpr uint8_t kHome = 0x47;
inline constexpr uint8_t kUp = 0x48;
inline constexpr uint8_t kPgUp = 0x49;
inline constexpr uint8_t kLeft = 0x4B;
inline constexpr uint8_t kRight = 0x4D;
inline constexpr uint8_t kEnd = 0x4F;
inline constexpr uint8_t kDown = 0x50;
inline constexpr uint8_t kPgDn = 0x51;
inline constexpr uint8_t kIns = 0x52;
inline constexpr uint8_t kDel = 0x53;
inline constexpr uint8_t kCtrlLeft = 0x73;
inline constexpr uint8_t kCtrlRight = 0x74;
inline constexpr uint8_t kCtrlEnd = 0x75;
inline constexpr uint8_t kCtrlPgDn = 0x76;
inline constexpr uint8_t kCtrlHome = 0x77;
inline constexpr uint8_t kCtrlPgUp = 0x84;
inline constexpr uint8_t kAltC = 0x2E;

/// F-key n (1..10) of a row: FKey(kShiftF1, 3) is Shift-F3.
constexpr uint8_t FKey(uint8_t row_f1, int n) { return static_cast<uint8_t>(row_f1 + n - 1); }

/// Scan codes of the letter keys a..z (also Alt with the letter, and Ctrl with it).
inline constexpr uint8_t kLetterScan[26] = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,  // a b c d e f g h i
    0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,  // j k l m n o p q r
    0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,        // s t u v w x y z
};

/// The scan code of the letter key, either case; 0 for anything else.
constexpr uint8_t LetterScanCode(char c) {
  if (c >= 'a' && c <= 'z') return kLetterScan[c - 'a'];
  if (c >= 'A' && c <= 'Z') return kLetterScan[c - 'A'];
  return 0;
}

/// The keys of the top rows and the punctuation keys: their characters, plain and shifted.
struct KeyCap {
  const char* chars;
  uint8_t scan;
};

// clang-format off
inline constexpr KeyCap kKeyCaps[] = {
    {"1!", 0x02}, {"2@", 0x03}, {"3#", 0x04}, {"4$", 0x05}, {"5%", 0x06},
    {"6^", 0x07}, {"7&", 0x08}, {"8*", 0x09}, {"9(", 0x0A}, {"0)", 0x0B},
    {"-_", 0x0C}, {"=+", 0x0D}, {"[{", 0x1A}, {"]}", 0x1B}, {";:", 0x27},
    {"'\"", 0x28}, {"`~", 0x29}, {"\\|", 0x2B}, {",<", 0x33}, {".>", 0x34},
    {"/?", 0x35}, {" ", 0x39},
};
// clang-format on

/// The scan code a plain key carries with its ascii byte (US layout); 0 when it has none.
constexpr uint8_t PlainScanCode(uint8_t ascii) {
  switch (ascii) {
    case kEsc:
      return 0x01;
    case kBackspace:
      return 0x0E;
    case kTab:
      return 0x0F;
    case kEnter:
      return 0x1C;
    default:
      break;
  }
  if (ascii >= 1 && ascii <= 26) return kLetterScan[ascii - 1];  // Ctrl with a letter
  if (const uint8_t letter = LetterScanCode(static_cast<char>(ascii))) return letter;
  for (const KeyCap& cap : kKeyCaps) {
    for (const char* c = cap.chars; *c != '\0'; ++c) {
      if (static_cast<uint8_t>(*c) == ascii) return cap.scan;
    }
  }
  return 0;
}

/// A plain key as the keyboard BIOS reports it.
constexpr BiosKey Plain(uint8_t ascii) { return BiosKey{ascii, PlainScanCode(ascii)}; }
/// An extended key as the keyboard BIOS reports it.
constexpr BiosKey Extended(uint8_t scan) { return BiosKey{0, scan}; }

}  // namespace keys
