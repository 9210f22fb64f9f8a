#!/bin/sh
# Builds and runs the viewer against less (which writes bench/RESULTS.md), then appends the
# in-process figures of viewer_bench, document_bench, terminal_bench and markdown_bench.
# Usage: bench/run_comparison.sh [BUILD_DIR]
set -e
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
cmake -S "$here/.." -B "$build" >/dev/null
cmake --build "$build" -j8 --target viewer_vs_less viewer_bench document_bench terminal_bench \
  markdown_bench
"$build/bench/viewer_vs_less" --out "$here/RESULTS.md"

# append HEADING TEXT BENCHMARK: a section of medians of 5 repetitions of one benchmark binary.
append() {
  printf '\n### %s\n\n%s Medians of 5 repetitions.\n\n```\n' "$1" "$2"
  "$build/bench/$3" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    2>/dev/null | grep -E '^(Benchmark|-+$|BM_.*_median)'
  printf '```\n'
}

{
  append "In-process: drawing a 50-row page and whole-document searches (viewer_bench)" \
    "DrawPage of 48 body rows of about 90 decoded characters in three attributes; a repeat
search from line 1 that misses over the generated 16,800-line image, in two blocks or, with
longer lines, seven (blocks:2, blocks:7), over the folded text
kept from the first search (first_search:0) and with it made anew as at a session's first
search (first_search:1), and the same miss backward (N from the last line up to line 1), with
the decoded text's size over the time beside them (MB_decoded)." viewer_bench
  append "In-process: decoding every line, beside a copy of the same bytes (document_bench)" \
    "GetLineText over all lines of the generated image in decoded MB/s; memcpy of the decoded
bytes is the limit." document_bench
  append "In-process: what the terminal layer writes (terminal_bench)" \
    "In process, the presenter alone (BM_PresentFullRepaint: every cell of 80 x 25 or 80 x 50
changed, target 100 us at 80 x 25; BM_PresentBodyScroll: a Down, the body scrolled one row, its
new row and the line number drawn, target 30 us; BM_PresentPageTurn/ROWS/WIDTH: a PgDn that
keeps one row, of lines of 80 columns of text or of 15, a text of short lines), each with its
one write to /dev/null; then
screen_paint in a pseudo-terminal (BM_TerminalUpdate): a full repaint, a one-row change and a
one-row scroll of the page body, time to the last byte and bytes written." terminal_bench
  append "In-process: Markdown into a manuscript (markdown_bench)" \
    "The largest Markdown file under /usr/share/doc that builds into an image (named on the
first row): conversion alone, and conversion and build." markdown_bench
} >> "$here/RESULTS.md"
echo "appended viewer_bench, document_bench, terminal_bench and markdown_bench to $here/RESULTS.md"
