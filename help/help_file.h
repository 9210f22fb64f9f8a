// The help: the program's own text or a HELP.DOC, shown in a full-screen window on F1 and H.
#pragma once

#include <string_view>

#include "view/viewer.h"

inline constexpr std::string_view kHelpFileName = "HELP.DOC";

/// The installed place of HELP.DOC under the prefix whose bin/ holds the viewer's executable.
inline constexpr std::string_view kSharedHelpDirectory = "share/docviewer";

/// Looks for HELP.DOC in the current directory, then along PATH, then in the directory of the
/// viewer's own executable and last in kSharedHelpDirectory beside that directory: HelpFilePath
/// (made absolute, at most 80 characters) and HelpFound.
HelpState LookUpHelpFile(Platform& platform);

/// Sets HelpFilePath and HelpFound as LookUpHelpFile finds them, and HelpLookedUp.
void FindHelpFile(Viewer& v);

/// The help text the running program carries: its publisher's, or the built-in one.
void SetCarriedHelp(HelpState* help);

/// The first ScreenRows - 4 lines of the help in a framed window, each line's text up to its
/// first ":" in yellow, until any key; then the bars and the page again. The help is the
/// publisher's text when the program has one, else the HELP.DOC found (looked for at the first
/// F1, so that no directory is read before the first screen), else the built-in text.
void ShowHelp(Viewer& v);
