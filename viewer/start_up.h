// Start-up in its fixed order, the run of the key loop, and the program entry.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "view/viewer.h"

/// A viewer over a bound image on a platform, before start-up. The image bytes must outlive it.
Viewer MakeViewer(Platform* platform, std::span<const uint8_t> image,
                  std::vector<std::string> args);

/// Load-time set-up of the modules, as the program entry does it before RunViewer.
void InitModules(Viewer& v);

/// Start-up in its fixed order, ending with the first screen; false when the program ends at
/// once (a bad colour argument).
bool StartViewer(Viewer& v);

/// StartViewer, KeyLoop, ShutdownScreen; returns the exit code.
int RunViewer(Viewer& v);

/// The program entry of catview and manview (and docview, with its image read from a file):
/// checks the image, takes the terminal, runs the viewer and hands the terminal back. Every
/// message on standard error begins with `program` and, unless it is empty (the program's own
/// document), `image_name`.
int ViewerMain(std::span<const uint8_t> image, const std::string& program,
               const std::string& image_name, std::vector<std::string> args);
