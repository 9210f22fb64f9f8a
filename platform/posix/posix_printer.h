// The printer role on POSIX. The first printer port: the device or file named by LPT1, or a
// command (LPT1='|words') that receives the bytes on its standard input; without LPT1 the
// usual printer devices.
#pragma once

#include <sys/types.h>

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

/// Where the port's bytes go: a path, or the words of a command.
struct PrinterTarget {
  std::string path;
  std::vector<std::string> command;
  /// The path may be created as a print file (an LPT1 path). A printer device tried without
  /// LPT1 is used only when it exists as a character device.
  bool may_create = true;

  bool operator==(const PrinterTarget&) const = default;
};

/// The devices tried, in order, when LPT1 is not set.
inline constexpr const char* kFallbackPrinters[] = {"/dev/usb/lp0", "/dev/lp0"};

/// The words of a command line split at runs of spaces (no quoting, no shell).
std::vector<std::string> SplitCommandWords(std::string_view line);

/// The target that LPT1 names. Without LPT1 (null): the first of the fallbacks that is a
/// character device, or else the last of them, which is then not ready.
PrinterTarget PrinterTargetFor(const char* lpt1,
                               std::span<const char* const> fallbacks = kFallbackPrinters);

/// How a wait for the port ended.
enum class PortWait {
  kWritable,    // the port takes bytes again, or has failed (Push tells)
  kOtherReady,  // one of the other descriptors is readable
  kTimeout,
};

/// What a wait for the port watches besides the port: the keyboard. `fds` become readable
/// when a key may have come; `key_waiting` tells whether one has (it is asked at least every
/// `interval_ms`).
struct KeyWatch {
  std::function<bool()> key_waiting;
  std::vector<int> fds;
  int interval_ms = 40;
};

/// The printer role on POSIX: the port that LPT1 names, opened for each print. An open port
/// writes without ever blocking: bytes it cannot take at once are kept, and are written as
/// the port takes them while the keyboard is watched (PrinterWrite, PrinterFlush), or by the
/// owner (Push, WaitWritable).
class PrinterPort : public Printer {
 public:
  PrinterPort() = default;
  ~PrinterPort() override;
  PrinterPort(const PrinterPort&) = delete;
  PrinterPort& operator=(const PrinterPort&) = delete;

  /// Whether the target can be opened for writing (a command: it exists and may be run).
  static bool Ready(const PrinterTarget& target);
  bool Open(const PrinterTarget& target);
  /// Keeps the bytes and writes what the port takes now. False when a write has failed
  /// (the port stays open, and every later write fails too).
  bool Write(std::string_view bytes);
  /// Writes what the port takes now of the bytes it keeps; false when a write has failed.
  bool Push();
  /// Bytes kept that the port has not taken yet.
  size_t pending() const { return pending_.size() - sent_; }
  /// Waits up to timeout_ms (-1: no limit) until the port can take bytes or one of
  /// `others` is readable.
  PortWait WaitWritable(std::span<const int> others, int timeout_ms);
  /// Whether the port's command has already ended in failure (an exit status other than 0,
  /// or a signal). A command that ended is reaped.
  bool CommandFailed();
  /// Closes the port and drops the bytes it still keeps. A command that is still running
  /// is left to finish its job on the end of its input, as a spooler does.
  void Close();
  /// Commands left running by Close: each gets until grace_ms from now to end, then
  /// SIGTERM, and SIGKILL half a second later. Returns when all have ended.
  void EndCommands(int grace_ms);
  bool is_open() const { return fd_ >= 0; }
  /// Commands left running by Close and not yet seen to end.
  size_t commands_left() const { return lingering_.size(); }

  /// The keyboard that waits for the port watch; without one they watch nothing else.
  void WatchKeys(KeyWatch watch) { watch_ = std::move(watch); }

  // The role, on the target that LPT1 names now.
  bool PrinterReady() override;
  bool PrinterOpen() override;
  /// Write, then waits while the port holds more than kBehindBytes, until a key is waiting
  /// (the bytes are kept). False when the port failed.
  bool PrinterWrite(std::string_view bytes) override;
  /// Waits until the port has taken every byte, a key is waiting, or it fails; a command
  /// that has ended in failure counts as failed.
  PrinterFlushResult PrinterFlush() override;
  void PrinterClose() override { Close(); }

  /// How far the port may fall behind before a write waits.
  static constexpr size_t kBehindBytes = 4096;

 private:
  void ReapLingering();
  // Waits until the port takes bytes again (false) or a key is waiting (true).
  bool WaitForPortOrKey();

  int fd_ = -1;
  pid_t command_ = -1;
  std::string pending_;
  size_t sent_ = 0;  // bytes of pending_ already written
  bool failed_ = false;
  std::vector<pid_t> lingering_;
  KeyWatch watch_;
};
