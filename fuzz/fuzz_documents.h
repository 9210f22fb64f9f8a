// Document images the fuzz targets start from, laid out with WriteImage, and the checks they
// share.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "document/image_writer.h"

/// A document with several sections, three headings, ten info lines, program lines, long
/// lines, highlights, tabs, form feeds, dictionary codes, literal lines, run-length lines of
/// both kinds and a backdrop. `sections` false keeps a single untitled part (the quit prompt
/// instead of the section menu).
ImageSpec MultiSectionSpec(bool sections = true);

/// Enough long lines that the text runs on into a second block.
ImageSpec TwoBlockSpec();

/// The image of a spec; aborts when the spec does not fit (a broken fixture, not a finding).
std::vector<uint8_t> LayOut(const ImageSpec& spec);

/// Prints the message and the reproducer hint to stderr, then aborts: libFuzzer saves the input.
[[noreturn]] void FuzzFailure(const std::string& message);

#define FUZZ_CHECK(cond, message)                                                   \
  do {                                                                              \
    if (!(cond)) FuzzFailure(std::string(#cond) + ": " + std::string(message));     \
  } while (0)
