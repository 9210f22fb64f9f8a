// The viewer's whole mutable state as one copyable value, and the program's way in.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "document/line_decoder.h"
#include "platform/platform.h"
#include "screen/screen.h"
#include "viewer/view_state.h"

/// Keyboard and line-input state.
struct InputState {
  bool ExtendedKey = false;   // the last key read was an extended key (code = scan code)
  bool InsertMode = true;     // the line editor inserts; toggled by Ins, kept between edits
  uint8_t PromptExitKey = 0;  // the key that ended the last prompt; 27 = cancelled
  bool Monochrome = false;    // the BIOS reported mode 7 at start-up
};

/// Find and repeat.
struct SearchState {
  std::string SearchText;         // the text last entered, at most 80 characters
  std::string UpperSearchText;    // its upper-cased copy, compared against the lines
  bool GlobalSearch = true;
  uint16_t SearchFirst = 0, SearchLast = 0;
  uint16_t ResumeLine = 0;        // the line after the last hit
  bool RepeatGlobal = true;       // the repeat range is the whole manuscript (for its message)
};

/// The section menu's state between openings.
struct MenuState {
  uint8_t MenuItem = 1;
};

/// The help file found at start-up.
struct HelpState {
  std::string HelpFilePath;
  bool HelpFound = false;
};

/// The output range and the output settings kept between prints and sends.
struct OutputState {
  uint16_t OutFirst = 0, OutLast = 0;
  bool MarkedOutput = false;
  std::string OutFileName;
  char ExistingFileChoice = 'A';
  bool AltLineDraw = false;
  char ContinueAnswer = 'Y';
};

struct Viewer;

/// The three entry points through which running a program reaches the swapper; filled once
/// by the program entry.
struct SwapHooks {
  uint16_t (*RunSwapped)(Viewer& v, const std::string& path, const std::string& command_line) =
      nullptr;
  bool (*PrepareSwap)(Viewer& v, const std::string& swap_file_name) = nullptr;
  void (*ReleaseSwap)(Viewer& v) = nullptr;
};

/// The program menu's launch options and the outcome of the last run.
struct LaunchState {
  bool NoPause = false;
  bool NoSwap = false;
  uint16_t RunResult = 0;
  std::string SwapBaseName = "btswap1.$$$";  // the seventh character is the swap number
  std::string SwapFilePath;
};

/// The swapper: where the viewer's state is kept while a child runs.
struct SwapState {
  bool UseExpandedMemory = true;
  int32_t image_size = 0;
  bool in_expanded_memory = false;
  bool in_swap_file = false;
  uint16_t ems_handle = 0;
  uint16_t page_frame_segment = 0;
  int swap_file_handle = -1;
  std::string swap_file_name;
};

struct Viewer {
  Platform* platform = nullptr;
  Screen screen;
  Document doc;  // the image, bound once; its header is the viewer's own copy
  ViewState view;
  uint16_t LineCount = 0;  // the header's LineCount, copied at start-up
  std::string MarginText;  // LeftMargin blanks, at most 80
  uint8_t TitleWidth = 0;  // the length of every (padded) section title
  bool ShowBeyondEnd = false;
  InputState input;
  SearchState search;
  MenuState menu;
  HelpState help;
  OutputState output;
  LaunchState launch;
  SwapState swap;
  SwapHooks swap_hooks;
  std::vector<std::string> args;  // the command line after the program name
  int exit_code = -1;             // 0 or more: the program ends with it
  std::string exit_message;       // printed after the screen is handed back

  uint8_t rows() const { return screen.display.ScreenRows; }
  DocHeader& header() { return doc.image.header; }
  bool ending() const { return exit_code >= 0; }
};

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
/// checks the image, takes the terminal, runs the viewer and hands the terminal back.
int ViewerMain(std::span<const uint8_t> image, const char* image_name,
               std::vector<std::string> args);
