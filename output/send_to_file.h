// Writing a range of manuscript lines to a plain text file: created, overwritten or appended.
#pragma once

#include <cstdint>

#include "view/viewer.h"

/// The T key: asks the range and the file name (and, for a file that exists, append or
/// overwrite), then writes two empty lines and the range with CR LF line ends, emphasis codes
/// turned into "<" and ">". Esc while writing removes what this send wrote. Ends with the bars
/// redrawn.
void SendToFile(Viewer& v);

/// The character written to the file for c of a line, or -1 when c is left out.
int FileCharFor(uint8_t c, uint8_t page_break_char);
