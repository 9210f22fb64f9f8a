// The section that holds the page, and the section titles as the menu and the bars use them.
#pragma once

#include <cstdint>

#include "document/doc_header.h"
#include "view/view_state.h"

/// First line of the section that holds FirstLine; sets CurrentSection (0 without sections).
/// Lines before the first section start count as section 1.
uint16_t SectionFirstLine(const DocHeader& h, ViewState& v);

/// Last line of the section that holds FirstLine.
uint16_t SectionLastLine(const DocHeader& h, const ViewState& v, uint16_t line_count);

/// Trims trailing blanks off every section title and pads them all to the longest length,
/// which it returns (TitleWidth).
uint8_t PadSectionTitles(DocHeader& h);
