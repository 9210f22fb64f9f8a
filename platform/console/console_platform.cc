// The Windows console implementation of Platform: the emulated adapter presented in a screen
// buffer of the viewer's own, keys from the console input, the Windows clock, printer, files
// and child programs.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <deque>
#include <exception>
#include <memory>
#include <string>

#include "platform/console/console_cells.h"
#include "platform/console/console_files.h"
#include "platform/console/console_handover.h"
#include "platform/console/console_keys.h"
#include "platform/console/console_printer.h"
#include "platform/console/console_process.h"
#include "platform/console/console_text.h"
#include "platform/native_platform.h"
#include "platform/no_expanded_memory.h"
#include "platform/platform.h"
#include "platform/video_bios.h"

static_assert(kConsoleRightAlt == RIGHT_ALT_PRESSED && kConsoleLeftAlt == LEFT_ALT_PRESSED &&
              kConsoleRightCtrl == RIGHT_CTRL_PRESSED && kConsoleLeftCtrl == LEFT_CTRL_PRESSED &&
              kConsoleShift == SHIFT_PRESSED);

namespace {

constexpr int kPollPresentMs = 40;  // a poll for a key presents at most this often

// The console calls behind the handover: which buffer is active, and the input mode.
class ConsoleScreens : public ConsoleSwitch {
 public:
  ConsoleScreens(HANDLE input, HANDLE user, HANDLE own, DWORD user_mode)
      : input_(input), user_(user), own_(own), user_mode_(user_mode) {}

  void ShowOwn() override {
    SetConsoleMode(input_, ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS);
    SetConsoleActiveScreenBuffer(own_);
  }
  void ShowUser() override {
    SetConsoleActiveScreenBuffer(user_);
    SetConsoleMode(input_, user_mode_);
  }

 private:
  HANDLE input_, user_, own_;
  DWORD user_mode_;
};

// The one console platform of the process, for the control handler and the fatal-error
// paths, which run outside it.
ConsoleHandover* g_handover = nullptr;

void RestoreConsole() {
  if (g_handover != nullptr) g_handover->Restore();
}

// An abnormal end: the swap file goes, the user's console comes back.
void EndAbnormally() {
  ConsoleProcess::DeleteAbandonedFile();
  RestoreConsole();
}

BOOL WINAPI OnControlEvent(DWORD type) {
  ControlEvent event = ControlEvent::kClose;
  switch (type) {
    case CTRL_C_EVENT:
      event = ControlEvent::kCtrlC;
      break;
    case CTRL_BREAK_EVENT:
      event = ControlEvent::kBreak;
      break;
    case CTRL_LOGOFF_EVENT:
      event = ControlEvent::kLogoff;
      break;
    case CTRL_SHUTDOWN_EVENT:
      event = ControlEvent::kShutdown;
      break;
    default:
      break;
  }
  if (!EndsViewer(event, ConsoleProcess::child_running())) return TRUE;  // the child's
  EndAbnormally();
  if (event == ControlEvent::kCtrlC || event == ControlEvent::kBreak) {
    ExitProcess(STATUS_CONTROL_C_EXIT);  // the ending that Ctrl-Break gives a console program
  }
  return FALSE;  // the system ends the process
}

LONG WINAPI OnFatalException(EXCEPTION_POINTERS*) {
  EndAbnormally();
  return EXCEPTION_CONTINUE_SEARCH;
}

void OnTerminate() {
  EndAbnormally();
  std::abort();
}

class ConsolePlatform : public Platform, public BiosVideoAdapter, public Keyboard, public Clock {
 public:
  // ---- Platform ----
  VideoAdapter& adapter() override { return *this; }
  Keyboard& keyboard() override { return *this; }
  Clock& clock() override { return *this; }
  Printer& printer() override { return printer_; }
  FileSystem& files() override { return files_; }
  Process& process() override { return process_; }
  ExpandedMemory& ems() override { return ems_; }

  ~ConsolePlatform() override {
    printer_.Close();
    if (handover_) handover_->Restore();
    if (g_handover == handover_.get()) g_handover = nullptr;
    if (own_ != INVALID_HANDLE_VALUE) CloseHandle(own_);
    if (user_ != INVALID_HANDLE_VALUE) CloseHandle(user_);
  }

  bool Start(std::string* error) {
    input_ = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    if (input_ == nullptr || input_ == INVALID_HANDLE_VALUE || !GetConsoleMode(input_, &mode)) {
      *error = "no console to show the document in";
      return false;
    }
    // The buffer active now is the user's, whatever the standard output is.
    user_ = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    own_ =
        CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (user_ == INVALID_HANDLE_VALUE || own_ == INVALID_HANDLE_VALUE ||
        !GetConsoleScreenBufferInfo(user_, &info)) {
      *error = "the console has no screen buffer for the document";
      return false;
    }
    window_columns_ = info.srWindow.Right - info.srWindow.Left + 1;
    const int rows = ConsoleTextRows(info.srWindow.Bottom - info.srWindow.Top + 1);
    bios_ = std::make_unique<class VideoBios>(DisplayClass::kVgaColour, rows);
    screens_ = std::make_unique<ConsoleScreens>(input_, user_, own_, mode);
    handover_ = std::make_unique<ConsoleHandover>(*screens_);
    g_handover = handover_.get();
    SetConsoleCtrlHandler(OnControlEvent, TRUE);
    SetUnhandledExceptionFilter(OnFatalException);
    std::set_terminate(OnTerminate);
    std::atexit(RestoreConsole);
    SizeOwnBuffer();
    handover_->Enter();
    return true;  // the first wait for a key presents the first screen whole
  }

  // ---- The screen (video memory and the BIOS calls: BiosVideoAdapter) ----
  void AdoptTerminalSize() override {
    if (pending_rows_ != 0 && pending_rows_ != bios_->rows()) bios_->SetRows(pending_rows_);
    pending_rows_ = 0;
    bios_->TakeScrolls();
    SizeOwnBuffer();
    resize_unreported_ = false;
  }

  // ---- Full-screen mode ----
  void LeaveScreen() override { handover_->Leave(); }
  void EnterScreen() override {
    handover_->Enter();
    SizeOwnBuffer();
    Present();
  }
  void Beep() override { MessageBeep(MB_OK); }
  void WriteOutsideScreen(std::string_view line) override {
    StartFreshLine();
    WriteUser(WideFromUtf8(line) + L"\r\n");
  }

  void PauseOutsideScreen(std::string_view prompt, uint8_t attr) override {
    StartFreshLine();
    const size_t length = std::min<size_t>(prompt.size(), kScreenColumns);
    WriteUser(std::wstring((kScreenColumns - length) / 2, L' '));
    CONSOLE_SCREEN_BUFFER_INFO info;
    const bool known = GetConsoleScreenBufferInfo(user_, &info);
    SetConsoleTextAttribute(user_, attr);
    WriteUser(WideFromUtf8(prompt.substr(0, length)));
    if (known) SetConsoleTextAttribute(user_, info.wAttributes);  // the user's colours again
    WaitForKeyOutside();
    WriteUser(L"\r\n");  // what comes later on this screen starts below the prompt
  }

  // ---- Keyboard ----
  BiosKey ReadKey(bool wake_on_resize) override {
    Present();
    for (;;) {
      if (wake_on_resize && resize_unreported_) {
        resize_unreported_ = false;
        return BiosKey{.resized = true};
      }
      if (!keys_.empty()) return TakeKey();
      TakeInput(true);
    }
  }

  bool KeyWaiting() override {
    if (NowMs() - last_present_ms_ >= kPollPresentMs) Present();
    TakeInput(false);
    return !keys_.empty();
  }

  // ---- Clock ----
  uint64_t NowMs() override { return GetTickCount64(); }
  void Sleep(int ms) override {
    Present();
    ::Sleep(static_cast<DWORD>(std::max(ms, 0)));
  }
  Date Today() override {
    SYSTEMTIME t;
    GetLocalTime(&t);
    return Date{t.wYear, t.wMonth, t.wDay};
  }

 private:
  void WriteUser(const std::wstring& text) {
    DWORD written = 0;
    WriteConsoleW(user_, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  }

  void StartFreshLine() {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (GetConsoleScreenBufferInfo(user_, &info) && info.dwCursorPosition.X != 0)
      WriteUser(L"\r\n");
  }

  // One key pressed on the user's buffer, read raw; keys typed before the prompt count not.
  void WaitForKeyOutside() {
    DWORD mode = 0;
    GetConsoleMode(input_, &mode);
    SetConsoleMode(input_, ENABLE_EXTENDED_FLAGS);
    FlushConsoleInputBuffer(input_);
    for (;;) {
      INPUT_RECORD r;
      DWORD count = 0;
      if (!ReadConsoleInputW(input_, &r, 1, &count)) {
        EndAbnormally();  // the console is gone
        ExitProcess(STATUS_CONTROL_C_EXIT);
      }
      if (count == 1 && r.EventType == KEY_EVENT) {
        const KEY_EVENT_RECORD& k = r.Event.KeyEvent;
        const ConsoleKeyEvent event{k.bKeyDown != FALSE, k.wVirtualKeyCode, k.wVirtualScanCode,
                                    static_cast<char16_t>(k.uChar.UnicodeChar),
                                    static_cast<uint32_t>(k.dwControlKeyState)};
        if (BiosKeyForConsole(event)) break;
      } else if (count == 1 && r.EventType == WINDOW_BUFFER_SIZE_EVENT) {
        NoteResize(r.Event.WindowBufferSizeEvent.dwSize);
      }
    }
    SetConsoleMode(input_, mode);
  }

  void NoteResize(COORD size) {
    window_columns_ = size.X;
    const int rows = ConsoleTextRows(size.Y);
    if (rows != bios_->rows()) {
      pending_rows_ = rows;
      resize_unreported_ = true;
    }
  }

  // The viewer's buffer as wide as the window (80 at least) and as tall as the text mode,
  // cleared; the next presentation writes every cell.
  void SizeOwnBuffer() {
    const int columns = ConsoleBufferColumns(window_columns_);
    const int rows = bios_->rows();
    COORD size{static_cast<SHORT>(columns), static_cast<SHORT>(rows)};
    SMALL_RECT window{0, 0, static_cast<SHORT>(columns - 1), static_cast<SHORT>(rows - 1)};
    // A buffer may not be smaller than its window, nor the window larger than the buffer:
    // shrink the window first when the buffer gets smaller, grow the buffer first otherwise.
    if (!SetConsoleScreenBufferSize(own_, size)) {
      SetConsoleWindowInfo(own_, TRUE, &window);
      SetConsoleScreenBufferSize(own_, size);
    }
    SetConsoleWindowInfo(own_, TRUE, &window);
    DWORD done = 0;
    const DWORD cells = static_cast<DWORD>(columns) * static_cast<DWORD>(rows);
    FillConsoleOutputCharacterW(own_, L' ', cells, COORD{0, 0}, &done);
    FillConsoleOutputAttribute(own_, 0x07, cells, COORD{0, 0}, &done);
    shown_.clear();
  }

  // The changed cells of video memory into the viewer's buffer, and the cursor.
  void Present() {
    if (!handover_->own_shown()) return;
    const int rows = bios_->rows();
    const Cell* memory = bios_->memory();
    std::vector<CHAR_INFO> line(kScreenColumns);
    for (const CellSpan& span : ChangedSpans(shown_, memory, rows)) {
      const int count = span.last - span.first + 1;
      for (int i = 0; i < count; ++i) {
        const ConsoleCell cell = ConsoleCellFor(memory[span.row * kScreenColumns + span.first + i]);
        line[i].Char.UnicodeChar = static_cast<WCHAR>(cell.ch);
        line[i].Attributes = cell.attr;
      }
      SMALL_RECT where{static_cast<SHORT>(span.first), static_cast<SHORT>(span.row),
                       static_cast<SHORT>(span.last), static_cast<SHORT>(span.row)};
      WriteConsoleOutputW(own_, line.data(), COORD{static_cast<SHORT>(count), 1}, COORD{0, 0},
                          &where);
    }
    shown_.assign(memory, memory + rows * kScreenColumns);
    CONSOLE_CURSOR_INFO cursor{25, bios_->cursor_visible() ? TRUE : FALSE};
    SetConsoleCursorInfo(own_, &cursor);
    if (bios_->cursor_visible()) {
      SetConsoleCursorPosition(own_, COORD{static_cast<SHORT>(bios_->cursor_col()),
                                           static_cast<SHORT>(bios_->cursor_row())});
    }
    last_present_ms_ = NowMs();
  }

  BiosKey TakeKey() {
    const BiosKey key = keys_.front();
    keys_.pop_front();
    return key;
  }

  // The console's pending input records into keys and a noted resize; with wait, blocks until
  // at least one record has come.
  void TakeInput(bool wait) {
    DWORD pending = 0;
    if (!wait && (!GetNumberOfConsoleInputEvents(input_, &pending) || pending == 0)) return;
    INPUT_RECORD records[64];
    DWORD count = 0;
    if (!ReadConsoleInputW(input_, records, 64, &count)) {
      // The console is gone: nothing more will come, so end as a closed console does.
      EndAbnormally();
      ExitProcess(STATUS_CONTROL_C_EXIT);
    }
    for (DWORD i = 0; i < count; ++i) {
      const INPUT_RECORD& r = records[i];
      if (r.EventType == KEY_EVENT) {
        const KEY_EVENT_RECORD& k = r.Event.KeyEvent;
        const ConsoleKeyEvent event{k.bKeyDown != FALSE, k.wVirtualKeyCode, k.wVirtualScanCode,
                                    static_cast<char16_t>(k.uChar.UnicodeChar),
                                    static_cast<uint32_t>(k.dwControlKeyState)};
        if (const std::optional<BiosKey> key = BiosKeyForConsole(event)) {
          for (int n = std::max<int>(k.wRepeatCount, 1); n > 0; --n) keys_.push_back(*key);
        }
      } else if (r.EventType == WINDOW_BUFFER_SIZE_EVENT) {
        NoteResize(r.Event.WindowBufferSizeEvent.dwSize);
      }
    }
  }

  HANDLE input_ = INVALID_HANDLE_VALUE;
  HANDLE user_ = INVALID_HANDLE_VALUE;
  HANDLE own_ = INVALID_HANDLE_VALUE;
  int window_columns_ = kScreenColumns;
  std::unique_ptr<ConsoleScreens> screens_;
  std::unique_ptr<ConsoleHandover> handover_;
  std::vector<Cell> shown_;
  std::deque<BiosKey> keys_;
  ConsolePrinter printer_;
  ConsoleFileSystem files_;
  ConsoleProcess process_;
  NoExpandedMemory ems_;
  int pending_rows_ = 0;
  bool resize_unreported_ = false;
  uint64_t last_present_ms_ = 0;
};

}  // namespace

std::unique_ptr<Platform> MakeNativePlatform(std::string* error) {
  auto platform = std::make_unique<ConsolePlatform>();
  if (!platform->Start(error)) return nullptr;
  return platform;
}
