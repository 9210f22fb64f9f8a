// The usage text that --help and -h print: the argument, the keys in brief, the environment
// and where the manual is.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

/// The usage text of the viewer program `program` ("catview", "manview", "docview", or the
/// name of a program that `docbuild --program` made) when its arguments (after the program
/// name) are "--help" or "-h" alone; nothing otherwise, so that every other argument keeps
/// its meaning.
std::optional<std::string> UsageRequested(std::string_view program,
                                          std::span<const std::string> args);

/// Prints the usage text on standard output; the exit status: 0, or 2 when it could not be
/// written.
int PrintUsage(const std::string& text);
