// The terminal implementation of Platform. The terminal's own roles (the emulated adapter
// presented on /dev/tty through terminfo, keys from the terminal, and the clock, whose sleep
// presents the screen) are this class; files, the process, the printer port and the absent
// expanded memory are the shared POSIX parts, handed out as they are.
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "platform/no_expanded_memory.h"
#include "platform/platform.h"
#include "platform/posix/posix_files.h"
#include "platform/posix/posix_printer.h"
#include "platform/posix/posix_process.h"
#include "platform/terminal/terminal_input.h"
#include "platform/terminal/terminal_key_reader.h"
#include "platform/terminal/terminal_present.h"
#include "platform/terminal/terminal_screen.h"
#include "platform/terminal/terminal_signals.h"
#include "platform/video_bios.h"

namespace {

constexpr int kPollPresentMs = 40;  // a poll for a key presents at most this often
constexpr uint8_t kCtrlZ = 26;
constexpr int kDefaultEscDelayMs = 50;
// How long a printer command still running at the end gets to finish its job.
constexpr int kPrinterCommandGraceMs = 2000;

// The rows the adapter takes from the terminal: 24 at least (a smaller terminal shows the
// notice instead), at most what a text mode can hold.
int TextRowsFor(int terminal_rows) {
  return std::clamp(terminal_rows, kMinTerminalRows, kMaxScreenRows);
}

class TerminalPlatform : public Platform, private BiosVideoAdapter, private Keyboard, private Clock {
 public:
  TerminalPlatform() = default;
  ~TerminalPlatform() override {
    printer_.Close();
    screen_.Stop();
    printer_.EndCommands(kPrinterCommandGraceMs);  // the terminal is the user's meanwhile
  }

  bool Start(std::string* error) {
    if (!screen_.Start(error)) return false;
    const TerminalTraits& traits = screen_.traits();
    bios_ = std::make_unique<class VideoBios>(traits.display, TextRowsFor(screen_.rows()));
    presenter_ = std::make_unique<Presenter>(
        screen_.caps(),
        PresentTraits{.utf8 = traits.utf8, .display = traits.display, .pairs = traits.pairs});
    const char* delay = getenv("ESCDELAY");
    input_options_ = InputOptions{
        .utf8 = traits.utf8,
        .sequence_ms = delay != nullptr ? std::max(atoi(delay), 1) : kDefaultEscDelayMs};
    input_ = std::make_unique<KeyReader>(screen_.tty_fd(), TerminfoKeySequences(), traits.utf8,
                                         input_options_.sequence_ms);
    printer_.WatchKeys(KeyWatch{.key_waiting = [this] { return KeyWaitingForPrinter(); },
                                .fds = {screen_.tty_fd(), SignalWakeFd()},
                                .interval_ms = kPollPresentMs});
    return true;  // the first wait for a key presents the first screen whole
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
    FollowTerminalSize();
    int rows = TextRowsFor(screen_.rows());
    if (rows != bios_->rows()) bios_->SetRows(rows);
    bios_->TakeScrolls();
    presenter_->Invalidate();
    resize_unreported_ = false;
  }

  // ---- Full-screen mode ----
  void LeaveScreen() override { screen_.Leave(); }
  void Beep() override {
    if (screen_.in_screen()) screen_.Beep();
  }

  // The screen is drawn at the next wait, from what the viewer has drawn by then: what video
  // memory holds now (the screen cleared for a child) is not shown first.
  void EnterScreen() override {
    screen_.Enter();
    FollowTerminalSize();
    presenter_->Invalidate();
  }

  void WriteOutsideScreen(std::string_view line) override {
    screen_.StartFreshLine();
    screen_.WriteText(line);
    screen_.Write("\r\n");
  }

  void PauseOutsideScreen(std::string_view prompt, uint8_t attr) override {
    screen_.StartFreshLine();
    const size_t length = std::min<size_t>(prompt.size(), kScreenColumns);
    screen_.Write(std::string((kScreenColumns - length) / 2, ' '));
    const TerminalTraits& t = screen_.traits();
    screen_.WriteText(prompt.substr(0, length),
                      CursesStyleFor(attr, /*blink=*/false, t.display, t.pairs));
    screen_.WaitForKeyOutside([this] { return WaitForAnyKey(); });
    screen_.Write("\r\n");  // what comes later on this screen starts below the prompt
  }

  // ---- Keyboard ----
  // Keys read already come first: the screen is presented when the viewer is about to wait,
  // so that keys typed ahead (a paste into a prompt) cost one update, not one each. The wait
  // for the terminal or a signal is the only poll, and what the terminal has then is taken
  // with one read.
  BiosKey ReadKey(bool wake_on_resize) override {
    for (;;) {
      HandleSignalEvents();
      if (wake_on_resize && resize_unreported_) {
        resize_unreported_ = false;
        return BiosKey{.resized = true};
      }
      if (pending_key_) return TakePending();
      if (!input_->Buffered()) {
        Present();
        WaitForInput();
        continue;
      }
      if (std::optional<BiosKey> key = NextKey(/*poll_terminal=*/false)) return *key;
    }
  }

  bool KeyWaiting() override { return KeyWaitingAfterPoll(/*poll_terminal=*/true); }

  // ---- Clock ----
  uint64_t NowMs() override {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000 + static_cast<uint64_t>(now.tv_nsec) / 1000000;
  }

  void Sleep(int ms) override {
    Present();
    uint64_t until = NowMs() + static_cast<uint64_t>(std::max(ms, 0));
    for (uint64_t now = NowMs(); now < until; now = NowMs()) {
      uint64_t left = until - now;
      timespec wait{static_cast<time_t>(left / 1000), static_cast<long>(left % 1000) * 1000000};
      nanosleep(&wait, nullptr);
    }
  }

  Date Today() override {
    time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
  }

  // ---- The terminal's own state ----
  void Present() {
    if (!screen_.in_screen()) return;
    screen_.Write(presenter_->Present(*bios_, screen_.rows(), screen_.cols()));
    last_present_ms_ = NowMs();
  }

  BiosKey TakePending() {
    BiosKey key = *pending_key_;
    pending_key_.reset();
    return key;
  }

  // Whether a key has come, kept for the next ReadKey; poll_terminal false when the caller
  // has just polled the terminal and taken what it had.
  bool KeyWaitingAfterPoll(bool poll_terminal) {
    if (NowMs() - last_present_ms_ >= kPollPresentMs) Present();
    HandleSignalEvents();
    if (!pending_key_) pending_key_ = NextKey(poll_terminal);
    return pending_key_.has_value();
  }

  // A key that has come already; Ctrl-Z suspends the viewer instead. Without poll_terminal
  // only what the key reader holds is looked at (the rest of a key sequence cut short is
  // still waited for).
  std::optional<BiosKey> NextKey(bool poll_terminal) {
    for (;;) {
      if (!poll_terminal && !input_->Buffered()) return std::nullopt;
      InputEvent event = input_->Next(0);
      if (input_->ended()) HangUp();
      if (event.kind == InputEvent::kNone) return std::nullopt;
      std::optional<BiosKey> key = DecodeInput(event, *input_, input_options_);
      if (!key) continue;  // no key at all: an unknown sequence
      if (key->ascii == kCtrlZ) {
        Suspend();
        return std::nullopt;
      }
      return key;
    }
  }

  // The key poll of a wait for the printer port: the signals' pipe and a terminal that has
  // gone are seen to as in the wait for a key.
  bool KeyWaitingForPrinter() {
    PollInput(0);
    return KeyWaitingAfterPoll(/*poll_terminal=*/false);
  }

  // Waits until the terminal or a signal has something.
  void WaitForInput() { PollInput(-1); }

  // Polls the terminal and the signals' pipe up to timeout_ms; what the terminal has is taken
  // into the key reader with one read.
  void PollInput(int timeout_ms) {
    pollfd fds[2] = {{screen_.tty_fd(), POLLIN, 0}, {SignalWakeFd(), POLLIN, 0}};
    if (poll(fds, 2, timeout_ms) <= 0) return;
    if ((fds[1].revents & POLLIN) != 0) wake_fd_ready_ = true;
    if ((fds[0].revents & POLLIN) != 0) {
      if (!input_->ReadReady()) HangUp();  // readable at its end: the terminal has hung up
    } else if ((fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
      HangUp();
    }
  }

  // The terminal is gone: nothing more will come, so end as a hang-up does.
  static void HangUp() { raise(SIGHUP); }

  // One key for a pause outside full-screen mode: what the key reader holds first, else the
  // next from the terminal, an escape sequence taken whole. True when it was Ctrl-Z.
  bool WaitForAnyKey() {
    for (;;) {
      HandleSignalEvents();
      if (!input_->Buffered()) {
        WaitForInput();
        continue;
      }
      InputEvent event = input_->Next(0);
      if (event.kind == InputEvent::kNone) continue;
      std::optional<BiosKey> key = DecodeInput(event, *input_, input_options_);
      return key && key->ascii == kCtrlZ;
    }
  }

  void Suspend() {
    screen_.Leave();
    StopSelf();
    Reenter();
  }

  // Full-screen mode again, with the size the terminal has now, redrawn from video memory.
  void Reenter() {
    screen_.Enter();
    FollowTerminalSize();
    presenter_->Invalidate();
    Present();
  }

  void HandleSignalEvents() {
    SignalEvents events = TakeSignalEvents(wake_fd_ready_);
    wake_fd_ready_ = false;
    if (events.resumed && screen_.in_screen()) {
      // Stopped from outside: the handler handed the terminal back; take it again.
      screen_.Leave();
      Reenter();
    }
    if (events.resized && FollowTerminalSize()) Present();
  }

  // The terminal's present size taken; true (and a resize to report) when it changed.
  bool FollowTerminalSize() {
    if (!screen_.FollowSize()) return false;
    presenter_->Invalidate();
    resize_unreported_ = true;
    return true;
  }

  TerminalScreen screen_;
  std::unique_ptr<Presenter> presenter_;
  std::unique_ptr<KeyReader> input_;
  InputOptions input_options_;
  PrinterPort printer_;
  PosixFileSystem files_;
  // The child may have left the terminal another size.
  PosixProcess process_{[this] { FollowTerminalSize(); }};
  NoExpandedMemory ems_;
  std::optional<BiosKey> pending_key_;
  bool resize_unreported_ = false;
  bool wake_fd_ready_ = false;
  uint64_t last_present_ms_ = 0;
};

}  // namespace

std::unique_ptr<Platform> MakeTerminalPlatform(std::string* error) {
  auto platform = std::make_unique<TerminalPlatform>();
  if (!platform->Start(error)) return nullptr;
  return platform;
}
