/*
 * Sends print bytes to a command's pipe, a file or device, or the default printer, in that order
 * of preference. Open reads LPT1 afresh and leaves its choice in the handles: file_ for a path,
 * file_ and command_ for a command, printer_ for the spooler. Write goes by whichever handle is
 * set, and Close releases them and sets them back to null.
 */
#include "platform/console/console_printer.h"

#include <windows.h>
#include <winspool.h>

#include "platform/console/console_command_line.h"
#include "platform/console/console_process.h"
#include "platform/console/console_text.h"

namespace {

// The words of LPT1's command, or its path; both empty without LPT1.
PortTarget Target() {
  bool found = false;
  return PortTargetFor(ConsoleGetEnv("LPT1", &found));
}

HANDLE OpenPortFile(const std::string& path) {
  // A print file is created when missing, and appended to.
  HANDLE h = CreateFileW(WideFromUtf8(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                         OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  // A new handle starts at offset 0, where writing would overwrite earlier prints. The result is
  // not checked, so a failed seek does not fail the open.
  if (h != INVALID_HANDLE_VALUE) SetFilePointerEx(h, LARGE_INTEGER{}, nullptr, FILE_END);
  return h;
}

std::wstring DefaultPrinter() {
  DWORD size = 0;
  // Called without a buffer only to learn the size, which counts the terminating null: a
  // five-letter name gives 6, and the resize below cuts it back to 5.
  GetDefaultPrinterW(nullptr, &size);
  if (size == 0) return L"";
  std::wstring name(size, L'\0');
  if (!GetDefaultPrinterW(name.data(), &size)) return L"";
  name.resize(size > 0 ? size - 1 : 0);
  return name;
}

// The program of a command's first word: as written when it names a file, else found the way
// the system finds programs (the directories of PATH, ".exe" added).
std::string CommandProgram(const std::string& word) {
  for (const std::string& name : ProgramNameTries(word)) {
    if (GetFileAttributesW(WideFromUtf8(name).c_str()) != INVALID_FILE_ATTRIBUTES) return name;
  }
  wchar_t found[MAX_PATH];
  const DWORD n =
      SearchPathW(nullptr, WideFromUtf8(word).c_str(), L".exe", MAX_PATH, found, nullptr);
  // When the buffer is too small, n is the size needed, not a length, so MAX_PATH or more counts
  // as not found.
  return n > 0 && n < MAX_PATH ? Utf8FromWide(std::wstring_view(found, n)) : "";
}

}  // namespace

// A command is only looked up, not started, but a path is really opened, so a missing print file
// is created here. For the default printer a name is enough; Open can still fail.
bool ConsolePrinter::Ready() {
  const PortTarget target = Target();
  if (!target.command.empty()) return !CommandProgram(target.command.front()).empty();
  if (!target.path.empty()) {
    HANDLE h = OpenPortFile(target.path);
    if (h == INVALID_HANDLE_VALUE) return false;
    CloseHandle(h);
    return true;
  }
  return !DefaultPrinter().empty();
}

bool ConsolePrinter::Open() {
  // A printer_ left from an earlier job would take the bytes meant for a new file_, since Write
  // tries it first.
  Close();
  const PortTarget target = Target();
  if (!target.command.empty()) {
    const std::string program = CommandProgram(target.command.front());
    if (program.empty()) return false;
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE read_end, write_end;
    if (!CreatePipe(&read_end, &write_end, &inherit, 0)) return false;
    // A child holding its own copy of the writing end would never see the end of its input.
    SetHandleInformation(write_end, HANDLE_FLAG_INHERIT, 0);  // only the reading end goes over
    const std::vector<std::string> args(target.command.begin() + 1, target.command.end());
    const ConsoleChild child = StartConsoleChild(program, args, read_end);
    // With this copy kept open, writes after the command's death would fill the pipe and block
    // instead of failing.
    CloseHandle(read_end);
    if (child.process == nullptr) {
      CloseHandle(write_end);
      return false;
    }
    file_ = write_end;
    command_ = child.process;
    return true;
  }
  if (!target.path.empty()) {
    HANDLE h = OpenPortFile(target.path);
    if (h == INVALID_HANDLE_VALUE) return false;
    file_ = h;
    return true;
  }
  std::wstring name = DefaultPrinter();
  HANDLE printer = nullptr;
  if (name.empty() || !OpenPrinterW(name.data(), &printer, nullptr)) return false;
  DOC_INFO_1W doc{};
  wchar_t doc_name[] = L"Document";
  wchar_t raw[] = L"RAW";
  doc.pDocName = doc_name;
  doc.pDatatype = raw;
  if (StartDocPrinterW(printer, 1, reinterpret_cast<LPBYTE>(&doc)) == 0) {
    ClosePrinter(printer);
    return false;
  }
  StartPagePrinter(printer);
  printer_ = printer;
  return true;
}

bool ConsolePrinter::Write(std::string_view bytes) {
  // A write may take only part: if 600 of 1000 bytes go, the next turn offers the other 400. A
  // turn that takes nothing fails, as the loop would otherwise not end. Without an open port, ok
  // stays false.
  while (!bytes.empty()) {
    DWORD n = 0;
    const DWORD count = static_cast<DWORD>(bytes.size());
    bool ok = false;
    if (printer_ != nullptr) {
      ok = WritePrinter(static_cast<HANDLE>(printer_), const_cast<char*>(bytes.data()), count, &n);
    } else if (file_ != nullptr) {
      ok = WriteFile(static_cast<HANDLE>(file_), bytes.data(), count, &n, nullptr);
    }
    if (!ok || n == 0) return false;
    bytes.remove_prefix(n);
  }
  return true;
}

void ConsolePrinter::Close() {
  if (printer_ != nullptr) {
    EndPagePrinter(static_cast<HANDLE>(printer_));
    EndDocPrinter(static_cast<HANDLE>(printer_));
    ClosePrinter(static_cast<HANDLE>(printer_));
    printer_ = nullptr;
  }
  if (file_ != nullptr) {
    CloseHandle(static_cast<HANDLE>(file_));
    file_ = nullptr;
  }
  if (command_ != nullptr) {
    CloseHandle(static_cast<HANDLE>(command_));  // the command goes on to the end of its input
    command_ = nullptr;
  }
}

// Has to come before Close, which drops the process handle. An exit code of 2 gives kFailed; a
// command still running, or ended with 0, gives kDone.
PrinterFlushResult ConsolePrinter::PrinterFlush() {
  if (command_ != nullptr) {
    DWORD code = STILL_ACTIVE;
    if (GetExitCodeProcess(static_cast<HANDLE>(command_), &code) && code != STILL_ACTIVE &&
        code != 0) {
      return PrinterFlushResult::kFailed;
    }
  }
  return PrinterFlushResult::kDone;
}
