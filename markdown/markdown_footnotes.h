// Footnotes, which md4c does not read: "[^label]" refers to the note that a paragraph
// "[^label]: text" defines.
#pragma once

#include "markdown/markdown_tree.h"

/// Moves the definitions of the notes that the text refers to into doc->notes, and makes
/// each reference a kNoteMark character. Definitions nothing refers to stay as they are.
void ReadFootnotes(MdDocument* doc);
