#include "platform/terminal/terminal_look.h"

#include <string.h>

#include <algorithm>
#include <cstdint>

#include "platform/terminal/terminal_glyphs.h"

namespace {

constexpr int kCols = kScreenColumns;

// A stand-in for a line-drawing character the terminal cannot draw.
char PlainLineGraphic(char name) {
  switch (name) {
    case 'q':
      return '-';
    case 'x':
      return '|';
    case 'a':
      return ':';
    case '0':
      return '#';
    default:
      return '+';  // corners, tees and the cross
  }
}

}  // namespace

void BuildGlyphs(const TerminalCaps& caps, bool utf8, TerminalLook* look) {
  for (int b = 0; b < 256; ++b) {
    Glyph& g = look->glyphs[b];
    OutputGlyph glyph = GlyphFor(static_cast<uint8_t>(b), utf8);
    g.acs = false;
    if (glyph.line_graphics) {
      char name = static_cast<char>(glyph.ch);
      char drawn = caps.acs[static_cast<unsigned char>(name) & 0x7F];
      if (drawn != 0 && !caps.smacs.empty()) {
        g.bytes[0] = drawn;
        g.acs = true;
      } else {
        g.bytes[0] = PlainLineGraphic(name);
      }
      g.size = 1;
    } else {
      g.size = static_cast<uint8_t>(EncodeUtf8(glyph.ch, g.bytes));
    }
  }
}

void BuildPens(const PresentTraits& traits, bool blink, TerminalLook* look) {
  for (int a = 0; a < 256; ++a) {
    CursesStyle s = CursesStyleFor(static_cast<uint8_t>(a), blink, traits.display, traits.pairs);
    Pen p;
    if (!s.blank) {
      if (s.pair != 0) {
        p.fg = s.fg;
        p.bg = s.bg;
      }
      p.bold = s.bold;
      p.underline = s.underline;
      p.reverse = s.reverse;
      p.blink = s.blink;
    }
    look->pens[a] = p;
    look->blank[a] = s.blank;
  }
  // Attribute bytes of one pen share a class (the first byte with that pen), so that rows
  // compare pens by a byte. A pen packs into a number, and a small open-addressed table of
  // the numbers seen finds each byte's class in one or two probes.
  constexpr int kSlots = 512;  // twice the bytes: probes stay short
  std::array<uint32_t, kSlots> keys;
  std::array<uint8_t, kSlots> classes;
  keys.fill(UINT32_MAX);
  for (int a = 0; a < 256; ++a) {
    const Pen& p = look->pens[a];
    const uint32_t key = static_cast<uint32_t>(p.fg + 1) | static_cast<uint32_t>(p.bg + 1) << 9 |
                         uint32_t{p.bold} << 18 | uint32_t{p.underline} << 19 |
                         uint32_t{p.reverse} << 20 | uint32_t{p.blink} << 21;
    uint32_t slot = (key * 2654435761u) >> 23;  // the top 9 bits of a multiplicative hash
    while (keys[slot] != UINT32_MAX && keys[slot] != key) slot = (slot + 1) % kSlots;
    if (keys[slot] == UINT32_MAX) {
      keys[slot] = key;
      classes[slot] = static_cast<uint8_t>(a);
    }
    look->pen_class[a] = classes[slot];
  }
}

int BlankTailOf(const Cell* line, const TerminalLook& look) {
  const Cell last = line[kCols - 1];
  const uint8_t last_class = look.pen_class[last.attr];
  if (!look.IsBlank(last) || !look.Erases(look.pens[last_class])) return kCols;
  int tail = kCols;
  while (tail > 0 && look.IsBlank(line[tail - 1]) &&
         look.pen_class[line[tail - 1].attr] == last_class) {
    --tail;
  }
  return tail;
}

bool ShownState::RowKnown(int r) const {
  return memchr(known.data() + static_cast<size_t>(r) * kCols, 0, kCols) == nullptr;
}

bool ShowsRow(const ShownState& state, int r, const Cell* line) {
  return state.RowKnown(r) && memcmp(state.ShownRow(r), line, kCols * sizeof(Cell)) == 0;
}

bool ShownState::RowSame(int r, const Cell* line) {
  int8_t& same = same_rows[static_cast<size_t>(r)];
  if (same < 0) same = ShowsRow(*this, r, line);
  return same != 0;
}

void ShownState::Forget() {
  std::fill(known.begin(), known.end(), uint8_t{0});
  ForgetSameRows();
  cur_row = cur_col = -1;
  pen_known = false;
  acs_known = false;
}
