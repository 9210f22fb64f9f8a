// What the terminal layer writes: bytes for a full repaint of 80 x 25 and 80 x 50, for a
// one-row change and for a one-row scroll of the page body (counter "bytes"), and the time
// from the key to the last byte of the update (the iteration time). Runs screen_paint on a
// pseudo-terminal through the end-to-end harness.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "tests/harness/program_path.h"
#include "tests/harness/pty_terminal.h"

namespace {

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
