// The first printer port on Windows: the file or device named by LPT1, or a command
// (LPT1='|words') that receives the bytes on its standard input; without LPT1 the default
// printer, through the spooler in raw mode, a job per print.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

// The port's writes wait until the bytes are taken (a file, a pipe, the spooler); they do not
// watch the keyboard meanwhile.
class ConsolePrinter : public Printer {
 public:
  ConsolePrinter() = default;
  ~ConsolePrinter() override { Close(); }
  ConsolePrinter(const ConsolePrinter&) = delete;
  ConsolePrinter& operator=(const ConsolePrinter&) = delete;

  /// Whether the port LPT1 names (or the default printer) can be written to now.
  bool Ready();
  bool Open();
  /// Writes all the bytes; false when a write failed (the port stays open).
  bool Write(std::string_view bytes);
  /// Closes the port: a spooler job is ended (and so printed); a command still running is
  /// left to finish on the end of its input.
  void Close();

  // The role, on the port that LPT1 names now.
  bool PrinterReady() override { return Ready(); }
  bool PrinterOpen() override { return Open(); }
  bool PrinterWrite(std::string_view bytes) override { return Write(bytes); }
  /// Every byte is out once a write returns; a command that has ended with a failure fails it.
  PrinterFlushResult PrinterFlush() override;
  void PrinterClose() override { Close(); }

 private:
  void* file_ = nullptr;     // the LPT1 file or device, or the pipe into the command
  void* command_ = nullptr;  // the command's process
  void* printer_ = nullptr;  // the spooler's printer with a document started
};
