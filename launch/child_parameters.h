// A program line's parameters as the child program gets them.
#pragma once

#include <string>
#include <string_view>

#include "platform/text_conventions.h"

/// The stored parameters (code page 437 bytes) in the encoding of the host's text: through the
/// code page 437 table to UTF-8 where text is UTF-8 (a UTF-8 locale; always on Windows, whose
/// process layer hands them on as UTF-16), as the screen shows them; the bytes as stored
/// otherwise. A space stays a space, so the parameters split alike before and after.
std::string ChildParameters(std::string_view stored, const TextConventions& host);
