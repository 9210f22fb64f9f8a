// The first printer port on Windows: the file or device named by LPT1, or a command
// (LPT1='|words') that receives the bytes on its standard input; without LPT1 the default
// printer, through the spooler in raw mode, a job per print.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class ConsolePrinter {
 public:
  ConsolePrinter() = default;
  ~ConsolePrinter() { Close(); }
  ConsolePrinter(const ConsolePrinter&) = delete;
  ConsolePrinter& operator=(const ConsolePrinter&) = delete;

  /// Whether the port LPT1 names (or the default printer) can be written to now.
  bool Ready();
  bool Open();
  /// Writes all the bytes; false when a write failed (the port stays open).
  bool Write(std::string_view bytes);
  /// Closes the port: a command is waited for after its input is closed, a spooler job is
  /// ended (and so printed).
  void Close();

 private:
  void* file_ = nullptr;     // the LPT1 file or device, or the pipe into the command
  void* command_ = nullptr;  // the command's process
  void* printer_ = nullptr;  // the spooler's printer with a document started
};
