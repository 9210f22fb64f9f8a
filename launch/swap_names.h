// Where the swap file goes and which of the nine swap names a run takes.
#pragma once

#include <string>

#include "platform/platform.h"

/// $XDG_RUNTIME_DIR when set and writable, else $TMPDIR when set, else /tmp. It always
/// counts as a fixed disk.
std::string SwapDirectory(Platform& platform);

/// A swap file left by an earlier run: its day of month lies more than one below today's, or
/// its month more than one below today's. The year is not compared.
bool IsStaleSwapFile(Date modified, Date today);

/// The record that names the process that made a swap file, written after the image: a
/// viewer ended without a chance to clean up (killed, or its console closed) leaves it behind.
std::string SwapOwnerRecord(int process_id);
inline constexpr size_t kSwapOwnerRecordSize = 27;

/// Writes the record of this process at `at` (the end of the image) of the open swap file.
bool WriteSwapOwner(Platform& platform, int handle, int64_t at);

/// The process that the swap file at path names at its end, or 0 when it names none (a file
/// being made, one of another program, one of an older viewer).
int SwapFileOwner(Platform& platform, const std::string& path, int64_t size);

/// The swap number search in dir, from the number in base_name's seventh character up to 9:
/// a free name is taken; a stale one, or one whose owner record names a process that is gone,
/// deleted and taken; any other stepped over, another live viewer's among them. base_name
/// keeps the number reached. False when all numbers from there on are held.
bool ChooseSwapName(Platform& platform, const std::string& dir, std::string& base_name);

/// dir + "/" + base_name.
std::string SwapPath(const std::string& dir, const std::string& base_name);
