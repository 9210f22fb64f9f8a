// The console platform in process, on a real console (run under Wine in a pseudo-terminal by
// wine_e2e_test): which screen buffer is active as the viewer enters and leaves full-screen
// mode and ends, and a window resize as the console reports it. Prints one line per failed
// check and "console probe: N checks passed" on the user's buffer at the end; exits 1 on a
// failure.
#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/native_platform.h"
#include "platform/pc_keys.h"

namespace {

int g_checks = 0, g_failures = 0;
std::string g_report;

void Check(bool ok, const char* what) {
  ++g_checks;
  if (!ok) {
    ++g_failures;
    g_report += std::string("FAILED: ") + what + "\r\n";
  }
}

// The character at a cell of whatever buffer the console shows now.
wchar_t ShownAt(SHORT col, SHORT row) {
  HANDLE active =
      CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  wchar_t ch = 0;
  DWORD n = 0;
  ReadConsoleOutputCharacterW(active, &ch, 1, COORD{col, row}, &n);
  CloseHandle(active);
  return ch;
}

void Inject(const INPUT_RECORD& record) {
  DWORD written = 0;
  WriteConsoleInputW(GetStdHandle(STD_INPUT_HANDLE), &record, 1, &written);
}

void InjectKey(WORD vk, wchar_t ch) {
  INPUT_RECORD r{};
  r.EventType = KEY_EVENT;
  r.Event.KeyEvent.bKeyDown = TRUE;
  r.Event.KeyEvent.wRepeatCount = 1;
  r.Event.KeyEvent.wVirtualKeyCode = vk;
  r.Event.KeyEvent.uChar.UnicodeChar = ch;
  Inject(r);
}

void InjectResize(SHORT columns, SHORT rows) {
  INPUT_RECORD r{};
  r.EventType = WINDOW_BUFFER_SIZE_EVENT;
  r.Event.WindowBufferSizeEvent.dwSize = COORD{columns, rows};
  Inject(r);
}

}  // namespace

int main() {
  // The user's buffer, marked so that it can be told from the viewer's.
  HANDLE user = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  DWORD n = 0;
  FillConsoleOutputCharacterW(user, L'U', 1, COORD{0, 0}, &n);

  std::string error;
  std::unique_ptr<Platform> platform = MakeNativePlatform(&error);
  if (!platform) {
    std::printf("console probe: no platform: %s\n", error.c_str());
    return 1;
  }
  VideoAdapter& video = platform->adapter();
  Keyboard& keyboard = platform->keyboard();
  Check(ShownAt(0, 0) != L'U', "the viewer's own buffer is active from the start");

  // A presented cell, and a key through the console's input.
  video.VideoMemory()[0] = Cell{'V', 0x1F};
  InjectKey(VK_NEXT, 0);
  const BiosKey pgdn = keyboard.ReadKey();
  Check(pgdn.ascii == 0 && pgdn.scan == keys::kPgDn, "PgDn arrives as its extended code");
  Check(ShownAt(0, 0) == L'V', "video memory is presented at the wait");

  // A child's run: the user's buffer for it, the viewer's again afterwards, redrawn.
  video.LeaveScreen();
  Check(ShownAt(0, 0) == L'U', "leaving full-screen mode shows the user's buffer");
  video.EnterScreen();
  Check(ShownAt(0, 0) == L'V', "entering again shows the viewer's buffer, redrawn");

  // A resize: reported to a wait that asks for it, taken on by AdoptTerminalSize.
  const int rows_before = video.TextRows();
  InjectResize(80, 40);
  InjectKey('A', L'a');
  const BiosKey resized = keyboard.ReadKey(/*wake_on_resize=*/true);
  Check(resized.resized, "a buffer-size event wakes a wait that asks for resizes");
  Check(video.TextRows() == rows_before, "the rows stay until the size is adopted");
  video.AdoptTerminalSize();
  Check(video.TextRows() == 40, "the new size has the window's 40 rows");
  video.VideoMemory()[39 * kScreenColumns + 79] = Cell{'Z', 0x07};
  const BiosKey after = keyboard.ReadKey(/*wake_on_resize=*/true);
  Check(!after.resized && after.ascii == 'a', "the key typed after the resize follows it");
  Check(ShownAt(79, 39) == L'Z', "the last cell of the 40th row is presented");
  InjectResize(80, 10);
  InjectKey('B', L'b');
  Check(keyboard.ReadKey(true).resized, "a smaller window is reported as well");
  video.AdoptTerminalSize();
  Check(video.TextRows() == 24, "a window of 10 rows gives the fewest rows, 24");
  Check(keyboard.ReadKey(false).ascii == 'b', "a wait that takes no resizes gets the key");

  platform.reset();
  Check(ShownAt(0, 0) == L'U', "the user's buffer is back at the end");
  g_report += "console probe: " + std::to_string(g_checks - g_failures) + " of " +
              std::to_string(g_checks) + " checks passed\r\n";
  WriteConsoleA(user, g_report.data(), static_cast<DWORD>(g_report.size()), &n, nullptr);
  return g_failures == 0 ? 0 : 1;
}
