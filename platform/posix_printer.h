// The printer role on POSIX. The first printer port: the device or file named by LPT1, or a
// command (LPT1='|words') that receives the bytes on its standard input; without LPT1 the
// usual printer devices.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

/// Where the port's bytes go: a path, or the words of a command.
struct PrinterTarget {
  std::string path;
  std::vector<std::string> command;

  bool operator==(const PrinterTarget&) const = default;
};

/// The words of a command line split at runs of spaces (no quoting, no shell).
std::vector<std::string> SplitCommandWords(std::string_view line);

/// The target that LPT1 names (null: LPT1 is not set, so /dev/usb/lp0 if it exists, else
/// /dev/lp0).
PrinterTarget PrinterTargetFor(const char* lpt1);

/// The printer role on POSIX: the port that LPT1 names, opened for each print.
class PrinterPort : public Printer {
 public:
  PrinterPort() = default;
  ~PrinterPort() override { Close(); }
  PrinterPort(const PrinterPort&) = delete;
  PrinterPort& operator=(const PrinterPort&) = delete;

  /// Whether the target can be opened for writing (a command: it exists and may be run).
  static bool Ready(const PrinterTarget& target);
  bool Open(const PrinterTarget& target);
  /// Writes all the bytes; false when a write failed (the port stays open).
  bool Write(std::string_view bytes);
  /// Closes the port; a command is waited for after its input is closed.
  void Close();
  bool is_open() const { return fd_ >= 0; }

  // The role, on the target that LPT1 names now.
  bool PrinterReady() override;
  bool PrinterOpen() override;
  bool PrinterWrite(std::string_view bytes) override { return Write(bytes); }
  void PrinterClose() override { Close(); }

 private:
  int fd_ = -1;
  pid_t command_ = -1;
};
