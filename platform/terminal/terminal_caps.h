// The terminfo entry of the terminal, as far as the terminal platform needs it, read once
// through ncurses' terminfo functions; and the expansion of its parameterised strings.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/terminal_keys.h"

/// The terminfo entry of the terminal in use, as far as presenting needs it. Strings are
/// without padding; parameterised ones are kept raw and expanded with tiparm.
struct TerminalCaps {
  // Plain strings.
  std::string clear, el, sgr0, op, bold, smul, rev, blink, smacs, rmacs, enacs;
  std::string cr, home, cuu1, cud1, cub1, cuf1, il1, dl1, ind, ri;
  std::string civis, cnorm, smcup, rmcup, smkx, rmkx, bel;
  // Parameterised strings (raw terminfo text, padding included).
  std::string cup, hpa, vpa, cuu, cud, cub, cuf, il, dl, csr, sgr, setaf, setab;
  std::string indn, rin;  // scroll forward or back by a count
  std::string ech;        // erase a count of characters, the cursor staying
  std::string rep;        // a character and how many times it is written
  bool am = false;    // writing the last column wraps
  bool xenl = false;  // ... only with the next character
  bool bce = false;   // erasing fills with the current background
  bool msgr = false;  // moving in standout mode is safe
  int colors = 0;
  int pairs = 0;  // colour pairs
  /// The line-drawing characters the terminal has: acsc as pairs (vt100 name, its byte).
  std::array<char, 128> acs{};

  /// The entry of the terminal set up last (setupterm).
  static TerminalCaps FromTerminfo();
};

/// The text of a terminfo capability without padding ("$<5>"); empty when absent.
std::string TerminfoString(const char* name);
/// s without its padding.
std::string WithoutPadding(std::string_view s);

/// A parameterised capability expanded with up to nine parameters, without its padding;
/// empty when cap is.
std::string ExpandCap(const std::string& cap, int p1, int p2 = 0, int p3 = 0, int p4 = 0,
                      int p5 = 0, int p6 = 0, int p7 = 0, int p8 = 0, int p9 = 0);

/// A parameterised capability of the plainest form, formatted without tiparm: literal text,
/// %i before any parameter, %p1 and %p2 each printed at once with %d, and %%. Expanding with
/// tiparm costs a parse of the string each time; a cursor address of this form is formatted
/// at the cost of its digits.
class PlainCap {
 public:
  /// Takes cap (raw terminfo text); false when it has any other operation (or none: a
  /// string without parameters).
  bool Parse(std::string_view cap);
  /// Appends the expansion with parameters p (p[0] is %p1), without padding.
  void Append(std::string* out, const int (&p)[2]) const;
  /// The longest expansion.
  static constexpr size_t kMaxSize = 128;
  /// Writes the expansion to out (kMaxSize bytes at least); how many bytes it is.
  size_t Format(char* out, const int (&p)[2]) const;
  /// How many bytes the expansion is.
  size_t Size(const int (&p)[2]) const;
  /// What Size counts: the bytes besides the parameters' digits, how many times each
  /// parameter is written, and whether 1 is added to the first two.
  size_t text_size() const { return text_.size(); }
  int uses(int param) const { return uses_[param]; }
  bool increment() const { return increment_; }

 private:
  struct Piece {
    uint16_t start = 0, size = 0;  // literal text in text_ before the parameter
    int8_t param = -1;             // 0-based, -1 after the last parameter
  };
  static constexpr int kMaxPieces = 6;
  std::string text_;
  std::array<Piece, kMaxPieces> pieces_{};
  int count_ = 0;
  bool increment_ = false;  // %i: the first two parameters count from 1
  uint8_t uses_[2] = {0, 0};  // how many times each parameter is written
};

/// The key sequences of the terminal set up last (setupterm), with the other forms of the
/// cursor and editing keys (KeySequences).
std::vector<KeyBinding> TerminfoKeySequences();

/// Sets up the terminfo entry of terminal type `term` (fd tells its size); false when the
/// type is unknown.
bool SetUpTerminfo(const char* term, int fd);
/// Frees the entry set up last.
void FreeTerminfo();
