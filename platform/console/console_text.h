// UTF-8 and UTF-16 for the Windows API: the viewer's strings are UTF-8 (file names as typed,
// environment values), the wide API takes UTF-16. Free of <windows.h>.
#pragma once

#include <string>
#include <string_view>

/// UTF-16 of UTF-8 text; a malformed sequence gives U+FFFD.
std::wstring WideFromUtf8(std::string_view text);
/// UTF-8 of UTF-16 text; a lone surrogate gives U+FFFD.
std::string Utf8FromWide(std::wstring_view text);
