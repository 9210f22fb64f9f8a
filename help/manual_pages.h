// The manual pages of the programs as plain text, rendered from manuscripts/man at build time.
#pragma once

#include <string_view>

/// The text of the manual page of `program` ("catview", "manview", "docview", "docbuild"),
/// LF line ends; empty for any other name.
std::string_view ManualPage(std::string_view program);
