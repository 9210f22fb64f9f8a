// Making a program that shows one document: a copy of the viewer with the image in its slot.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "publish/image_builder.h"

/// The viewer installed beside the running docbuild: `docview` in the directory of
/// /proc/self/exe. Empty when that directory cannot be found.
std::string DefaultViewerPath();

/// A copy of the viewer program file with `image` in its slot and, unless `help` is empty,
/// `help` in its help slot (an empty one keeps the viewer's: the built-in help, or the help
/// text a program given as the viewer already carries). The viewer may be the plain viewer or
/// a program that already carries a document (its image is replaced). False with *error when
/// the viewer has no single slot, a text is too large, or it would be mistaken for a slot.
bool MakeProgram(std::span<const uint8_t> viewer, std::span<const uint8_t> image,
                 std::span<const uint8_t> help, std::vector<uint8_t>* program, std::string* error);

/// The report's figures for an existing image (one that passes CheckImage): lines, stored bytes
/// of each block and decoded characters, counted as a build counts them.
BuildStats ImageStats(std::span<const uint8_t> image);
