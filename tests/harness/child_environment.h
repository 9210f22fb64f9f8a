// The environment a program under test starts with: the caller's, scrubbed of everything
// that would make a terminal program behave differently from run to run.
#pragma once

#include <string>
#include <vector>

/// `base` ("NAME=value" strings) without LINES, COLUMNS, ESCDELAY, NO_COLOR, COLORTERM and
/// LC_*, with TERM=term and LANG=C.UTF-8, then each entry of `overrides` applied in order:
/// "NAME=value" sets a variable, a bare "NAME" removes it.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& base,
                                          const std::string& term,
                                          const std::vector<std::string>& overrides);

/// The calling process's environment as "NAME=value" strings.
std::vector<std::string> ProcessEnvironment();
