// Find and repeat: the next line that holds a text, ignoring the case of a..z.
#pragma once

#include "view/viewer.h"

/// F (repeat false): asks the text and the scope, then searches the scope from its first
/// line. R, Ctrl-L and Enter (repeat true): goes on from the line after the last hit.
void FindText(Viewer& v, bool repeat);
