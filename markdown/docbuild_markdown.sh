#!/bin/sh
# Runs docbuild on Markdown: a .md source builds, --markdown reads any name, --manuscript
# prints the manuscript that builds the same image, and problems name the Markdown line.
# usage: docbuild_markdown.sh DOCBUILD WORKDIR
set -eu
docbuild=$1
work=$2
mkdir -p "$work"
rm -f "$work"/*.img "$work"/*.err

cat > "$work/guide.md" <<'MD'
---
title: Guide
---
# The guide

## Install

Run this:

```run
make install
```

## Options

| Option | Meaning |
|:-------|--------:|
| `-v`   | verbose |
MD

"$docbuild" "$work/guide.md" -o "$work/md.img" > /dev/null
"$docbuild" --check "$work/md.img"
cp "$work/guide.md" "$work/guide.txt"
"$docbuild" --markdown "$work/guide.txt" -o "$work/txt.img" > /dev/null
cmp "$work/md.img" "$work/txt.img"
"$docbuild" "$work/guide.md" --manuscript > "$work/manuscript.txt"
grep -q '^@section Options$' "$work/manuscript.txt"
grep -q '^\[X:make install\]make install$' "$work/manuscript.txt"
"$docbuild" "$work/manuscript.txt" -o "$work/manuscript.img" > /dev/null
cmp "$work/md.img" "$work/manuscript.img"
"$docbuild" --decode "$work/md.img" | grep -q '^\[X:make install\]make install$'

# A code line too wide for the page goes on in continuation lines and builds.
{ printf '# Wide\n\n```\n'; printf '%0300d\n' 0; printf '```\n'; } > "$work/wide.md"
"$docbuild" "$work/wide.md" -o "$work/wide.img" > /dev/null
"$docbuild" "$work/wide.md" --manuscript | grep -q '^  {B}0*{/B}»$'

# A document beyond what an image holds: exit 2, the Markdown line named, no image.
i=0
while [ $i -lt 8500 ]; do printf 'p\n\n'; i=$((i + 1)); done > "$work/long.md"
status=0
"$docbuild" "$work/long.md" -o "$work/long.img" 2> "$work/long.err" || status=$?
test "$status" -eq 2
grep -q "long.md:16801:1: too many lines" "$work/long.err"
test ! -e "$work/long.img"

# The text blocks: the fewest that hold the text, or as many as --blocks asks.
"$docbuild" "$work/guide.md" --manuscript | grep -q '^blocks: auto$'
"$docbuild" "$work/guide.md" --blocks 2 --manuscript | grep -q '^blocks: 2$'
status=0
"$docbuild" "$work/guide.md" --blocks 0 -o "$work/none.img" 2> /dev/null || status=$?
test "$status" -eq 2

# A warning names its line; the build goes on.
printf 'one\n\ntwo \360\237\230\200\n' > "$work/smile.md"
"$docbuild" "$work/smile.md" -o "$work/smile.img" > /dev/null 2> "$work/smile.err"
grep -q "smile.md:3:1: warning: .*U+1F600" "$work/smile.err"
test -e "$work/smile.img"
echo "markdown ok"
