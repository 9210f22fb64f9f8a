// The I key's pop-up: the document's info lines over the page until any key is pressed.
#pragma once

#include "view/viewer.h"

/// Shows the info lines centred in a framed window (columns 8..72, rows 6..20), waits for one
/// key and puts back the cells and the cursor it covered; the page is not redrawn.
void ShowInfoWindow(Viewer& v);
