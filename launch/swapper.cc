#include "launch/swapper.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "launch/child_parameters.h"
#include "launch/parameters.h"
#include "launch/swap_image.h"
#include "launch/swap_names.h"
#include "platform/path_rules.h"

namespace {

std::string DirectoryOf(const std::string& path) {
  const size_t slash = LastSeparator(path);
  if (slash == std::string::npos) return ".";
  return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

bool PrepareExpandedMemory(Viewer& v, Platform& p) {
  SwapState& s = v.swap;
  uint16_t handle = 0;
  if (!p.ems().EmsAllocate(EmsPagesFor(s.ImageSize), &handle)) return false;
  const uint16_t segment = p.ems().EmsPageFrameSegment();
  if (segment == 0) {
    // Pages without a page frame are of no use: give them back and try the file.
    p.ems().EmsFree(handle);
    return false;
  }
  s.InExpandedMemory = true;
  s.EmsHandle = handle;
  s.PageFrameSegment = segment;
  return true;
}

bool PrepareSwapFile(Viewer& v, Platform& p) {
  SwapState& s = v.swap;
  if (p.files().FreeSpace(DirectoryOf(s.SwapFileName)) <= s.ImageSize) return false;
  // Safety: a new file only (O_EXCL), never through a link, mode 0600.
  const int handle = p.files().FileOpen(s.SwapFileName, FileMode::kCreateExclusive);
  if (handle < 0) return false;
  s.InSwapFile = true;
  s.SwapFileHandle = handle;
  // After the image's room: which process made the file, for a later viewer to clean up
  // after this one should it be ended without the chance to. Without it the file still
  // goes stale in two days.
  WriteSwapOwner(p, handle, s.ImageSize);
  // A signal that ends the program before ReleaseSwap must not leave the file behind.
  p.process().DeleteOnAbnormalEnd(s.SwapFileName);
  return true;
}

// Moves the image to (to_ems) or from expanded memory, a 16 KB page at a time through
// physical page 0, the page map saved and restored around it.
bool CopyThroughEms(Platform& p, uint16_t handle, uint8_t* image, size_t size, bool to_ems) {
  p.ems().EmsSaveMap(handle);
  bool ok = true;
  for (size_t at = 0, page = 0; at < size && ok; at += kEmsPageBytes, ++page) {
    ok = p.ems().EmsMapPage(handle, static_cast<int>(page));
    if (ok) {
      const size_t n = std::min<size_t>(kEmsPageBytes, size - at);
      if (to_ems)
        std::memcpy(p.ems().EmsFrame(), image + at, n);
      else
        std::memcpy(image + at, p.ems().EmsFrame(), n);
    }
  }
  p.ems().EmsRestoreMap(handle);
  return ok;
}

bool WriteToFile(Platform& p, int handle, const std::vector<uint8_t>& image) {
  if (!p.files().FileSeek(handle, 0)) return false;
  for (size_t at = 0; at < image.size(); at += kSwapFilePiece) {
    const int n = static_cast<int>(std::min<size_t>(kSwapFilePiece, image.size() - at));
    if (p.files().FileWrite(handle, image.data() + at, n) != n) return false;
  }
  return p.files().FileSync(handle);
}

// Reads the image back; "" when it was read whole, else what went wrong.
std::string ReadFromFile(Platform& p, int handle, std::vector<uint8_t>& image) {
  if (!p.files().FileSeek(handle, 0)) return "could not be read back";
  for (size_t at = 0; at < image.size(); at += kSwapFilePiece) {
    const int n = static_cast<int>(std::min<size_t>(kSwapFilePiece, image.size() - at));
    const int got = p.files().FileRead(handle, image.data() + at, n);
    if (got < 0) return "could not be read back";
    if (got != n) return "was cut short while the program ran";
  }
  return "";
}

}  // namespace

bool PrepareSwap(Viewer& v, const std::string& swap_file_name) {
  SwapState& s = v.swap;
  if (s.InExpandedMemory || s.InSwapFile) return false;
  Platform& p = *v.platform;
  // The name is part of the image, so it is stored before the image is measured.
  s.SwapFileName = swap_file_name;
  s.ImageSize = static_cast<int32_t>(SaveSwapImage(v).size());
  if (s.ImageSize <= 0) return false;
  if (s.UseExpandedMemory && p.ems().EmsPresent() && PrepareExpandedMemory(v, p)) return true;
  if (swap_file_name.empty()) return false;
  return PrepareSwapFile(v, p);
}

uint16_t RunSwapped(Viewer& v, const std::string& path, const std::string& command_line) {
  Platform& p = *v.platform;
  const SwapState s = v.swap;
  if (!s.InExpandedMemory && !s.InSwapFile) return 1;
  std::vector<uint8_t> image = SaveSwapImage(v);
  // The room was reserved for the image as measured then; a different one may not fit it.
  if (image.size() != static_cast<size_t>(s.ImageSize)) return 1;
  const bool saved = s.InExpandedMemory
                         ? CopyThroughEms(p, s.EmsHandle, image.data(), image.size(), true)
                         : WriteToFile(p, s.SwapFileHandle, image);
  if (!saved) return 1;

  const uint16_t result = static_cast<uint16_t>(p.process().RunChild(
      path, SplitParameters(ChildParameters(command_line, p.process().TextForPeople()))));

  std::fill(image.begin(), image.end(), 0);
  std::string failure;
  if (s.InExpandedMemory) {
    if (!CopyThroughEms(p, s.EmsHandle, image.data(), image.size(), false)) {
      failure = "expanded memory could not be mapped after the program ended";
    } else if (!LoadSwapImage(image, v)) {
      failure = "expanded memory was altered while the program ran";
    }
  } else {
    std::string fault = ReadFromFile(p, s.SwapFileHandle, image);
    if (fault.empty() && !LoadSwapImage(image, v)) fault = "was altered while the program ran";
    if (!fault.empty()) failure = "the swap file " + s.SwapFileName + " " + fault;
  }
  if (!failure.empty()) {
    v.exit_code = s.InExpandedMemory ? kExitEmsLost : kExitSwapFileLost;
    v.swap.LostState = failure;
  }
  return result;
}

void ReleaseSwap(Viewer& v) {
  SwapState& s = v.swap;
  Platform& p = *v.platform;
  if (s.InExpandedMemory) {
    p.ems().EmsFree(s.EmsHandle);
    s.InExpandedMemory = false;
  } else if (s.InSwapFile) {
    p.process().DeleteOnAbnormalEnd("");
    p.files().FileClose(s.SwapFileHandle);
    s.SwapFileHandle = -1;
    // Safety: only the regular file of our own that PrepareSwap created is deleted.
    const FileInfo info = p.files().FileStat(s.SwapFileName);
    if (info.regular && info.owned_by_user) p.files().FileDelete(s.SwapFileName);
    s.InSwapFile = false;
  }
}

void InstallSwapper(Viewer& v) {
  v.swap_hooks = SwapHooks{RunSwapped, PrepareSwap, ReleaseSwap};
  v.swap.UseExpandedMemory = true;
}

void ReleaseSwapAtExit(Viewer& v) {
  while (v.swap.InExpandedMemory || v.swap.InSwapFile) ReleaseSwap(v);
}
