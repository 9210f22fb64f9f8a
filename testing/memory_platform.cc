/*
 * Holds the state behind a scripted PC for tests: what a test sets or queues beforehand decides
 * what later calls answer, and what the program under test does is kept to be read back.
 * KeyWaiting serves more than the keyboard, because a stalled printer polls through it and so also
 * uses up the delay of a queued key. Expanded memory works through one frame buffer, copied to and
 * from the stored pages when another page is mapped. A scripted failure or stall has to be set
 * before the call it is meant to affect.
 */
#include "testing/memory_platform.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <utility>

#include "platform/pc_keys.h"

namespace {

std::string MakeTempDirectory() {
  namespace fs = std::filesystem;
  std::error_code ec;
  const char* tmp = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset.
  const fs::path base = tmp != nullptr && *tmp != '\0' ? fs::path(tmp) : fs::temp_directory_path(ec);
  // A name of its own: create_directory fails on one that exists, so try the next.
  static unsigned counter = 0;
  const unsigned seed = static_cast<unsigned>(std::random_device{}());
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path dir =
        base / ("memory-platform-" + std::to_string(seed) + "-" + std::to_string(++counter));
    if (fs::create_directory(dir, ec)) {
      fs::permissions(dir, fs::perms::owner_all, ec);  // the user's alone, as mkdtemp makes it
      return dir.string();
    }
  }
  std::fprintf(stderr, "MemoryPlatform: cannot create a temporary directory in %s\n",
               base.string().c_str());
  std::abort();
}

}  // namespace

// The directory is made while the base is initialised, so root() is valid from the start.
// ems_free_pages_ copies ems_total_pages_, which relies on the total being declared first in the
// class; a negative page count becomes 0.
MemoryPlatform::MemoryPlatform(MemoryPlatformOptions options)
    : NativeFileSystem(MakeTempDirectory()),
      bios_(options.display, options.rows),
      now_ms_(options.now_ms),
      today_(options.today),
      ems_total_pages_(std::max(options.ems_pages, 0)),
      ems_free_pages_(ems_total_pages_) {}

MemoryPlatform::~MemoryPlatform() {
  // The error_code overload reports a failed removal here instead of throwing out of the
  // destructor.
  std::error_code ignored;
  std::filesystem::remove_all(root(), ignored);
}

// ---- Video ----

void MemoryPlatform::AdoptTerminalSize() {
  if (pending_rows_ > 0) bios_.SetRows(pending_rows_);
  pending_rows_ = 0;
  // Adopting the size also withdraws a report not yet delivered, so ReadKey(true) does not
  // announce a size already in use.
  resize_unreported_ = false;
}

void MemoryPlatform::Resize(int rows) {
  pending_rows_ = rows;
  resize_unreported_ = true;
}

std::string MemoryPlatform::RowText(int row) {
  std::string text;
  if (row < 1 || row > bios_.rows()) return text;
  const Cell* line = bios_.memory() + (row - 1) * kScreenColumns;
  for (int col = 0; col < kScreenColumns; ++col) text.push_back(static_cast<char>(line[col].ch));
  return text;
}

Cell MemoryPlatform::At(int col, int row) {
  if (col < 1 || col > kScreenColumns || row < 1 || row > bios_.rows()) return Cell{};
  return bios_.memory()[(row - 1) * kScreenColumns + (col - 1)];
}

std::string MemoryPlatform::ScreenDump() {
  std::string dump;
  for (int row = 1; row <= bios_.rows(); ++row) dump += RowText(row) + "\n";
  return dump;
}

// ---- Keys ----

void MemoryPlatform::Press(std::string_view text) {
  // The cast keeps bytes from 0x80 up from turning negative where char is signed.
  for (char c : text) Press(keys::Plain(static_cast<uint8_t>(c)));
}

void MemoryPlatform::Press(BiosKey key) { keys_.push_back(QueuedKey{key, 0}); }

void MemoryPlatform::PressExtended(uint8_t scan) { Press(keys::Extended(scan)); }

void MemoryPlatform::PressLater(BiosKey key, int polls) {
  keys_.push_back(QueuedKey{key, std::max(polls, 0)});
}

BiosKey MemoryPlatform::ReadKey(bool wake_on_resize) {
  // A resize goes ahead of queued keys and takes none of them; the next read gets the key.
  if (wake_on_resize && resize_unreported_) {
    resize_unreported_ = false;
    return BiosKey{.resized = true};
  }
  if (!keys_.empty()) {
    // The key is taken even if its polls_left has not run out: the delay holds back KeyWaiting,
    // not a read.
    const BiosKey key = keys_.front().key;
    keys_.pop_front();
    return key;
  }
  // The count covers the object's whole life and is not reset by a scripted key: 1000 idle reads
  // are answered, the 1001st aborts.
  if (++idle_reads_ > kIdleReadLimit) {
    std::fprintf(stderr,
                 "MemoryPlatform: %d key reads found no scripted key; the test never ends its "
                 "dialogue\n",
                 kIdleReadLimit);
    std::abort();
  }
  return idle_reads_ % 2 == 1 ? keys::Plain(keys::kEsc) : keys::Plain('Q');
}

bool MemoryPlatform::KeyWaiting() {
  if (keys_.empty()) return false;
  // The front key alone counts down, so a delayed key also hides those queued behind it.
  QueuedKey& next = keys_.front();
  if (next.polls_left > 0) {
    --next.polls_left;
    return false;
  }
  return true;
}

// ---- Clock ----

void MemoryPlatform::Sleep(int ms) {
  sleeps_.push_back(ms);
  // A zero or negative wait is recorded but leaves the clock alone.
  if (ms > 0) now_ms_ += static_cast<uint64_t>(ms);
}

// ---- Printer ----

bool MemoryPlatform::PrinterOpen() {
  ++printer_opens_;
  printer_open_ = printer_ready_;
  return printer_open_;
}

bool MemoryPlatform::PrinterWrite(std::string_view bytes) {
  if (!printer_open_) return false;
  // Zero refuses the write, a positive count goes down by one, and a negative one means no limit.
  // After FailPrinterWritesAfter(1) the first write takes 1 to 0 and the second fails.
  if (printer_good_writes_left_ == 0) return false;
  if (printer_good_writes_left_ > 0) --printer_good_writes_left_;
  printer_held_.append(bytes);
  // The result is ignored because bytes still held count as written. With StallPrinter(5, 10), a
  // write of 8 bytes is held without polling; 4 more make 12, above 10, and start the polls.
  if (printer_stall_polls_ == 0 || printer_held_.size() > printer_behind_) PrinterTakeHeld();
  return true;
}

bool MemoryPlatform::PrinterTakeHeld() {
  while (printer_stall_polls_ > 0) {
    // The waiting key is left in the queue and the remaining stall count is kept, so a later flush
    // resumes where this one stopped.
    if (KeyWaiting()) return false;
    --printer_stall_polls_;
  }
  printer_bytes_ += printer_held_;
  printer_held_.clear();
  return true;
}

PrinterFlushResult MemoryPlatform::PrinterFlush() {
  ++printer_flushes_;
  if (!printer_open_ || printer_good_writes_left_ == 0) return PrinterFlushResult::kFailed;
  if (!PrinterTakeHeld()) return PrinterFlushResult::kKeyWaiting;
  // A failing command is reported after the held bytes have reached printer_bytes_.
  return printer_command_fails_ ? PrinterFlushResult::kFailed : PrinterFlushResult::kDone;
}

void MemoryPlatform::PrinterClose() {
  ++printer_closes_;
  printer_open_ = false;
  printer_dropped_ += printer_held_;
  printer_held_.clear();
}

// ---- Environment and child programs ----

std::string MemoryPlatform::GetEnv(const std::string& name, bool* found) {
  const auto it = env_.find(name);
  if (found != nullptr) *found = it != env_.end();
  return it == env_.end() ? std::string() : it->second;
}

void MemoryPlatform::PauseOutsideScreen(std::string_view prompt, uint8_t attr) {
  pauses_.emplace_back(std::string(prompt), attr);
  ReadKey(false);
}

int MemoryPlatform::RunChild(const std::string& path, const std::vector<std::string>& args) {
  child_runs_.push_back(ChildRun{path, args});
  // The run is recorded first, so the callback finds it in child_runs(); the result is read
  // afterwards, so the callback can still set it.
  if (child_callback_) child_callback_(child_runs_.back());
  return child_result_;
}

// ---- Expanded memory ----

bool MemoryPlatform::EmsAllocate(int pages, uint16_t* handle) {
  if (!EmsPresent() || pages <= 0 || pages > ems_free_pages_) return false;
  ems_free_pages_ -= pages;
  // Numbering starts at 1, which leaves 0 for the handle of an empty EmsMapping.
  const uint16_t id = ems_next_handle_++;
  ems_handles_[id].pages.assign(static_cast<size_t>(pages), EmsPage{});
  *handle = id;
  return true;
}

uint16_t MemoryPlatform::EmsPageFrameSegment() { return EmsPresent() ? ems_frame_segment_ : 0; }

MemoryPlatform::EmsPage* MemoryPlatform::PageOf(EmsMapping mapping) {
  const auto it = ems_handles_.find(mapping.handle);
  if (it == ems_handles_.end() || mapping.page < 0 ||
      mapping.page >= static_cast<int>(it->second.pages.size())) {
    return nullptr;
  }
  return &it->second.pages[mapping.page];
}

void MemoryPlatform::FlushFrame() {
  if (EmsPage* page = PageOf(ems_mapped_)) *page = frame_;
}

void MemoryPlatform::LoadFrame(EmsMapping mapping) {
  // The flush must precede the new mapping, or the old page's bytes would be written into the new
  // page. If the mapping names no existing page, the frame keeps its old bytes.
  FlushFrame();
  ems_mapped_ = mapping;
  if (EmsPage* page = PageOf(mapping)) frame_ = *page;
}

bool MemoryPlatform::EmsMapPage(uint16_t handle, int logical_page) {
  ++ems_map_calls_;
  // Refused calls count too. After FailEmsMapCall(2) on a new object, call 1 goes on, call 2 fails
  // and call 3 goes on; the initial 0 matches no call, as the count is already 1 here.
  if (ems_map_calls_ == ems_failing_map_call_) return false;
  const EmsMapping mapping{handle, logical_page};
  // Checked before LoadFrame, so a refused call leaves the current mapping and frame as they were.
  if (PageOf(mapping) == nullptr) return false;
  LoadFrame(mapping);
  return true;
}

void MemoryPlatform::EmsSaveMap(uint16_t handle) {
  const auto it = ems_handles_.find(handle);
  if (it == ems_handles_.end()) return;
  it->second.map_saved = true;
  // Each handle has one slot, so a second save replaces the first; the saved mapping may belong to
  // another handle.
  it->second.saved_map = ems_mapped_;
}

void MemoryPlatform::EmsRestoreMap(uint16_t handle) {
  const auto it = ems_handles_.find(handle);
  if (it == ems_handles_.end() || !it->second.map_saved) return;
  LoadFrame(it->second.saved_map);
}

void MemoryPlatform::EmsFree(uint16_t handle) {
  const auto it = ems_handles_.find(handle);
  if (it == ems_handles_.end()) return;
  if (ems_mapped_.handle == handle) ems_mapped_ = EmsMapping{};
  ems_free_pages_ += static_cast<int>(it->second.pages.size());
  ems_handles_.erase(it);
}

std::vector<uint8_t> MemoryPlatform::EmsPageBytes(uint16_t handle, int logical_page) {
  // Writes to the mapped page may so far exist in the frame alone, so they are copied back before
  // the page is read.
  FlushFrame();
  const EmsPage* page = PageOf(EmsMapping{handle, logical_page});
  if (page == nullptr) return {};
  return std::vector<uint8_t>(page->begin(), page->end());
}
