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
/// instead of the section menu); `more_sections` adds that many short sections at the end,
/// titled at `title_width` characters (for menus of two and three columns).
ImageSpec MultiSectionDocument(bool sections = true, int more_sections = 0, int title_width = 12);

/// Enough long lines that the text runs on into a second block.
ImageSpec TwoBlockDocument();

/// MultiSectionDocument uncompressed, with enough long lines after it to fill six blocks and
/// begin a seventh.
ImageSpec SevenBlockDocument();

/// The image laid out; aborts when it does not fit (a broken fixture, not a finding).
std::vector<uint8_t> LayOut(const ImageSpec& doc);

/// Every in-memory platform makes a temporary directory and swapped runs sync their file: puts
/// them in /dev/shm when TMPDIR is not set and /dev/shm exists.
void UseMemoryTempDir();

/// Prints the message and the reproducer hint to stderr, then aborts: libFuzzer saves the input.
[[noreturn]] void FuzzFailure(const std::string& message);

#define FUZZ_CHECK(cond, message)                                               \
  do {                                                                          \
    if (!(cond)) FuzzFailure(std::string(#cond) + ": " + std::string(message)); \
  } while (0)
