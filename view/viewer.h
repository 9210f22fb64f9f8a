// The viewer's whole mutable state as one copyable value.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "document/line_decoder.h"
#include "platform/platform.h"
#include "screen/screen.h"
#include "view/view_state.h"

/// What every page is drawn with, set at start-up.
struct PageState {
  uint16_t LineCount = 0;  // the header's LineCount, copied at start-up
  std::string MarginText;  // LeftMargin blanks, at most 80
  uint8_t TitleWidth = 0;  // the length of every (padded) section title
  bool ShowBeyondEnd = false;
};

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
  bool SearchBackward = false;    // the last search asked for went backward (?), for n and N
};

/// The section menu's state between openings.
struct MenuState {
  uint8_t MenuItem = 1;
};

/// The help shown on F1: the program's own text, or a HELP.DOC looked for at the first F1.
struct HelpState {
  std::string HelpFilePath;
  bool HelpFound = false;
  bool HelpLookedUp = false;     // the places have been searched once
  std::string_view CarriedHelp;  // the help text the program carries (never empty)
  bool PublishersHelp = false;   // CarriedHelp is the publisher's own, shown before any file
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
  int32_t ImageSize = 0;          // bytes of the swap image
  bool InExpandedMemory = false;  // PrepareSwap reserved expanded-memory pages
  bool InSwapFile = false;        // PrepareSwap created the swap file
  uint16_t EmsHandle = 0;
  uint16_t PageFrameSegment = 0;
  int SwapFileHandle = -1;
  std::string SwapFileName;  // the full name passed to PrepareSwap
  std::string LostState;  // what failed when the state could not be taken back, for stderr
};

struct Viewer {
  Platform* platform = nullptr;
  Screen screen;
  Document doc;  // the image, bound once; its header is the viewer's own copy
  ViewState view;
  PageState page;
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
