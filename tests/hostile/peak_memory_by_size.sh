#!/bin/sh
# Peak resident size of the viewer for a 1 MB and a 100 MB picture: the file
# is streamed through a fixed buffer, so both figures must be the same.
# A figure, not a timed test: prints both in KB and fails only if the larger
# input costs more than 1 MB more.
#
# usage: peak_memory_by_size.sh [PROGRAM]   (default: build/glimvora)
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
program=${1:-$root/build/glimvora}
measure=$root/bench/peak_memory.sh
[ -x "$program" ] || { echo "peak_memory_by_size: no program at $program (build it first)" >&2; exit 2; }
[ -x "$measure" ] || { echo "peak_memory_by_size: $measure is missing" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# One line of art: colours, moves, a save and restore, blocks and shades.
line=$(printf '\033[0;1;3%sm\333\333\262\261\260\033[4%sm text \033[s\033[2C\033[1A*\033[u\033[K\r\n' 3 4)
yes "$line" | head -c 1000000 > "$work/1mb.ans"
yes "$line" | head -c 100000000 > "$work/100mb.ans"

small=$("$measure" "$program" "$work/1mb.ans") || true
large=$("$measure" "$program" "$work/100mb.ans") || true
echo "peak resident size: 1 MB input $small KB, 100 MB input $large KB, difference $((large - small)) KB"
[ $((large - small)) -le 1024 ]
