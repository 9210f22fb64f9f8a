/*
 * Turns a Windows error number into text for a message. WindowsErrorText starts with the number
 * and adds words when a search of the small table finds the code; for other codes the number
 * stands alone, so the reader can still look the error up.
 */
#include "document/windows_errors.h"

namespace {

struct ErrorWords {
  uint32_t code;
  const char* words;
};

// The errors that opening, reading, writing and renaming files give.
constexpr ErrorWords kErrorWords[] = {
    {2, "the file does not exist"},
    {3, "the directory does not exist"},
    {5, "access is denied"},
    {8, "not enough memory"},
    {15, "the drive does not exist"},
    {19, "the disk is write-protected"},
    {21, "the drive is not ready"},
    {32, "the file is in use by another program"},
    {39, "the disk is full"},
    {112, "the disk is full"},
    {123, "the name is not a valid file name"},
    {206,
     "the name is too long: a path over 260 characters needs long paths turned on in "
     "Windows (the LongPathsEnabled setting, Windows 10 and later)"},
};

}  // namespace

std::string WindowsErrorText(uint32_t code) {
  std::string text = "Windows error " + std::to_string(code);
  for (const ErrorWords& e : kErrorWords) {
    if (e.code == code) return text + ": " + e.words;
  }
  return text;
}
