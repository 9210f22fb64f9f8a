// The usage text that --help and -h print: the argument, the keys in brief, the environment
// and where the manual is; on Windows the manual page itself.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

/// The usage text of the viewer program `program` ("catview", "manview", "docview", or the
/// name of a program that `docbuild --program` made) when its arguments (after the program
/// name) are "--help" or "-h" alone; nothing otherwise, so that every other argument keeps
/// its meaning. Where there is no man command (Windows) the text is the program's manual page,
/// catview's for a program that `docbuild --program` made.
std::optional<std::string> UsageRequested(std::string_view program,
                                          std::span<const std::string> args);

/// Prints the usage text on standard output; the exit status: 0, or 2 when it could not be
/// written.
int PrintUsage(const std::string& text);
