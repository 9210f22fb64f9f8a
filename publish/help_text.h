// The help text a publisher puts into a program (docbuild --program --help-text FILE).
#pragma once

#include <string>
#include <string_view>

/// The bytes the help slot stores for the contents of FILE: UTF-8 text in code page 437, as a
/// manuscript is stored; any other file (a HELP.DOC in code page 437) byte for byte, as the
/// viewer reads a HELP.DOC. False with *error for an empty file or a UTF-8 character that code
/// page 437 has no glyph for.
bool HelpTextBytes(std::string_view file, std::string* bytes, std::string* error);
