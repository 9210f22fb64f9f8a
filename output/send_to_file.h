// Writing a range of manuscript lines to a plain text file: created, overwritten or appended.
#pragma once

#include "output/sent_text.h"
#include "view/viewer.h"

/// The T key: asks the range and the file name ("~/" is the home directory; and, for a file
/// that exists, append or overwrite), then writes two empty lines and the range as SentLine
/// gives them, in the platform's conventions for text a person reads. Esc while writing
/// removes what this send wrote. Ends with the bars redrawn.
void SendToFile(Viewer& v);
