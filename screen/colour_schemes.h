// The numbered colour schemes and the attribute roles that follow the display class.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "document/doc_header.h"
#include "document/header_ranges.h"
#include "screen/screen.h"

constexpr uint8_t kLastScheme = kColourSchemes.high;

/// The five scheme roles from the scheme table; a number above 18 gives scheme 18. Scheme 1
/// takes the header's colours.
void SetScheme(Screen& screen, const DocHeader& header, uint8_t n);
/// The start-up scheme: the header's (scheme 0 on a display without colour), or the one the
/// single command-line argument names. A bad argument writes the message through the console
/// at the cursor, stores it in *message (when given) for the caller to print after handing
/// the screen back, and gives true: the program must end, with exit code 0.
bool ApplyColourArgument(Screen& screen, const DocHeader& header,
                         const std::vector<std::string>& args, std::string* message);
/// FoundAttr, MessageAttr and BlockAttr at start-up, after ApplyColourArgument.
void SetFixedRoles(Screen& screen, const DocHeader& header);
/// MessageAttr from the header's scheme number.
void SetMessageAttr(Screen& screen, const DocHeader& header);
/// Alt-C: on a colour display, the next scheme (18 wraps to 0) in the header's scheme number,
/// then redraw() draws the bars and the page in it.
void CycleScheme(Screen& screen, DocHeader& header, const std::function<void()>& redraw);
/// Bits 4 to 7 of attr.
constexpr uint8_t BackgroundOf(uint8_t attr) { return attr >> 4; }

struct ColourPair {
  uint8_t fg, bg;
};
/// The info window's and help screen's colours.
ColourPair InfoColours(Screen& screen);
