// The help file: looked for once at start-up, shown in a full-screen window on F1 and H.
#pragma once

#include <string_view>

#include "view/viewer.h"

inline constexpr std::string_view kHelpFileName = "HELP.DOC";

/// Looks for HELP.DOC in the current directory, then along PATH, then in the directory of
/// the viewer's own executable: HelpFilePath (made absolute, at most 80 characters) and
/// HelpFound.
HelpState LookUpHelpFile(Platform& platform);

/// Sets HelpFilePath and HelpFound as LookUpHelpFile finds them.
void FindHelpFile(Viewer& v);

/// The first ScreenRows - 4 lines of the help file in a framed window, each line's text up to
/// its first ":" in yellow, until any key; then the bars and the page again. Without a file
/// to show, "Cannot find HELP.DOC" on the bottom line instead.
void ShowHelp(Viewer& v);
