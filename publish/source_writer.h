// Writing the source of an existing image, such that building it gives the same bytes.
#pragma once

#include <cstdint>
#include <span>
#include <string>

/// The source of an image that passes CheckImage without faults. Header fields become
/// settings, lines become text, runs or raw bytes, and whatever those cannot express (odd
/// header bytes, a layout other than the one docbuild makes) becomes @patch and @fill lines.
/// The result is verified by building it; false with *error when the image has faults.
bool DecodeImage(std::span<const uint8_t> image, std::string* source, std::string* error);
