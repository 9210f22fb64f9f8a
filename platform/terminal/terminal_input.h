// Turns what the key reader gives (characters and the PC keys of key sequences) into BIOS
// keys: Esc and Alt by the Esc delay, meta bytes, and control sequences of no key, which are
// swallowed whole.
#pragma once

#include <optional>

#include "platform/platform.h"

struct InputEvent {
  enum Kind { kNone, kChar, kKey };
  Kind kind = kNone;
  int value = 0;  // kChar: a byte, or a Unicode code point on UTF-8
  // kKey: the PC key of a key sequence; none for a key the PC keyboard lacks
  std::optional<BiosKey> key = std::nullopt;

  bool operator==(const InputEvent&) const = default;
};

/// Where further input comes from while one key is decoded.
class InputSource {
 public:
  virtual ~InputSource() = default;
  /// The next input within timeout_ms (0: only what has come already); kNone when none.
  virtual InputEvent Next(int timeout_ms) = 0;
  /// The next Next() returns the event again.
  virtual void PutBack(const InputEvent& event) = 0;
};

struct InputOptions {
  bool utf8 = true;      // characters are code points; else bytes with the meta bit
  int sequence_ms = 50;  // the longest gap inside one control sequence
};

/// The key that `first` (with what follows it) stands for, or nothing when it is no key.
/// An Esc that reaches here has waited out the Esc delay already (the key reader does
/// that), so only what came with it counts for Alt.
std::optional<BiosKey> DecodeInput(const InputEvent& first, InputSource& more,
                                   const InputOptions& options);
