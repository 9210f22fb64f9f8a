// GitHub's alerts: a quote that starts with "[!NOTE]", "[!TIP]", "[!IMPORTANT]", "[!WARNING]"
// or "[!CAUTION]".
#pragma once

#include "markdown/markdown_tree.h"

/// Makes the marker of each alert in the tree a line of its own, "Note:" (and so on) in
/// highlight C.
void MarkAlerts(MdBlock* root);
