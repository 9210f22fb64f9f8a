// The @patch and @fill lines that turn one image into another of the same size.
#pragma once

#include <cstdint>
#include <span>
#include <string>

/// Source lines that overwrite `built` where it differs from `wanted`: runs of one repeated
/// byte as @fill, other bytes as @patch lines of at most 32 bytes. Empty when they are equal.
std::string PatchLines(std::span<const uint8_t> built, std::span<const uint8_t> wanted);
