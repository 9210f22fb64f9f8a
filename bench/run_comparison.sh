#!/bin/sh
# Builds and runs the viewer against less (which writes bench/RESULTS.md), then appends the
# in-process figures of viewer_bench, document_bench and terminal_bench. Usage: bench/run_comparison.sh [BUILD_DIR]
set -e
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
cmake -S "$here/.." -B "$build" >/dev/null
cmake --build "$build" -j8 --target viewer_vs_less viewer_bench document_bench terminal_bench
"$build/bench/viewer_vs_less" --out "$here/RESULTS.md"
{
  printf '\n### In-process: drawing a 50-row page and a whole-document search (viewer_bench)\n\n'
  printf 'DrawPage of 48 body rows of about 90 decoded characters in three attributes; a\n'
  printf 'repeat search from line 1 that misses over the generated 16,800-line image. Medians\n'
  printf 'of 5 repetitions.\n\n```\n'
  "$build/bench/viewer_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    2>/dev/null | grep -E '^(Benchmark|-+$|BM_.*_median)'
  printf '```\n'
  printf '\n### In-process: decoding every line, beside a copy of the same bytes (document_bench)\n\n'
  printf 'GetLineText over all lines of the generated image in decoded MB/s; memcpy of the\n'
  printf 'decoded bytes is the limit. Medians of 5 repetitions.\n\n```\n'
  "$build/bench/document_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    2>/dev/null | grep -E '^(Benchmark|-+$|BM_.*_median)'
  printf '```\n'
  printf '\n### In-process: what the terminal layer writes (terminal_bench)\n\n'
  printf 'A full repaint and a one-row scroll of the page body, time and bytes written.\n\n```\n'
  "$build/bench/terminal_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    2>/dev/null | grep -E '^(Benchmark|-+$|BM_.*_median)'
  printf '```\n'
} >> "$here/RESULTS.md"
echo "appended viewer_bench, document_bench and terminal_bench to $here/RESULTS.md"
