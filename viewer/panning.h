// Moving the page sideways by eight columns.
#pragma once

#include "view/viewer.h"

/// Eight columns back (to 0 from 7 or less); always redraws.
void PanLeft(Viewer& v);
/// Eight columns on while ColOffset is 185 or less, so at most 193.
void PanRight(Viewer& v);
