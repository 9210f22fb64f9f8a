// The document image that a viewer program carries in its own slot.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "document/image_slot.h"

/// Reads this program's slot: kEmpty in the plain viewer, kFilled with *image in a program made
/// by `docbuild --program`, kDamaged with *error when the program file was altered.
SlotState EmbeddedImage(std::span<const uint8_t>* image, std::string* error);
