// The web page around the viewer: its terminal (xterm.js), the keys typed into it, the
// document it carries, and downloads. The page's script sets these up (page/page.js).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

/// The directory of the in-memory files that holds the viewer's own (its ExecutableDirectory).
inline constexpr std::string_view kPageViewerDirectory = "/viewer";

/// Writes bytes (UTF-8 and VT sequences) to the page's terminal.
void PageWrite(std::string_view bytes);
/// The page's terminal rows now (the window's height, 25 at least).
int PageRows();
/// From now on what is typed into the terminal is written to fd (a pipe's end).
void PageSendKeysTo(int fd);
/// Hands the browser back until a key comes, the window changes size or timeout_ms have
/// passed (-1: no limit; 0: only what is waiting to run).
void PageWait(int timeout_ms);
/// A change of the window's size since the last call.
bool PageResized();
/// The image of the document the page carries; empty when it carries none.
std::vector<uint8_t> PageDocument();
/// The help text the page carries (its publisher's); empty when it carries none.
std::vector<uint8_t> PageHelpText();
/// Offers bytes to the reader as a download of the file `name`.
void PageOfferDownload(std::string_view name, std::string_view bytes);
/// Milliseconds since the page was opened.
uint64_t PageNowMs();
