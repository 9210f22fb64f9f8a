// The capabilities of the terminal in the web page (xterm.js), built in: a page has no
// terminfo. Every parameterised string is of the plain form that PlainCap formats, so that
// ExpandCap needs no terminfo library either.
#pragma once

#include <vector>

#include "platform/terminal/terminal_caps.h"
#include "platform/terminal/terminal_keys.h"

/// What the presenter needs of xterm.js.
TerminalCaps XtermJsCaps();

/// The key sequences xterm.js sends, with the other forms of the cursor and editing keys.
std::vector<KeyBinding> XtermJsKeySequences();
