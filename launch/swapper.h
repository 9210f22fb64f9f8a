// The swapper: the viewer's state written out to expanded memory or a swap file while a
// child program runs, and read back, verified, before the viewer goes on.
#pragma once

#include <cstdint>
#include <string>

#include "view/viewer.h"

constexpr int kEmsPageBytes = 16384;
constexpr int kSwapFilePiece = 32768;  // bytes per swap file read or write

/// The program's exit codes when the image cannot be taken back after the child.
constexpr int kExitSwapFileLost = 254;
constexpr int kExitEmsLost = 253;

/// Expanded memory pages that hold an image of `size` bytes.
constexpr int EmsPagesFor(int32_t size) { return (size + kEmsPageBytes - 1) / kEmsPageBytes; }

/// Reserves room for the image: expanded memory first when used and present, else the swap
/// file when the free space of its directory exceeds the image. False when already prepared
/// or nothing could be had.
bool PrepareSwap(Viewer& v, const std::string& swap_file_name);

/// Writes the image out, runs the child, reads the image back and continues from it. The
/// child's start result (0 started, else its failure code); 1 when the image could not be
/// written (the child not run). A failed read-back sets v.exit_code to 254 (swap file) or
/// 253 (expanded memory) and v.swap.LostState to what failed.
uint16_t RunSwapped(Viewer& v, const std::string& path, const std::string& command_line);

/// Gives back what PrepareSwap reserved, expanded memory first; one of the two per call.
void ReleaseSwap(Viewer& v);

/// The program entry's set-up: the three hooks, and expanded memory to be tried.
void InstallSwapper(Viewer& v);

/// The exit hook: releases whatever is still reserved.
void ReleaseSwapAtExit(Viewer& v);
