// Classifying the display through the video BIOS, and the blink/bright-background switch.
#pragma once

#include <cstdint>

#include "screen/screen.h"

/// The display combination, 0..8: 0 none, 1 monochrome, 2 CGA or other, 3/4 MCGA mono/colour,
/// 5/6 EGA mono/colour, 7/8 VGA mono/colour.
uint8_t AdapterCode(Screen& screen);
bool IsColourDisplay(Screen& screen);
bool HasEgaOrBetter(Screen& screen);
uint8_t CurrentVideoMode(Screen& screen);
/// Sets DisplayKind (and CgaBlinkReapply for a CGA), then turns blinking off.
void DetectDisplayKind(Screen& screen);
/// Attribute bit 7 selects a bright background (kinds 2 and 3; kind 1 unchanged).
void BlinkOff(Screen& screen, uint8_t kind);
/// Attribute bit 7 selects blinking again (kinds 2 and 3; kind 1 unchanged).
void BlinkOn(Screen& screen, uint8_t kind);
/// Load time: ScreenSegment and SnowCheck.
void VideoInit(Screen& screen);
/// Load time, after VideoInit: CursorTop.
void ScreenInit(Screen& screen);
/// Start of the viewer and after a child program: text mode, ScreenRows, the display kind,
/// bright backgrounds and a hidden cursor.
void SetUpDisplay(Screen& screen);
