// Find and repeat: the next line that holds a text, ignoring the case of a..z.
#pragma once

#include "view/viewer.h"

/// F (repeat false): asks the text and the scope, then searches the scope from its first
/// line. R, Ctrl-L and Enter (repeat true): goes on from the line after the last hit. A text
/// asked for makes the search a forward one (SearchBackward false).
void FindText(Viewer& v, bool repeat);

/// "/" (backward false) and "?" (backward true): asks the text as F does, then searches the
/// whole manuscript from the line after (before) the page's first line. The whole manuscript
/// becomes the repeat range; the scope F offers by default stays as it was. SearchBackward
/// records the direction.
void FindFromPage(Viewer& v, bool backward);

/// n after ?, N after F and /: the last text again, backward from the line before the last hit
/// (before the page's first line when there has been none) down to the first line of the repeat
/// range.
void FindPrevious(Viewer& v);
