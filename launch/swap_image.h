// The viewer's mutable state as bytes and back: what a swapped run keeps while the child runs.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "view/viewer.h"

/// Every field of every record of v, the header copy included, after the viewer's process id,
/// framed by a mark, the total size and a checksum. Left out: the platform pointers, the text blocks (constant, in place)
/// and the swap hooks (code addresses).
std::vector<uint8_t> SaveSwapImage(const Viewer& v);

/// Takes the state in bytes into v when the bytes are a whole, unaltered image that this
/// process saved and every field holds what the viewer could have written (SwapStateFault);
/// the left-out fields keep v's values. False, v unchanged, otherwise.
bool LoadSwapImage(std::span<const uint8_t> bytes, Viewer& v);
