// The options every viewer program takes before its COLOUR argument: the usage line, --version,
// and the refusal of an option it does not know.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

/// "usage: PROGRAM SYNOPSIS" and a line end. The synopsis is "[COLOUR]" for a program that
/// carries its document (catview, manview, any that `docbuild --program` made), "IMAGE
/// [COLOUR]" for the plain viewer.
std::string UsageLine(std::string_view program, bool own_document);

/// "PROGRAM VERSION" and a line end: the project's version, as the build names it.
std::string VersionText(std::string_view program);

/// Whether an argument is written as an option: a "-" and a letter, or "--" (a colour scheme
/// such as "-1" is not).
bool LooksLikeOption(std::string_view arg);

/// What the program writes and its exit status when its arguments are an option it answers
/// before showing anything: --version alone (0, on standard output), or an argument that looks
/// like an option and is none (2, on standard error, with the usage line). --help and -h alone
/// are left to UsageRequested.
struct OptionAnswer {
  int exit_code = 0;
  std::string text;
};
std::optional<OptionAnswer> AnswerOptions(std::string_view program, bool own_document,
                                          std::span<const std::string> args);
