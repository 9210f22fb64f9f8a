// Text from files and arguments made safe to write into a message on a terminal.
#pragma once

#include <string>
#include <string_view>

/// `text` with every control character (C0, DEL, C1) and every byte that is not part of valid
/// UTF-8 written as an escape: \r, \n, \t, \0, or \xHH. Other characters stay as they are.
std::string Printable(std::string_view text);
