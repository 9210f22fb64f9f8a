// The marked block: B starts and ends it; while it follows the page it stretches from where
// marking started to the last line on the page.
#pragma once

#include "view/viewer.h"

/// The B key: marking on (anchored at the last line on the page) or off; redraws the page.
void ToggleBlock(Viewer& v);

/// Brings a following block up to date with the page; called whenever the view moves.
void UpdateBlock(Viewer& v);
