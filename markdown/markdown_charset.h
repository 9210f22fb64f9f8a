// The characters of a Markdown text as a document can store them: code page 437 where it has
// them, a plain transliteration where one exists, else '?'.
#pragma once

#include <string>
#include <string_view>

/// Appends to *out the characters that stand for c in a document: c itself when code page 437
/// has it and its byte is an ordinary character in text, else its transliteration (quotes,
/// dashes, spaces, letters without their accents). Characters of no use on screen (zero-width
/// spaces, soft hyphens, byte order marks) append nothing. Returns false when c has no
/// stand-in and '?' was appended.
bool AppendDocumentChar(char32_t c, std::u32string* out);

/// The text of an HTML entity as Markdown writes it ("&amp;", "&#233;", "&#x2014;"); an
/// unknown name gives the entity as written.
std::u32string DecodeEntity(std::string_view entity);
