/*
 * Starts child programs, reads the environment and the program's own directory, and tells whether
 * a process id still runs. RunChild goes through RunConsoleChild to StartConsoleChild, whose
 * handle is waited for and closed, and a failed start becomes a small run result. The file to
 * delete on an abnormal end is shared between threads under g_abandoned_lock.
 */
#include "platform/console/console_process.h"

#include <windows.h>

#include "platform/console/console_command_line.h"
#include "platform/console/console_text.h"

namespace {

constexpr int kBadFormat = 11;

// The file that an abnormal end deletes, as a wide path; guarded, as the console's control
// handler runs on a thread of its own.
SRWLOCK g_abandoned_lock = SRWLOCK_INIT;
std::wstring g_abandoned_file;

}  // namespace

std::atomic<bool> ConsoleProcess::child_running_{false};

std::string ConsoleProcess::ExecutableDirectory() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return "";
    // A path that does not fit is cut off and the buffer's size returned, so only a smaller n
    // means a whole path; otherwise the buffer doubles, 260 to 520.
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);
  }
  const size_t cut = path.find_last_of(L"\\/");
  return cut == std::wstring::npos ? "" : Utf8FromWide(path.substr(0, cut));
}

int ConsoleProcess::RunChild(const std::string& path, const std::vector<std::string>& args) {
  child_running_.store(true);
  const int result = RunConsoleChild(path, args);
  child_running_.store(false);
  return result;
}

// One name is held at a time: a new one replaces the last, and an empty one cancels the deletion.
void ConsoleProcess::DeleteOnAbnormalEnd(const std::string& name) {
  std::wstring wide = name.empty() ? L"" : WideFromUtf8(name);
  if (!wide.empty()) {
    // The full path: the current directory may not be the same when the end comes.
    wchar_t full[MAX_PATH];
    const DWORD n = GetFullPathNameW(wide.c_str(), MAX_PATH, full, nullptr);
    if (n > 0 && n < MAX_PATH) wide.assign(full, n);
  }
  AcquireSRWLockExclusive(&g_abandoned_lock);
  g_abandoned_file = std::move(wide);
  ReleaseSRWLockExclusive(&g_abandoned_lock);
}

void ConsoleProcess::DeleteAbandonedFile() {
  AcquireSRWLockExclusive(&g_abandoned_lock);
  if (!g_abandoned_file.empty()) DeleteFileW(g_abandoned_file.c_str());
  g_abandoned_file.clear();
  ReleaseSRWLockExclusive(&g_abandoned_lock);
}

int RunResultForWindowsError(uint32_t error) {
  switch (error) {
    case ERROR_BAD_EXE_FORMAT:
    case ERROR_EXE_MACHINE_TYPE_MISMATCH:
    case ERROR_INVALID_EXE_SIGNATURE:
      return kBadFormat;
    case ERROR_OUTOFMEMORY:
      return ERROR_NOT_ENOUGH_MEMORY;  // 14 and 8 are both "memory short" to the viewer
    default:
      break;
  }
  // 0 would read as a successful start, so it becomes 1; 65535 is the largest number passed on.
  if (error == 0 || error > 0xFFFF) return 1;
  return static_cast<int>(error);
}

ConsoleChild StartConsoleChild(const std::string& path, const std::vector<std::string>& args,
                               void* std_in) {
  ConsoleChild child;
  const std::wstring application = WideFromUtf8(path);
  std::wstring command_line = WideFromUtf8(CommandLineFor(path, args));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  if (std_in != nullptr) {
    // This flag makes the child take all three streams from startup, so output and error must be
    // filled in too.
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = static_cast<HANDLE>(std_in);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  }
  PROCESS_INFORMATION info{};
  if (!CreateProcessW(application.c_str(), command_line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                      nullptr, &startup, &info)) {
    child.error = GetLastError();
    return child;
  }
  CloseHandle(info.hThread);
  child.process = info.hProcess;
  return child;
}

int RunConsoleChild(const std::string& path, const std::vector<std::string>& args) {
  // CreateProcessW would hand a batch file to the command interpreter, so it is refused before the
  // call.
  if (IsBatchFile(path)) return kBadFormat;
  const ConsoleChild child = StartConsoleChild(path, args);
  if (child.process == nullptr) return RunResultForWindowsError(child.error);
  WaitForSingleObject(child.process, INFINITE);
  CloseHandle(child.process);
  return 0;
}

std::string ConsoleGetEnv(const std::string& name, bool* found) {
  const std::wstring wide_name = WideFromUtf8(name);
  std::wstring value(256, L'\0');
  for (;;) {
    // An empty value also returns 0, and a stale error from an earlier call could then make it
    // look missing.
    SetLastError(0);
    const DWORD n =
        GetEnvironmentVariableW(wide_name.c_str(), value.data(), static_cast<DWORD>(value.size()));
    if (n == 0) {
      const bool exists = GetLastError() != ERROR_ENVVAR_NOT_FOUND;
      if (found != nullptr) *found = exists;
      return "";
    }
    if (n < value.size()) {
      value.resize(n);
      if (found != nullptr) *found = true;
      return Utf8FromWide(value);
    }
    // When the buffer is too small, n counts the ending null: a value of 256 characters gives 257,
    // and the next pass returns 256, which fits.
    value.resize(n);
  }
}

int ConsoleProcess::ProcessId() { return static_cast<int>(GetCurrentProcessId()); }

bool ConsoleProcess::ProcessRunning(int id) {
  if (id <= 0) return false;
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(id));
  // Being denied access still shows that the process exists.
  if (process == nullptr) return GetLastError() == ERROR_ACCESS_DENIED;
  DWORD code = 0;
  // An ended process can still be opened while someone holds a handle to it, so its exit code
  // decides.
  const bool running = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
  CloseHandle(process);
  return running;
}
