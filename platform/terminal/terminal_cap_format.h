// The expansions of a terminal entry's parameterised capabilities: those of the plainest
// form (cursor addresses and moves on most terminals) formatted and sized directly, the rest
// through terminfo.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/terminal/terminal_caps.h"

class CapFormat {
 public:
  /// caps must outlive this; its strings are told apart by their place in it.
  explicit CapFormat(const TerminalCaps& caps) : caps_(caps) {}

  /// cap (one of the entry's strings) expanded with a and b; empty when cap is.
  std::string Parm(const std::string& cap, int a, int b = 0) const;
  /// Appends that expansion to out.
  void Append(std::string* out, const std::string& cap, int a, int b = 0) const;
  /// How many bytes it is (a move is sized a dozen ways before one is written); 0 when cap
  /// is empty.
  size_t Size(const std::string& cap, int a, int b = 0) const;
  /// The plain form of cap, or null when it has none.
  const PlainCap* PlainForm(const std::string& cap) const;

 private:
  static constexpr size_t kCapStrings = sizeof(TerminalCaps) / sizeof(std::string);
  const TerminalCaps& caps_;
  // By the string's place in caps_: 0 not looked at yet, 1 plain, 2 expanded otherwise.
  mutable std::array<PlainCap, kCapStrings> plain_;
  mutable std::array<uint8_t, kCapStrings> form_{};
  // Other expansions, remembered: a repaint sets the same colours time and again, and
  // terminfo's expansion is slow beside a lookup. A small table of fixed-size entries, each
  // in the slot its capability and parameters hash to (a later one takes its place).
  struct Expansion {
    uint32_t key = 0;  // the capability and parameters; 0 for none
    uint8_t size = 0;
    char bytes[11];
  };
  static constexpr int kExpansionBits = 8;
  mutable std::array<Expansion, 1 << kExpansionBits> expansions_{};
  std::string Expand(size_t which, const std::string& cap, int a, int b) const;
  size_t Which(const std::string& cap) const;
};
