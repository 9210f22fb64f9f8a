// How attribute bytes look on a terminal: the display class a terminal offers, and the colour
// pair and video attributes that draw an attribute on it.
#pragma once

#include <cstdint>

#include "platform/platform.h"

/// The display class of a terminal with `colors` colours; NO_COLOR makes any terminal
/// monochrome.
DisplayClass DisplayClassFor(int colors, bool no_color);

/// The terminal colour that shows PC colour 0..15 (the ANSI order of the base colours).
int TerminalColour(int pc_colour);

/// Colour pairs in use: all 16 x 16 colour combinations, the 8 x 8 of the base colours, or
/// none (the terminal's own colours with video attributes only).
enum class PairPlan { kFull, kBase, kNone };

/// The plan for a display class on a terminal with `pairs` colour pairs.
PairPlan PairPlanFor(DisplayClass display, int pairs);

/// The look of one attribute byte. Pair 0 is the terminal's own colours; any other pair stands
/// for the terminal colours fg on bg.
struct CursesStyle {
  int pair = 0;
  int fg = -1;
  int bg = -1;
  bool bold = false;
  bool underline = false;
  bool reverse = false;
  bool blink = false;
  bool blank = false;  // nothing shows: the cell is drawn as a plain space

  bool operator==(const CursesStyle&) const = default;
};

/// How attribute `attr` is drawn. `blink` is the adapter's toggle: attribute bit 7 blinks
/// (true) or brightens the background (false).
CursesStyle CursesStyleFor(uint8_t attr, bool blink, DisplayClass display, int pairs);

/// The highest pair number a plan uses.
int LastPairOf(PairPlan plan);
