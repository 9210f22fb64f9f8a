// Manual pages as plain text: the man macros that our pages use, rendered to filled,
// 79-column lines for a program's --help where no man command exists.
#pragma once

#include <optional>
#include <string>
#include <string_view>

/// The page `source` (man macros) as plain text with LF line ends: a header line from .TH,
/// section headings at the margin, paragraphs filled at 79 columns and indented by 7, tagged
/// paragraphs (.TP, .IP) with their body indented by 7 more, font changes left out. A macro or
/// an escape outside the supported set gives nothing, with *error naming the line.
std::optional<std::string> ManToText(std::string_view source, std::string* error);
