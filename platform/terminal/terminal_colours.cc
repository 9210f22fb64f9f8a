#include "platform/terminal/terminal_colours.h"

namespace {

// Terminal colour of PC colours 0..7: the PC orders blue, green, red; ANSI red, green, blue.
constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr int kFullPairs = 16 * 16;
constexpr int kBasePairs = 8 * 8;

int PairOf(int fg, int bg, int colours) { return 1 + fg * colours + bg; }

// The monochrome adapter: intensity, underline and reverse video instead of colours.
CursesStyle MonochromeStyle(int fg, int bg, bool blinking) {
  CursesStyle s;
  if (fg == bg) {
    s.blank = true;
    return s;
  }
  s.bold = (fg & 8) != 0;
  s.underline = (fg & 7) == 1 && bg == 0;
  s.reverse = (bg & 7) == 7;
  s.blink = blinking;
  return s;
}

}  // namespace

DisplayClass DisplayClassFor(int colors, bool no_color) {
  if (no_color || colors < 8) return DisplayClass::kMonochrome;
  if (colors < 16) return DisplayClass::kCga;
  return DisplayClass::kVgaColour;
}

int TerminalColour(int pc_colour) { return kAnsiOfPc[pc_colour & 7] + (pc_colour & 8); }

PairPlan PairPlanFor(DisplayClass display, int pairs) {
  if (display == DisplayClass::kMonochrome || pairs < kBasePairs) return PairPlan::kNone;
  if (display == DisplayClass::kVgaColour && pairs >= kFullPairs) return PairPlan::kFull;
  return PairPlan::kBase;
}

int LastPairOf(PairPlan plan) {
  switch (plan) {
    case PairPlan::kFull:
      return kFullPairs;
    case PairPlan::kBase:
      return kBasePairs;
    case PairPlan::kNone:
      break;
  }
  return 0;
}

CursesStyle CursesStyleFor(uint8_t attr, bool blink, DisplayClass display, int pairs) {
  int fg = attr & 0x0F;
  bool blinking = blink && (attr & 0x80) != 0;
  int bg = blink ? (attr >> 4) & 7 : attr >> 4;
  switch (PairPlanFor(display, pairs)) {
    case PairPlan::kNone:
      return MonochromeStyle(fg, bg, blinking);
    case PairPlan::kFull: {
      CursesStyle s{.fg = TerminalColour(fg), .bg = TerminalColour(bg), .blink = blinking};
      s.pair = PairOf(s.fg, s.bg, 16);
      return s;
    }
    case PairPlan::kBase:
      break;
  }
  // Eight colours: a bright foreground is bold on its base colour, a bright background its
  // base colour.
  CursesStyle s{.fg = TerminalColour(fg & 7),
                .bg = TerminalColour(bg & 7),
                .bold = (fg & 8) != 0,
                .blink = blinking};
  s.pair = PairOf(s.fg, s.bg, 8);
  return s;
}
