#!/bin/sh
# The presenter's bytes and instructions per update for each key of the viewer scenes
# (PgDn, Down, End, a search hit) on 80x25 and 80x50, of short lines (15 columns) and full
# ones: present_count under callgrind (Debian's valgrind). The instructions are those of
# Presenter::Present over 40 updates less those over 20 (the first drawing left out), / 20.
# Usage: bench/present_counts.sh [BUILD_DIR]
set -e
build=${1:-build}
cmake --build "$build" -j8 --target present_count >/dev/null
bin="$build/bench/present_count"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
instructions() {
  valgrind --tool=callgrind --callgrind-out-file="$out/cg" --toggle-collect='Presenter::Present(*' \
    "$bin" "$@" 2>&1 >/dev/null | sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}
printf '%-7s %-5s %-6s %10s %14s\n' key rows width bytes instructions
for key in pgdn down end search; do
  for rows in 25 50; do
    for width in 15 80; do
      bytes=$("$bin" $key $rows $width 20)
      twenty=$(instructions $key $rows $width 20)
      forty=$(instructions $key $rows $width 40)
      printf '%-7s %-5s %-6s %10s %14s\n' $key $rows $width "$bytes" $(((forty - twenty) / 20))
    done
  done
done
