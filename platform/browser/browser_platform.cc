// The web page implementation of Platform. Video is the emulated adapter presented on the
// page's terminal (xterm.js) through the terminal platform's presenter; keys come from the
// terminal's data events through the terminal's key reader, by way of a pipe; waits hand the
// browser back (Asyncify) instead of blocking it. Files are the visit's in-memory file system,
// a written file offered as a download. A page has no printer port, runs no programs, has no
// swap and no expanded memory.
#include <emscripten.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "platform/browser/browser_files.h"
#include "platform/browser/browser_page.h"
#include "platform/browser/xterm_caps.h"
#include "platform/native_platform.h"
#include "platform/no_expanded_memory.h"
#include "platform/platform.h"
#include "platform/terminal/terminal_input.h"
#include "platform/terminal/terminal_key_reader.h"
#include "platform/terminal/terminal_present.h"
#include "platform/video_bios.h"

namespace {

// While the viewer works without waiting (a search), the page gets the browser back this
// often: its terminal draws and its keys come in only then.
constexpr int kYieldMs = 40;
// xterm.js hands over a key's whole sequence at once: no wait for the rest of one.
constexpr int kSequenceMs = 1;

int TextRowsFor(int page_rows) { return std::clamp(page_rows, kMinTerminalRows, kMaxScreenRows); }

// No printer port: every print says "Printer not ready" (Send to file gives the text).
class NoPrinter : public Printer {
 public:
  bool PrinterReady() override { return false; }
  bool PrinterOpen() override { return false; }
  bool PrinterWrite(std::string_view) override { return false; }
  PrinterFlushResult PrinterFlush() override { return PrinterFlushResult::kFailed; }
  void PrinterClose() override {}
};

// No environment and no programs; text for people is UTF-8 with LF line ends.
class PageProcess : public Process {
 public:
  std::string GetEnv(const std::string&, bool* found) override {
    if (found != nullptr) *found = false;
    return {};
  }
  // Where the page's viewer keeps its own files: the help text the page carries, if any.
  std::string ExecutableDirectory() override { return std::string(kPageViewerDirectory); }
  int RunChild(const std::string&, const std::vector<std::string>&) override { return 1; }
  bool RunsPrograms() override { return false; }
  void DeleteOnAbnormalEnd(const std::string&) override {}
  // The page's viewer is the only process there is.
  int ProcessId() override { return 1; }
  bool ProcessRunning(int id) override { return id == 1; }
  TextConventions TextForPeople() override {
    return TextConventions{.line_end = "\n", .utf8 = true};
  }
};

class BrowserPlatform : public Platform, private BiosVideoAdapter, private Keyboard, private Clock {
 public:
  bool Start(std::string* error) {
    int fds[2];
    if (pipe(fds) != 0) {
      *error = "cannot make the pipe for the keys";
      return false;
    }
    key_fd_ = fds[0];
    PageSendKeysTo(fds[1]);
    rows_ = PageRows();
    bios_ = std::make_unique<class VideoBios>(DisplayClass::kVgaColour, TextRowsFor(rows_));
    const TerminalCaps caps = XtermJsCaps();
    presenter_ = std::make_unique<Presenter>(
        caps,
        PresentTraits{.utf8 = true, .display = DisplayClass::kVgaColour, .pairs = caps.pairs});
    input_ =
        std::make_unique<KeyReader>(key_fd_, XtermJsKeySequences(), /*utf8=*/true, kSequenceMs);
    return true;
  }

  VideoAdapter& adapter() override { return *this; }
  Keyboard& keyboard() override { return *this; }
  Clock& clock() override { return *this; }
  Printer& printer() override { return printer_; }
  FileSystem& files() override { return files_; }
  Process& process() override { return process_; }
  ExpandedMemory& ems() override { return ems_; }

 private:
  // ---- The screen (video memory and the BIOS calls: BiosVideoAdapter) ----
  void AdoptTerminalSize() override {
    FollowPageSize();
    const int rows = TextRowsFor(rows_);
    if (rows != bios_->rows()) bios_->SetRows(rows);
    bios_->TakeScrolls();
    presenter_->Invalidate();
    resize_unreported_ = false;
  }

  // ---- Full-screen mode: the page's terminal is the viewer's alone ----
  void LeaveScreen() override {
    in_screen_ = false;
    PageWrite("\033[m\033[?25h\033[" + std::to_string(rows_) + ";1H\r\n");
  }
  void EnterScreen() override {
    in_screen_ = true;
    presenter_->Invalidate();
  }
  void Beep() override {}  // a page has no bell that does not startle
  void WriteOutsideScreen(std::string_view line) override { PageWrite(ForTerminal(line) + "\r\n"); }
  void PauseOutsideScreen(std::string_view prompt, uint8_t) override {
    const size_t length = std::min<size_t>(prompt.size(), kScreenColumns);
    PageWrite(std::string((kScreenColumns - length) / 2, ' ') +
              ForTerminal(prompt.substr(0, length)));
    while (!input_->Buffered()) WaitForInput(-1);
    input_->Next(0);
    PageWrite("\r\n");
  }

  // Outside full-screen mode the text is plain ASCII (no program ever writes there).
  static std::string ForTerminal(std::string_view cp437) {
    std::string out;
    for (char c : cp437)
      out +=
          static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F ? c : '?';
    return out;
  }

  // ---- Keyboard ----
  BiosKey ReadKey(bool wake_on_resize) override {
    for (;;) {
      if (PageResized() && FollowPageSize()) Present();
      if (wake_on_resize && resize_unreported_) {
        resize_unreported_ = false;
        return BiosKey{.resized = true};
      }
      if (pending_key_) return TakePending();
      if (!input_->Buffered()) {
        Present();
        WaitForInput(-1);
        continue;
      }
      if (std::optional<BiosKey> key = NextKey()) return *key;
    }
  }

  bool KeyWaiting() override {
    if (NowMs() - last_yield_ms_ >= kYieldMs) {
      Present();
      WaitForInput(0);
    }
    if (!pending_key_) pending_key_ = NextKey();
    return pending_key_.has_value();
  }

  // ---- Clock ----
  uint64_t NowMs() override { return PageNowMs(); }

  void Sleep(int ms) override {
    Present();
    // A key ends a wait early: the rest is waited again.
    const uint64_t until = NowMs() + static_cast<uint64_t>(std::max(ms, 0));
    for (uint64_t now = NowMs(); now < until; now = NowMs())
      PageWait(static_cast<int>(until - now));
    last_yield_ms_ = NowMs();
  }

  Date Today() override {
    const time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
  }

  // ---- The page's own state ----
  void Present() {
    if (!in_screen_) return;
    PageWrite(presenter_->Present(*bios_, rows_, kScreenColumns));
  }

  BiosKey TakePending() {
    BiosKey key = *pending_key_;
    pending_key_.reset();
    return key;
  }

  // A key that has come already, or none.
  std::optional<BiosKey> NextKey() {
    for (;;) {
      InputEvent event = input_->Next(0);
      if (event.kind == InputEvent::kNone) return std::nullopt;
      InputOptions options{.utf8 = true, .sequence_ms = kSequenceMs};
      if (std::optional<BiosKey> key = DecodeInput(event, *input_, options)) return key;
    }
  }

  // Hands the browser back for up to timeout_ms (-1: until a key or a resize), then takes
  // what was typed meanwhile into the key reader.
  void WaitForInput(int timeout_ms) {
    PageWait(timeout_ms);
    last_yield_ms_ = NowMs();
    input_->ReadReady();
  }

  // The page's rows now; true (and a resize to report) when they changed.
  bool FollowPageSize() {
    const int rows = PageRows();
    if (rows == rows_) return false;
    rows_ = rows;
    presenter_->Invalidate();
    resize_unreported_ = true;
    return true;
  }

  std::unique_ptr<Presenter> presenter_;
  std::unique_ptr<KeyReader> input_;
  int key_fd_ = -1;
  int rows_ = 0;
  bool in_screen_ = true;
  NoPrinter printer_;
  BrowserFileSystem files_{PageOfferDownload};
  PageProcess process_;
  NoExpandedMemory ems_;
  std::optional<BiosKey> pending_key_;
  bool resize_unreported_ = false;
  uint64_t last_yield_ms_ = 0;
};

}  // namespace

std::unique_ptr<Platform> MakeNativePlatform(std::string* error) {
  auto platform = std::make_unique<BrowserPlatform>();
  if (!platform->Start(error)) return nullptr;
  return platform;
}
