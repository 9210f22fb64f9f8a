// What the terminal layer writes: bytes for a full repaint of 80 x 25 and 80 x 50, for a
// one-row change and for a one-row scroll of the page body (counter "bytes"), and the time
// from the key to the last byte of the update (the iteration time). Runs screen_paint on a
// pseudo-terminal through the end-to-end harness. Beside it, in process, the presenter alone
// (TERM=xterm-256color): a full repaint of changed cells, a one-row scroll of the body and a
// page turn that keeps one row, each with its one write to /dev/null.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "bench/present_scenes.h"
#include "platform/terminal/terminal_caps.h"
#include "platform/terminal/terminal_present.h"
#include "platform/video_bios.h"
#include "tests/harness/program_path.h"
#include "tests/harness/pty_terminal.h"

namespace {

// The presenter on xterm-256color, its output going to /dev/null in one write per update.
class InProcess {
 public:
  explicit InProcess(int rows) : null_(open("/dev/null", O_WRONLY | O_CLOEXEC)) {
    ok_ = SetUpTerminfo("xterm-256color", null_);
    if (!ok_) return;
    TerminalCaps caps = TerminalCaps::FromTerminfo();
    bios_ = std::make_unique<VideoBios>(DisplayClass::kVgaColour, rows);
    presenter_ = std::make_unique<Presenter>(
        caps, PresentTraits{.utf8 = true, .display = DisplayClass::kVgaColour, .pairs = caps.pairs});
    PaintAll(*bios_, 0);
    Update();
  }
  ~InProcess() {
    if (ok_) FreeTerminfo();
    close(null_);
  }
  bool ok() const { return ok_; }
  VideoBios& bios() { return *bios_; }

  size_t Update() {
    std::string_view bytes = presenter_->Present(*bios_, bios_->rows(), kScreenColumns);
    if (!bytes.empty() && write(null_, bytes.data(), bytes.size()) < 0) return 0;
    return bytes.size();
  }

 private:
  int null_;
  bool ok_ = false;
  std::unique_ptr<VideoBios> bios_;
  std::unique_ptr<Presenter> presenter_;
};

void BM_PresentFullRepaint(benchmark::State& state) {
  InProcess p(static_cast<int>(state.range(0)));
  if (!p.ok()) {
    state.SkipWithError("no terminfo entry for xterm-256color");
    return;
  }
  int generation = 0;
  uint64_t bytes = 0;
  for (auto _ : state) {
    PaintAll(p.bios(), ++generation);
    bytes += p.Update();
  }
  state.counters["bytes"] =
      benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PresentFullRepaint)->Arg(25)->Arg(50)->Unit(benchmark::kMicrosecond);

// A Down: the body between the bars scrolls up one row, the new bottom row is drawn and the
// bottom bar's line number changes.
void BM_PresentBodyScroll(benchmark::State& state) {
  InProcess p(25);
  if (!p.ok()) {
    state.SkipWithError("no terminfo entry for xterm-256color");
    return;
  }
  VideoBios& bios = p.bios();
  int rows = bios.rows();
  int generation = 0;
  uint64_t bytes = 0;
  for (auto _ : state) {
    VideoRegs scroll{.ax = 0x0601,
                     .bx = static_cast<uint16_t>(kBodyAttr << 8),
                     .cx = 0x0100,
                     .dx = static_cast<uint16_t>(((rows - 2) << 8) | (kScreenColumns - 1))};
    bios.Call(scroll);
    ++generation;
    PaintRow(bios.memory() + (rows - 2) * kScreenColumns, generation, kBodyAttr);
    Cell* number = bios.memory() + (rows - 1) * kScreenColumns + 70;
    for (int i = 4; i >= 0; --i) number[i] = Cell{static_cast<uint8_t>('0' + (generation >> (i * 3)) % 10), kStatusAttr};
    bytes += p.Update();
  }
  state.counters["bytes"] =
      benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PresentBodyScroll)->Unit(benchmark::kMicrosecond);

// A PgDn: the body between the bars shows the next page, whose first row is the last row of
// the page before (video memory redrawn, no BIOS scroll), and the bottom bar's line number
// changes. Arguments: rows, and the columns of text in a line (short lines of about 15 are
// a text of short paragraph lines).
void BM_PresentPageTurn(benchmark::State& state) {
  const int width = static_cast<int>(state.range(1));
  InProcess p(static_cast<int>(state.range(0)));
  if (!p.ok()) {
    state.SkipWithError("no terminfo entry for xterm-256color");
    return;
  }
  VideoBios& bios = p.bios();
  int rows = bios.rows();
  int body = rows - 2;
  int line = 0;  // the document line on the first body row
  auto paint = [&] {
    for (int r = 1; r <= body; ++r) {
      PaintRow(bios.memory() + r * kScreenColumns, line + r, kBodyAttr, width);
    }
    Cell* number = bios.memory() + (rows - 1) * kScreenColumns + 70;
    for (int i = 4; i >= 0; --i) {
      number[i] = Cell{static_cast<uint8_t>('0' + (line >> (i * 3)) % 10), kStatusAttr};
    }
  };
  paint();
  p.Update();
  uint64_t bytes = 0;
  for (auto _ : state) {
    line += body - 1;
    paint();
    bytes += p.Update();
  }
  state.counters["bytes"] =
      benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PresentPageTurn)
    ->Args({25, kScreenColumns})
    ->Args({50, kScreenColumns})
    ->Args({25, 15})
    ->Unit(benchmark::kMicrosecond);

constexpr int kTimeoutMs = 5000;
constexpr int kQuietMs = 20;  // an update is over when the terminal has been quiet this long

bool StartPaint(PtyTerminal& term, int rows, benchmark::State& state) {
  std::string error;
  PtyOptions options;
  options.rows = rows;
  if (!term.Start({TestProgramPath("screen_paint")}, options, &error)) {
    state.SkipWithError(error.c_str());
    return false;
  }
  if (!term.WaitForText("paint ready", kTimeoutMs) || !term.WaitQuiet(kQuietMs, kTimeoutMs)) {
    state.SkipWithError("screen_paint did not show its first page");
    return false;
  }
  return true;
}

// One update per iteration: screen_paint's key for it, then its output until quiet.
void BM_TerminalUpdate(benchmark::State& state, int rows, const char* key) {
  PtyTerminal term;
  if (!StartPaint(term, rows, state)) return;
  uint64_t bytes = 0;
  for (auto _ : state) {
    uint64_t before = term.bytes_received();
    PtyTerminal::Clock::time_point sent = PtyTerminal::Clock::now();
    if (!term.Send(key) || !term.WaitQuiet(kQuietMs, kTimeoutMs)) {
      state.SkipWithError("screen_paint stopped answering");
      break;
    }
    std::chrono::duration<double> presented = term.last_output_time() - sent;
    state.SetIterationTime(std::max(0.0, presented.count()));
    bytes += term.bytes_received() - before;
  }
  state.counters["bytes"] =
      benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
  term.Send("q");
  term.WaitForExit(kTimeoutMs);
}

BENCHMARK_CAPTURE(BM_TerminalUpdate, full_repaint_80x25, 25, "f")
    ->UseManualTime()
    ->Iterations(100)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TerminalUpdate, full_repaint_80x50, 50, "f")
    ->UseManualTime()
    ->Iterations(100)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TerminalUpdate, one_row_change_80x25, 25, "r")
    ->UseManualTime()
    ->Iterations(100)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TerminalUpdate, body_scroll_80x25, 25, "s")
    ->UseManualTime()
    ->Iterations(100)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
