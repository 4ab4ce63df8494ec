#!/bin/sh
# Figure (d): the viewer as a whole process. Peak memory for the 1 MB and
# 100 MB corpus inputs, the number of write(2) calls for the 1 MB one against
# its output size, and the time of a whole run beside the iconv command and
# beside a loop doing nothing but the viewer's 128-byte reads (the target:
# at most 1.5 times the reads alone). With a baseline build tree (another
# commit's, built the same way) its viewer runs by turns with this one in
# every loop, and its rows stand beside ours.
#
# The viewer runs without a controlling terminal (no keyboard: it ends once
# the file is shown) and writes to a file or /dev/null; the terminal's own
# share is figure (c).
#
# usage: whole_process.sh BUILD_DIR INPUT_DIR [RUNS [BASELINE_BUILD_DIR]]
#        rows on standard output
set -eu
here=$(dirname "$0")
. "$here/rows.sh"
build=$1
inputs=$2
runs=${3:-5}
glimvora=$build/glimvora
baseline=${4:+$4/glimvora}

# The viewer as on a 16-colour terminal in a UTF-8 locale.
unset COLORTERM
TERM=xterm
LC_ALL=C.UTF-8
export TERM LC_ALL

if [ ! -f "$inputs/corpus_1mb.ans" ]; then
  echo "figure (d) skipped: no corpus inputs in $inputs" >&2
  exit 0
fi

# Peak memory: the same for 1 MB and 100 MB, and under 4 MB.
small=""
large=""
old_small=""
old_large=""
i=0
while [ $i -lt "$runs" ]; do
  small="$small $("$here/peak_memory.sh" "$glimvora" "$inputs/corpus_1mb.ans")"
  large="$large $("$here/peak_memory.sh" "$glimvora" "$inputs/corpus_100mb.ans")"
  if [ -n "$baseline" ]; then
    old_small="$old_small $("$here/peak_memory.sh" "$baseline" "$inputs/corpus_1mb.ans")"
    old_large="$old_large $("$here/peak_memory.sh" "$baseline" "$inputs/corpus_100mb.ans")"
  fi
  i=$((i + 1))
done
limit=""
for kb in $small; do limit="$limit 4096"; done
emit_row d corpus_1mb "peak RSS" KB "4 MB" "<=1" "$small" "$limit"
emit_row d corpus_100mb "peak RSS" KB "1 MB input" "<=1.1" "$large" "$small"
if [ -n "$baseline" ]; then
  emit_row d corpus_1mb "peak RSS, baseline" KB "4 MB" - "$old_small" "$limit"
  emit_row d corpus_100mb "peak RSS, baseline" KB "1 MB input" - "$old_large" "$old_small"
fi

# Write calls for the 1 MB file: at most one per 4 KB of output, plus 8.
# usage: write_calls VIEWER LABEL TARGET
write_calls() {
  out=$(mktemp)
  log=$(mktemp)
  setsid strace -f -c -e trace=write -o "$log" "$1" "$inputs/corpus_1mb.ans" </dev/null >"$out"
  calls=$(awk '$NF == "write" { print $(NF - 1) }' "$log")
  bytes=$(wc -c <"$out")
  allowance=$((bytes / 4096 + 8))
  emit_row d corpus_1mb "$2 ($bytes B out)" calls "out/4KB+8 = $allowance" "$3" "$calls" "$allowance"
  rm -f "$out" "$log"
}
if command -v strace >/dev/null 2>&1; then
  write_calls "$glimvora" "write(2) calls" "<=1"
  [ -z "$baseline" ] || write_calls "$baseline" "write(2) calls, baseline" -
else
  echo "write count skipped: strace is not installed" >&2
fi

# Whole-process time, by turns: the viewer (and the baseline's), the iconv
# command, the reads alone.
ms_of() {
  start=$(now_ns)
  setsid "$@" </dev/null >/dev/null
  echo $((($(now_ns) - start) / 1000000))
}
for size in 20mb 100mb; do
  file=$inputs/corpus_$size.ans
  [ -f "$file" ] || continue
  own=""
  old=""
  conv=""
  reads=""
  i=0
  while [ $i -lt "$runs" ]; do
    own="$own $(ms_of "$glimvora" "$file")"
    [ -z "$baseline" ] || old="$old $(ms_of "$baseline" "$file")"
    conv="$conv $(ms_of iconv -f CP437 -t UTF-8 "$file")"
    reads="$reads $(ms_of "$build/bench_read_loop" "$file")"
    i=$((i + 1))
  done
  emit_row d "corpus_$size" "whole process, viewer" ms "iconv command" - "$own" "$conv"
  emit_row d "corpus_$size" "whole process, viewer" ms "128-byte reads" "<=1.5" "$own" "$reads"
  if [ -n "$baseline" ]; then
    emit_row d "corpus_$size" "whole process, viewer" ms "baseline viewer" - "$own" "$old"
    emit_row d "corpus_$size" "whole process, baseline viewer" ms "128-byte reads" - "$old" "$reads"
  fi
  emit_row d "corpus_$size" "whole process, iconv command" ms - - "$conv"
  emit_row d "corpus_$size" "whole process, 128-byte reads" ms - - "$reads"
done
