// The dictionary as text, for publishers.
#pragma once

#include <string>

/// One line per code, 127 to 254: the code in decimal, a tab, and its expansion.
std::string DictionaryListing();
