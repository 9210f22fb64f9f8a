// Text for a person on Windows: UTF-8 (the code page 437 glyphs as Unicode) with CR LF line
// ends, whatever the console's code page.
#include "platform/text_conventions.h"

TextConventions HostTextConventions() { return TextConventions{"\r\n", true}; }
