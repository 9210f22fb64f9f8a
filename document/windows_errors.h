// Windows error numbers in words, for the messages of the programs' Windows builds. Free of
// <windows.h>, so that the words are tested on every platform.
#pragma once

#include <cstdint>
#include <string>

/// "Windows error N: " and what the error means to the reader, or the number alone for an
/// error the programs do not meet in their file handling.
std::string WindowsErrorText(uint32_t code);
