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

/// The swap number search in dir, from the number in base_name's seventh character up to 9:
/// a free name is taken, a stale one deleted and taken, any other stepped over. base_name
/// keeps the number reached. False when all numbers from there on are held.
bool ChooseSwapName(Platform& platform, const std::string& dir, std::string& base_name);

/// dir + "/" + base_name.
std::string SwapPath(const std::string& dir, const std::string& base_name);
