// What a code page 437 byte puts on the terminal: its Unicode glyph on a UTF-8 terminal;
// otherwise a line-drawing character of the terminal's alternate set or a plain ASCII
// stand-in, so that no eight-bit byte is ever written.
#pragma once

#include <cstdint>

struct OutputGlyph {
  char32_t ch = U' ';
  /// ch is the terminfo name of an alternate-set character ('q' for a horizontal line ...),
  /// to be drawn through the terminal's line graphics.
  bool line_graphics = false;

  bool operator==(const OutputGlyph&) const = default;
};

/// The glyph of byte b; never a control character, and below 128 unless utf8.
OutputGlyph GlyphFor(uint8_t b, bool utf8);
