// The in-memory Platform for tests: an emulated adapter, scripted keys, a settable clock, a
// recording printer, files in a private temporary directory, a settable environment,
// recorded child runs and expanded memory of a chosen size. It plays every role itself, so
// that a test scripts and inspects one object and may override any role's method.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "platform/video_bios.h"
#include "testing/native_files.h"

struct MemoryPlatformOptions {
  DisplayClass display = DisplayClass::kVgaColour;
  int rows = 25;
  int ems_pages = 0;  // 16 KB pages; 0: no expanded memory
  Date today{};
  uint64_t now_ms = 0;
};

/// A run of a child program as the viewer asked for it.
struct ChildRun {
  std::string path;
  std::vector<std::string> args;
};

class MemoryPlatform : public Platform,
                       public VideoAdapter,
                       public Keyboard,
                       public Clock,
                       public Printer,
                       public NativeFileSystem,
                       public Process,
                       public ExpandedMemory {
 public:
  static constexpr int kEmsPageSize = 16384;
  static constexpr int kIdleReadLimit = 1000;

  explicit MemoryPlatform(MemoryPlatformOptions options = {});
  ~MemoryPlatform() override;
  MemoryPlatform(const MemoryPlatform&) = delete;
  MemoryPlatform& operator=(const MemoryPlatform&) = delete;

  // ---- Platform ----
  VideoAdapter& adapter() override { return *this; }
  Keyboard& keyboard() override { return *this; }
  Clock& clock() override { return *this; }
  Printer& printer() override { return *this; }
  /// The files of the temporary directory, as the POSIX part serves them.
  NativeFileSystem& files() override { return *this; }
  Process& process() override { return *this; }
  ExpandedMemory& ems() override { return *this; }

  // ---- The roles ----
  Cell* VideoMemory() override { return bios_.memory(); }
  int TextRows() override { return bios_.rows(); }
  void VideoBios(VideoRegs& regs) override { bios_.Call(regs); }
  uint16_t EquipmentWord() override { return bios_.EquipmentWord(); }
  void WritePort(uint16_t port, uint8_t value) override { bios_.WritePort(port, value); }
  uint8_t ReadPort(uint16_t port) override { return bios_.ReadPort(port); }
  void AdoptTerminalSize() override;

  void LeaveScreen() override { ++leave_count_; }
  void Beep() override { ++beeps_; }
  int beeps() const { return beeps_; }
  void EnterScreen() override { ++enter_count_; }
  void WriteOutsideScreen(std::string_view line) override { outside_lines_.emplace_back(line); }
  /// Notes the prompt and takes one key through ReadKey.
  void PauseOutsideScreen(std::string_view prompt, uint8_t attr) override;

  BiosKey ReadKey(bool wake_on_resize = false) override;
  bool KeyWaiting() override;

  uint64_t NowMs() override { return now_ms_; }
  void Sleep(int ms) override;
  Date Today() override { return today_; }

  bool PrinterReady() override { return printer_ready_; }
  bool PrinterOpen() override;
  bool PrinterWrite(std::string_view bytes) override;
  PrinterFlushResult PrinterFlush() override;
  void PrinterClose() override;

  std::string GetEnv(const std::string& name, bool* found = nullptr) override;
  std::string ExecutableDirectory() override { return executable_directory_; }
  int RunChild(const std::string& path, const std::vector<std::string>& args) override;
  bool RunsPrograms() override { return runs_programs_; }
  void DeleteOnAbnormalEnd(const std::string& name) override { abnormal_end_file_ = name; }
  int ProcessId() override { return process_id_; }
  bool ProcessRunning(int id) override {
    return id == process_id_ || running_processes_.count(id) > 0;
  }
  TextConventions TextForPeople() override { return text_for_people_; }

  bool EmsPresent() override { return ems_total_pages_ > 0; }
  bool EmsAllocate(int pages, uint16_t* handle) override;
  uint16_t EmsPageFrameSegment() override;
  bool EmsMapPage(uint16_t handle, int logical_page) override;
  uint8_t* EmsFrame() override { return frame_.data(); }
  void EmsSaveMap(uint16_t handle) override;
  void EmsRestoreMap(uint16_t handle) override;
  void EmsFree(uint16_t handle) override;

  // ---- Video ----
  ::VideoBios& video() { return bios_; }
  /// The 80 character bytes of a row, 1-based.
  std::string RowText(int row);
  /// The cell at a 1-based column and row; a default cell outside the screen.
  Cell At(int col, int row);
  /// Every row's text, one line each, for failure messages.
  std::string ScreenDump();
  /// The terminal changes to `rows` rows: reported by ReadKey(true), taken by AdoptTerminalSize.
  void Resize(int rows);

  // ---- Keys ----
  /// Queues one plain key per byte of text, with its usual scan code ("\r" is Enter).
  void Press(std::string_view text);
  void Press(BiosKey key);
  /// Queues an extended key (ascii 0) by its scan code.
  void PressExtended(uint8_t scan);
  /// Queues a key that KeyWaiting sees only after `polls` polls that found nothing.
  void PressLater(BiosKey key, int polls);
  size_t keys_queued() const { return keys_.size(); }
  /// Reads that found the queue empty (they alternate Esc and "Q").
  int idle_reads() const { return idle_reads_; }

  // ---- Clock ----
  void set_now_ms(uint64_t ms) { now_ms_ = ms; }
  void set_today(Date date) { today_ = date; }
  const std::vector<int>& sleeps() const { return sleeps_; }

  // ---- Printer ----
  const std::string& printer_bytes() const { return printer_bytes_; }
  void set_printer_ready(bool ready) { printer_ready_ = ready; }
  /// Writes after the next `good_writes` ones fail; -1 makes every write succeed again.
  void FailPrinterWritesAfter(int good_writes) { printer_good_writes_left_ = good_writes; }
  /// The port takes nothing until `polls` polls for a key have found none. The polls are
  /// made by a flush, and by a write once the port holds more than `behind` bytes; a key
  /// that is waiting ends such a wait and the bytes stay held.
  void StallPrinter(int polls, size_t behind = 0) {
    printer_stall_polls_ = polls;
    printer_behind_ = behind;
  }
  /// The port's command ends in failure: the flush at the end of a print reports it.
  void set_printer_command_fails(bool fails) { printer_command_fails_ = fails; }
  /// Bytes the port held, not taken, when it was closed.
  const std::string& printer_dropped() const { return printer_dropped_; }
  int printer_flushes() const { return printer_flushes_; }
  bool printer_open() const { return printer_open_; }
  int printer_opens() const { return printer_opens_; }
  int printer_closes() const { return printer_closes_; }

  // ---- Files ----
  /// The temporary directory that relative names resolve against (removed with the platform).
  const std::string& root() const { return base_dir(); }

  /// How text for people is written; LF lines and code page 437 bytes unless set.
  void set_text_conventions(TextConventions conventions) {
    text_for_people_ = std::move(conventions);
  }

  // ---- Environment ----
  void SetEnv(const std::string& name, const std::string& value) { env_[name] = value; }
  void UnsetEnv(const std::string& name) { env_.erase(name); }
  /// What ExecutableDirectory reports ("" at first).
  void set_executable_directory(const std::string& dir) { executable_directory_ = dir; }

  // ---- Child programs ----
  const std::vector<ChildRun>& child_runs() const { return child_runs_; }
  void set_child_result(int result) { child_result_ = result; }
  /// A machine that runs no programs (a web page).
  void set_runs_programs(bool runs) { runs_programs_ = runs; }
  /// Called during each RunChild, between the viewer's leaving and re-entering the screen.
  void set_child_callback(std::function<void(const ChildRun&)> callback) {
    child_callback_ = std::move(callback);
  }
  int leave_count() const { return leave_count_; }
  int enter_count() const { return enter_count_; }
  const std::vector<std::string>& outside_lines() const { return outside_lines_; }
  /// The prompts of PauseOutsideScreen, with their attributes.
  const std::vector<std::pair<std::string, uint8_t>>& pauses() const { return pauses_; }
  /// The file named by the last DeleteOnAbnormalEnd.
  const std::string& abnormal_end_file() const { return abnormal_end_file_; }
  /// The id that ProcessId reports at first; ProcessRunning is true for it and for those set
  /// running.
  static constexpr int kProcessId = 4242;
  /// Another id for ProcessId to report, as another viewer's process would.
  void set_process_id(int id) { process_id_ = id; }
  void set_process_running(int id, bool running) {
    if (running)
      running_processes_.insert(id);
    else
      running_processes_.erase(id);
  }

  // ---- Expanded memory ----
  /// 0 simulates pages that can be allocated without a page frame.
  void set_ems_frame_segment(uint16_t segment) { ems_frame_segment_ = segment; }
  /// The n-th EmsMapPage call from now (1: the next one) fails.
  void FailEmsMapCall(int n) { ems_failing_map_call_ = ems_map_calls_ + n; }
  int ems_map_calls() const { return ems_map_calls_; }
  int ems_free_pages() const { return ems_free_pages_; }
  int ems_handles_open() const { return static_cast<int>(ems_handles_.size()); }
  /// The bytes of a logical page as last written through the frame; empty when there is none.
  std::vector<uint8_t> EmsPageBytes(uint16_t handle, int logical_page);

 private:
  struct QueuedKey {
    BiosKey key;
    int polls_left = 0;
  };
  using EmsPage = std::array<uint8_t, kEmsPageSize>;
  struct EmsMapping {
    uint16_t handle = 0;
    int page = -1;  // -1: nothing mapped
  };
  struct EmsHandle {
    std::vector<EmsPage> pages;
    bool map_saved = false;
    EmsMapping saved_map;
  };

  // The port takes what it holds once any stall is over; false when a key came first.
  bool PrinterTakeHeld();
  EmsPage* PageOf(EmsMapping mapping);
  void FlushFrame();
  void LoadFrame(EmsMapping mapping);

  ::VideoBios bios_;
  int pending_rows_ = 0;
  bool resize_unreported_ = false;

  std::deque<QueuedKey> keys_;
  int idle_reads_ = 0;

  uint64_t now_ms_;
  Date today_;
  std::vector<int> sleeps_;

  std::string printer_bytes_;
  bool printer_ready_ = true;
  bool printer_open_ = false;
  int printer_good_writes_left_ = -1;
  int printer_opens_ = 0, printer_closes_ = 0;
  std::string printer_held_, printer_dropped_;
  int printer_stall_polls_ = 0;
  size_t printer_behind_ = 0;
  bool printer_command_fails_ = false;
  int printer_flushes_ = 0;

  TextConventions text_for_people_;

  std::map<std::string, std::string> env_;
  std::string executable_directory_;
  int process_id_ = kProcessId;

  std::vector<ChildRun> child_runs_;
  int child_result_ = 0;
  bool runs_programs_ = true;
  std::function<void(const ChildRun&)> child_callback_;
  int leave_count_ = 0, enter_count_ = 0;
  int beeps_ = 0;
  std::vector<std::string> outside_lines_;
  std::vector<std::pair<std::string, uint8_t>> pauses_;
  std::string abnormal_end_file_;
  std::set<int> running_processes_;

  int ems_total_pages_;
  int ems_free_pages_;
  uint16_t ems_frame_segment_ = 0xE000;
  uint16_t ems_next_handle_ = 1;
  int ems_map_calls_ = 0;
  int ems_failing_map_call_ = 0;
  std::map<uint16_t, EmsHandle> ems_handles_;
  EmsMapping ems_mapped_;
  EmsPage frame_{};
};
