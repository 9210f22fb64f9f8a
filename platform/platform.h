// The seam between the viewer and the machine it runs on, by role: the video adapter and its
// screen, the keyboard, the clock, the printer port, files, the process (environment and
// child programs) and expanded memory, handed out by one Platform. Implementations: the
// terminal one (terminfo and POSIX, here) and an in-memory one for tests (testing/).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_conventions.h"

constexpr int kScreenColumns = 80;
constexpr int kMaxScreenRows = 255;

/// One character cell of video memory: a code page 437 byte and its attribute.
struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;

  bool operator==(const Cell&) const = default;
};

/// Registers of a video BIOS call (interrupt 10h), with their 8-bit halves.
struct VideoRegs {
  uint16_t ax = 0, bx = 0, cx = 0, dx = 0;

  uint8_t al() const { return ax & 0xFF; }
  uint8_t ah() const { return ax >> 8; }
  uint8_t bl() const { return bx & 0xFF; }
  uint8_t bh() const { return bx >> 8; }
  uint8_t cl() const { return cx & 0xFF; }
  uint8_t ch() const { return cx >> 8; }
  uint8_t dl() const { return dx & 0xFF; }
  uint8_t dh() const { return dx >> 8; }
  void set_al(uint8_t v) { ax = (ax & 0xFF00) | v; }
  void set_ah(uint8_t v) { ax = (ax & 0x00FF) | (v << 8); }
  void set_bl(uint8_t v) { bx = (bx & 0xFF00) | v; }
  void set_bh(uint8_t v) { bx = (bx & 0x00FF) | (v << 8); }
  void set_cl(uint8_t v) { cx = (cx & 0xFF00) | v; }
  void set_ch(uint8_t v) { cx = (cx & 0x00FF) | (v << 8); }
  void set_dl(uint8_t v) { dx = (dx & 0xFF00) | v; }
  void set_dh(uint8_t v) { dx = (dx & 0x00FF) | (v << 8); }
};

/// A key as the keyboard BIOS reports it: the character byte (0 for an extended key) and
/// the scan code. `resized` marks no key at all: the terminal changed size (only reported
/// to a reader that asked for it).
struct BiosKey {
  uint8_t ascii = 0;
  uint8_t scan = 0;
  bool resized = false;

  bool operator==(const BiosKey&) const = default;
};

struct Date {
  int year = 1980, month = 1, day = 1;
};

/// What a file name refers to.
struct FileInfo {
  bool exists = false;
  bool regular = false;
  bool directory = false;
  bool owned_by_user = false;
  bool executable = false;
  int64_t size = 0;
  Date modified;                   // local time
  uint64_t device = 0, inode = 0;  // which file it is; both 0 when it does not exist
};

enum class FileMode {
  kRead,             // existing file, reading
  kCreate,           // create, or truncate an existing file; writing
  kAppend,           // existing file, writing at its end (reading allowed)
  kCreateExclusive,  // a new file only, never through a link, mode 0600; reading and writing
};

/// How waiting for the printer port to take its bytes ended.
enum class PrinterFlushResult {
  kDone,        // every byte is out
  kKeyWaiting,  // a key came first; the port still holds bytes
  kFailed,      // the port failed: a write error, or its command ended in failure
};

/// The display class the terminal (or a test) offers: what the emulated video BIOS answers.
enum class DisplayClass {
  kVgaColour,   // 16 or more colours: adapter code 8
  kCga,         // 8 to 15 colours: adapter code 2, no EGA BIOS
  kMonochrome,  // NO_COLOR or fewer than 8 colours: monochrome adapter in mode 7
};

// Each role is an interface of its own, so that an implementation can take a role from a
// shared part (the POSIX files serve the terminal and the in-memory platform alike). Method
// names are unique across the roles: one class may play several roles at once.

/// The emulated video adapter and the screen it is shown on.
class VideoAdapter {
 public:
  virtual ~VideoAdapter() = default;

  /// The 80 x rows cells of the current text mode, row after row.
  virtual Cell* VideoMemory() = 0;
  /// Rows of the current text mode (the terminal's rows at the last mode set, at most 255).
  virtual int TextRows() = 0;
  /// A video BIOS service (interrupt 10h): 00h set mode, 01h cursor shape, 02h/03h cursor
  /// position, 06h/07h scroll a window up/down, 0Fh current mode, 10h/03h blink toggle,
  /// 11h font loads, 12h EGA information and addressing control, 1Ah display combination,
  /// 1Ch state buffer size. Unsupported services leave the registers as they were.
  virtual void VideoBios(VideoRegs& regs) = 0;
  /// The BIOS equipment word (interrupt 11h).
  virtual uint16_t EquipmentWord() = 0;
  /// The CGA mode control (3D8h) and status (3DAh) registers.
  virtual void WritePort(uint16_t port, uint8_t value) = 0;
  virtual uint8_t ReadPort(uint16_t port) = 0;
  /// Takes on the terminal's present size as the size of the text mode (after a resize).
  virtual void AdoptTerminalSize() = 0;

  // ---- Full-screen mode ----
  /// Hands the terminal back: normal mode, cursor shown, the user's own colours.
  virtual void LeaveScreen() = 0;
  /// Takes the terminal again and redraws it from video memory.
  virtual void EnterScreen() = 0;
  /// The terminal's bell (the PC speaker's beep).
  virtual void Beep() = 0;
  /// A line for the user outside full-screen mode (after LeaveScreen), on a fresh line.
  virtual void WriteOutsideScreen(std::string_view line) = 0;
  /// Outside full-screen mode: `prompt` on a fresh line, centred in 80 columns in the PC
  /// attribute `attr`, then a wait for one key read in raw mode; the key has no effect.
  virtual void PauseOutsideScreen(std::string_view prompt, uint8_t attr) = 0;
};

/// The keyboard. Video memory is presented before any wait or poll.
class Keyboard {
 public:
  virtual ~Keyboard() = default;

  /// Waits for a key. With wake_on_resize, a change of terminal size ends the wait too.
  virtual BiosKey ReadKey(bool wake_on_resize = false) = 0;
  /// Whether a key is waiting; never blocks.
  virtual bool KeyWaiting() = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;

  virtual uint64_t NowMs() = 0;
  /// Presents video memory, then waits.
  virtual void Sleep(int ms) = 0;
  virtual Date Today() = 0;
};

/// The first printer port.
class Printer {
 public:
  virtual ~Printer() = default;

  virtual bool PrinterReady() = 0;
  virtual bool PrinterOpen() = 0;
  /// Hands the bytes to the port. Waits while the port is far behind, but never once a key
  /// is waiting: the bytes are then kept for later writes or PrinterFlush. False when the
  /// port has failed (a write error); it stays open.
  virtual bool PrinterWrite(std::string_view bytes) = 0;
  /// Waits until the port has taken every byte it holds, or a key is waiting, or it fails.
  virtual PrinterFlushResult PrinterFlush() = 0;
  /// Closes the port; bytes it still holds are dropped. A command that is still running is
  /// left to finish on the end of its input.
  virtual void PrinterClose() = 0;
};

/// Files, names as typed, relative to the current directory.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  /// A handle of 0 or more, or -1 when the file cannot be opened so.
  virtual int FileOpen(const std::string& name, FileMode mode) = 0;
  /// Why the last FileOpen failed, in the system's words ("Permission denied"); empty after
  /// one that succeeded.
  virtual std::string OpenFailure() = 0;
  /// Bytes moved, or -1 on an error.
  virtual int FileRead(int handle, void* buffer, int count) = 0;
  virtual int FileWrite(int handle, const void* buffer, int count) = 0;
  virtual bool FileSeek(int handle, int64_t position) = 0;
  virtual int64_t FileLength(int handle) = 0;
  virtual bool FileTruncate(int handle, int64_t length) = 0;
  /// Commits the file's data to the disk.
  virtual bool FileSync(int handle) = 0;
  virtual bool FileClose(int handle) = 0;
  virtual bool FileDelete(const std::string& name) = 0;
  virtual FileInfo FileStat(const std::string& name) = 0;  // never follows a final link
  /// What the name leads to, links followed (for finding programs and help files).
  virtual FileInfo FileStatTarget(const std::string& name) = 0;
  virtual std::vector<std::string> ListDirectory(const std::string& dir) = 0;
  /// The entries of dir spelled like name but for the case of "a".."z", sorted.
  virtual std::vector<std::string> NamesIgnoringCase(const std::string& dir,
                                                     std::string_view name) = 0;
  virtual std::string CurrentDirectory() = 0;
  /// Free bytes on the file system that holds dir, or -1.
  virtual int64_t FreeSpace(const std::string& dir) = 0;
  virtual bool DirectoryWritable(const std::string& dir) = 0;
};

/// The viewer's process: its environment, and the child programs it runs.
class Process {
 public:
  virtual ~Process() = default;

  /// The variable's value; `found` tells an empty value from a missing one.
  virtual std::string GetEnv(const std::string& name, bool* found = nullptr) = 0;
  /// The directory that holds the running program's own executable; "" when it is not known.
  virtual std::string ExecutableDirectory() = 0;
  /// Runs a program (no shell) with the viewer's environment and the terminal, and waits.
  /// 0 when it was started, 2 not found, 5 not allowed, 8 out of memory, 11 not an
  /// executable format, 1 any other failure. The caller leaves and re-enters the screen.
  /// A signal that ends the program while the child runs is passed on to the child.
  virtual int RunChild(const std::string& path, const std::vector<std::string>& args) = 0;
  /// Whether this machine runs programs at all (a web page does not); RunChild is only
  /// asked where it does.
  virtual bool RunsPrograms() { return true; }
  /// The file that a signal or a fatal error ending the program deletes first (the swap
  /// file while it exists); "" names none.
  virtual void DeleteOnAbnormalEnd(const std::string& name) = 0;
  /// The id of the viewer's own process.
  virtual int ProcessId() = 0;
  /// Whether a process of that id runs now (one of another user counts as running).
  virtual bool ProcessRunning(int id) = 0;
  /// How text for a person to read is written here: the line end, and UTF-8 or the code
  /// page 437 bytes as stored (the locale of the environment decides).
  virtual TextConventions TextForPeople() = 0;
};

/// An expanded memory manager with one physical page in use.
class ExpandedMemory {
 public:
  virtual ~ExpandedMemory() = default;

  virtual bool EmsPresent() = 0;
  virtual bool EmsAllocate(int pages, uint16_t* handle) = 0;
  /// 0 when no page frame can be had.
  virtual uint16_t EmsPageFrameSegment() = 0;
  /// Maps a logical page of the handle into physical page 0; false when it cannot.
  virtual bool EmsMapPage(uint16_t handle, int logical_page) = 0;
  /// The 16,384 bytes of physical page 0.
  virtual uint8_t* EmsFrame() = 0;
  virtual void EmsSaveMap(uint16_t handle) = 0;
  virtual void EmsRestoreMap(uint16_t handle) = 0;
  virtual void EmsFree(uint16_t handle) = 0;
};

/// The machine: hands out its roles, each for as long as the platform lives.
class Platform {
 public:
  virtual ~Platform() = default;

  virtual VideoAdapter& adapter() = 0;
  virtual Keyboard& keyboard() = 0;
  virtual Clock& clock() = 0;
  virtual Printer& printer() = 0;
  virtual FileSystem& files() = 0;
  virtual Process& process() = 0;
  virtual ExpandedMemory& ems() = 0;
};

/// The terminal implementation on /dev/tty; null with *error set when there is no terminal.
std::unique_ptr<Platform> MakeTerminalPlatform(std::string* error);
