// Arbitrary key sequences driving the whole viewer on the in-memory platform over a
// multi-section fixture: start-up, the key loop and every dialogue it opens.
//
// Input: three set-up bytes, then one key per byte.
//   byte 0: bits 0-1 the document (six sections; one part only; backdrop on and 26 sections;
//           uncompressed and 56 sections of long titles), bits 2-3 the rows (25, 43, 50, 24),
//           bits 4-5 the display (VGA, CGA, monochrome, VGA), bit 6 printer not ready, bit 7
//           expanded memory present.
//   byte 1: bits 0-1 OutputPermission (3, 2, 1, 0), bits 2-3 the child's start result
//           (0, 2, 5, 8), bits 4-5 the command line (none, "3", "99", two arguments),
//           bit 6 printer writes fail after 40, bit 7 no HELP.DOC.
//   byte 2: bit 0 swap names 1 (stale) and 2 (fresh) already held, bit 1 the terminal takes
//           50 rows while a child runs, bit 2 expanded memory without a page frame, bit 3 the
//           second expanded memory mapping fails, bit 4 the child truncates the swap files.
//   keys:   00h: the next key is typed ahead (a dialogue that polls sees it at once; other
//           keys only after 50 polls); 01h..7Fh the plain key of that character; 80h..BFh an
//           extended key from a table (arrows, PgUp/PgDn, Home/End, F1..F10, Alt-C,
//           Shift-Tab, Del, Ins, the Ctrl keys); C0h..EFh the plain key of that code page 437
//           character; F0h then any byte: that plain key; F1h then any byte: that extended scan
//           code; F2h..FFh the terminal changes size (24 to 255 rows).
// When the script is used up, the key loop and the section menu read "Q", which ends the
// program; any other dialogue reads Esc and Q in turn until it closes.
//
// After every key read the viewer's state is checked: FirstLine >= 1, ColOffset <= 193, a
// marked block in order, the video memory the size of the screen and the cursor on it; at
// each read of the key loop (or the section menu) no dialogue's traces: no pop-up open, the
// printer port closed, no swap space reserved, the console window the whole screen and the
// text cursor hidden. At the end the screen is handed back once more than it was taken.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/fuzz_documents.h"
#include "platform/pc_keys.h"
#include "testing/memory_platform.h"
#include "viewer/start_up.h"

namespace {

constexpr uint8_t kExtendedTable[] = {
    keys::kUp,
    keys::kDown,
    keys::kLeft,
    keys::kRight,
    keys::kPgUp,
    keys::kPgDn,
    keys::kHome,
    keys::kEnd,
    keys::kF1,
    keys::kF10,
    keys::kAltC,
    keys::kShiftTab,
    keys::kDel,
    keys::kIns,
    keys::kCtrlLeft,
    keys::kCtrlRight,
    keys::kCtrlHome,
    keys::kCtrlEnd,
    keys::kCtrlPgUp,
    keys::kCtrlPgDn,
    keys::kF2,
    keys::kF3,
    keys::kF4,
    keys::kF5,
    keys::kF6,
    keys::kF7,
    keys::kF8,
    keys::kF9,
    keys::kShiftF1,
    keys::kAltF1,
    keys::FKey(keys::kCtrlF1, 7),
    keys::FKey(keys::kAltF1, 10),
};
constexpr int kResizeRows[] = {24, 25, 26, 30, 43, 50, 60, 80, 100, 150, 200, 255, 25, 50};

struct ScriptItem {
  BiosKey key;
  int resize_rows = 0;       // instead of a key: the terminal takes this many rows
  bool typed_ahead = false;  // KeyWaiting sees the key at once, not only after kPollsPerKey
};

// Polls of KeyWaiting before a scripted key counts as typed: printing, sending and searching
// look for Esc between lines, and a script's later keys belong to later dialogues.
constexpr int kPollsPerKey = 50;

std::deque<ScriptItem> ParseScript(const uint8_t* data, size_t size) {
  std::deque<ScriptItem> script;
  bool typed_ahead = false;
  for (size_t i = 0; i < size; ++i) {
    const uint8_t b = data[i];
    if (b == 0x00) {
      typed_ahead = true;
      continue;
    }
    if (b < 0x80 || (b >= 0xC0 && b < 0xF0)) {
      script.push_back({keys::Plain(b)});
    } else if (b < 0xC0) {
      script.push_back({keys::Extended(kExtendedTable[(b - 0x80) % std::size(kExtendedTable)])});
    } else if (b == 0xF0 || b == 0xF1) {
      if (++i == size) break;
      script.push_back({b == 0xF0 ? keys::Plain(data[i]) : keys::Extended(data[i])});
    } else {
      script.push_back({BiosKey{}, kResizeRows[b - 0xF2]});
    }
    script.back().typed_ahead = typed_ahead;
    typed_ahead = false;
  }
  return script;
}

// The in-memory platform reading its keys from the script, with the checks at every read.
class ScriptedPlatform : public MemoryPlatform {
 public:
  ScriptedPlatform(MemoryPlatformOptions options, std::deque<ScriptItem> script)
      : MemoryPlatform(options), script_(std::move(script)) {}

  void Watch(Viewer* v) { viewer_ = v; }

  BiosKey ReadKey(bool wake_on_resize) override {
    if (viewer_ != nullptr) CheckState(wake_on_resize);
    polls_ = 0;
    while (!script_.empty()) {
      const ScriptItem item = script_.front();
      script_.pop_front();
      if (item.resize_rows == 0) return item.key;
      // Reported at once to a reader that wakes on it, else at the next one that does.
      Resize(item.resize_rows);
      if (wake_on_resize) return MemoryPlatform::ReadKey(true);
    }
    if (wake_on_resize) return keys::Plain('Q');
    return MemoryPlatform::ReadKey(wake_on_resize);
  }

  bool KeyWaiting() override {
    if (script_.empty() || script_.front().resize_rows != 0) return false;
    return script_.front().typed_ahead || ++polls_ > kPollsPerKey;
  }

 private:
  void CheckState(bool in_key_loop) {
    const Viewer& v = *viewer_;
    const std::string where = " (keys left " + std::to_string(script_.size()) + ")";
    FUZZ_CHECK(v.view.FirstLine >= 1, "FirstLine " + std::to_string(v.view.FirstLine) + where);
    FUZZ_CHECK(v.view.ColOffset <= 193, "ColOffset " + std::to_string(v.view.ColOffset) + where);
    FUZZ_CHECK(!v.view.Marking || v.view.BlockFirst <= v.view.BlockLast,
               "block " + std::to_string(v.view.BlockFirst) + ".." +
                   std::to_string(v.view.BlockLast) + where);
    // The viewer addresses 80 x ScreenRows cells: exactly the video memory there is.
    FUZZ_CHECK(TextRows() == v.screen.display.ScreenRows,
               "video memory of " + std::to_string(TextRows()) + " rows, screen of " +
                   std::to_string(v.screen.display.ScreenRows) + where);
    FUZZ_CHECK(video().cursor_row() < TextRows() && video().cursor_col() < kScreenColumns,
               "cursor outside the screen" + where);
    if (!in_key_loop) return;
    // Between dialogues: nothing of theirs is left behind.
    FUZZ_CHECK(v.screen.popups.count == 0,
               std::to_string(v.screen.popups.count) + " pop-ups left open" + where);
    FUZZ_CHECK(!printer_open(), "the printer port left open" + where);
    FUZZ_CHECK(!v.swap.InExpandedMemory && !v.swap.InSwapFile,
               "swap space left reserved" + where);
    const ConsoleWindow& w = v.screen.window;
    FUZZ_CHECK(w.left == 1 && w.top == 1 && w.right == kScreenColumns &&
                   w.bottom == v.screen.display.ScreenRows,
               "the console window left at " + std::to_string(w.left) + "," +
                   std::to_string(w.top) + ".." + std::to_string(w.right) + "," +
                   std::to_string(w.bottom) + where);
    FUZZ_CHECK(!video().cursor_visible(), "the text cursor left visible" + where);
  }

  std::deque<ScriptItem> script_;
  int polls_ = 0;
  Viewer* viewer_ = nullptr;
};

const std::vector<uint8_t>& Fixture(int variant) {
  static const std::vector<std::vector<uint8_t>> images = [] {
    ImageSpec backdrop = MultiSectionDocument(true, 20);
    backdrop.BackdropOn = 1;
    backdrop.MenuStyle = 1;
    ImageSpec plain = MultiSectionDocument(true, 50, 40);
    plain.Compressed = 0;
    plain.ColourScheme = 4;
    return std::vector<std::vector<uint8_t>>{LayOut(MultiSectionDocument()),
                                             LayOut(MultiSectionDocument(false)), LayOut(backdrop),
                                             LayOut(plain)};
  }();
  return images[variant];
}

std::string HelpText() {
  std::ifstream in(FUZZ_HELP_FILE, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return text.empty() ? "Keys: the arrows move\nF: find\nQ: quit\n" : text;
}

void WriteFile(const std::string& path, const std::string& text, bool executable) {
  std::ofstream(path, std::ios::binary) << text;
  if (executable) chmod(path.c_str(), 0755);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  UseMemoryTempDir();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const uint8_t set_up = size > 0 ? data[0] : 0;
  const uint8_t outputs = size > 1 ? data[1] : 0;
  const uint8_t launch = size > 2 ? data[2] : 0;
  const size_t skip = size < 3 ? size : 3;

  static constexpr int kRows[] = {25, 43, 50, 24};
  static constexpr DisplayClass kDisplays[] = {DisplayClass::kVgaColour, DisplayClass::kCga,
                                               DisplayClass::kMonochrome, DisplayClass::kVgaColour};
  MemoryPlatformOptions options;
  options.rows = kRows[(set_up >> 2) & 3];
  options.display = kDisplays[(set_up >> 4) & 3];
  options.ems_pages = (set_up & 0x80) ? 16 : 0;
  options.today = Date{1994, 6, 15};
  ScriptedPlatform platform(options, ParseScript(data + skip, size - skip));
  platform.set_printer_ready((set_up & 0x40) == 0);
  if (outputs & 0x40) platform.FailPrinterWritesAfter(40);
  static constexpr int kChildResults[] = {0, 2, 5, 8};
  platform.set_child_result(kChildResults[(outputs >> 2) & 3]);

  const std::string& root = platform.root();
  platform.SetEnv("PATH", root);
  platform.SetEnv("TMPDIR", root);
  WriteFile(root + "/true", "", true);
  if ((outputs & 0x80) == 0) WriteFile(root + "/HELP.DOC", HelpText(), false);
  if (launch & 0x01) {
    WriteFile(root + "/btswap1.$$$", "old", false);
    const struct timespec old_times[2] = {{946684800, 0}, {946684800, 0}};  // 1 January 2000
    utimensat(AT_FDCWD, (root + "/btswap1.$$$").c_str(), old_times, 0);
    WriteFile(root + "/btswap2.$$$", "new", false);
  }
  if (launch & 0x04) platform.set_ems_frame_segment(0);
  if (launch & 0x08) platform.FailEmsMapCall(2);
  platform.set_child_callback([&platform, launch](const ChildRun&) {
    if (launch & 0x02) platform.Resize(50);
    if (launch & 0x10)
      for (const std::string& name : platform.ListDirectory(platform.root()))
        if (name.starts_with("btswap")) truncate((platform.root() + "/" + name).c_str(), 0);
  });

  static const std::vector<std::string> kArgs[] = {{}, {"3"}, {"99"}, {"1", "2"}};
  const std::vector<uint8_t>& image = Fixture(set_up & 3);
  Viewer v = MakeViewer(&platform, image, kArgs[(outputs >> 4) & 3]);
  static constexpr uint8_t kPermissions[] = {3, 2, 1, 0};
  v.header().OutputPermission = kPermissions[outputs & 3];
  InitModules(v);
  platform.Watch(&v);
  const int exit_code = RunViewer(v);
  platform.Watch(nullptr);
  FUZZ_CHECK(exit_code >= 0, "the viewer ended without an exit code");
  FUZZ_CHECK(platform.leave_count() == platform.enter_count() + 1,
             "the screen left " + std::to_string(platform.leave_count()) + " times, taken " +
                 std::to_string(platform.enter_count()) + " times");
  FUZZ_CHECK(!platform.printer_open(), "the printer port left open at the end");
  if (exit_code == 0)
    FUZZ_CHECK(!v.swap.InExpandedMemory && !v.swap.InSwapFile, "swap space left reserved");
  return 0;
}
