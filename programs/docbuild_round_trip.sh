#!/bin/sh
# Runs docbuild on a manuscript: build, --check, --decode, build the decoded source, compare.
# usage: docbuild_round_trip.sh DOCBUILD SOURCE WORKDIR
set -eu
docbuild=$1
source=$2
work=$3
mkdir -p "$work"
rm -f "$work/first.img" "$work/decoded.txt" "$work/second.img"

"$docbuild" "$source" -o "$work/first.img"
"$docbuild" --check "$work/first.img"
"$docbuild" --decode "$work/first.img" > "$work/decoded.txt"
"$docbuild" "$work/decoded.txt" -o "$work/second.img"
cmp "$work/first.img" "$work/second.img"

# Errors: a bad source and an unreadable file both exit with 2.
printf 'title: x\n---\n\342\202\254\n' > "$work/bad.txt"
status=0
"$docbuild" "$work/bad.txt" -o "$work/bad.img" 2> "$work/bad.err" || status=$?
test "$status" -eq 2
grep -q "bad.txt:3:1: " "$work/bad.err"
test ! -e "$work/bad.img"
status=0
"$docbuild" --check "$work/missing.img" 2> /dev/null || status=$?
test "$status" -eq 2
echo "round trip ok"
