#!/bin/sh
# Instructions and simulated branch mispredictions per input byte, counted
# by valgrind --tool=callgrind (no hardware counters needed), for one input
# through the interpreter and model on the null display (null), the whole
# chain with the terminal display (16, 256, 24), or iconv(3) converting the
# same bytes (iconv). The start-up of the process is taken off by a run on an
# empty input. With a fourth argument the callgrind output is kept there, for
# callgrind_annotate.
#
# usage: instructions.sh BUILD_DIR FILE [null|16|256|24|iconv [CALLGRIND_OUT]]
set -eu
build=$1
file=$2
mode=${3:-null}
keep=${4:-}
if ! command -v valgrind >/dev/null 2>&1; then
  echo "instructions: valgrind is not installed" >&2
  exit 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
: >"$work/empty"
# Prints: instructions, mispredicted branches (conditional + indirect).
count() {
  valgrind --tool=callgrind --branch-sim=yes --callgrind-out-file="$3" \
    "$build/bench_profile_run" "$1" "$2" 2>&1 |
    sed -n 's/.*Collected : *//p' | awk '{ print $1, $3 + $5 }'
}
base=$(count "$work/empty" "$mode" "$work/base.out")
total=$(count "$file" "$mode" "${keep:-$work/run.out}")
bytes=$(wc -c <"$file")
echo "$base $total" | awk -v n="$bytes" -v mode="$mode" -v f="$file" '{
  printf "%s (%d bytes), %s: %.1f instructions, %.3f mispredicted branches per input byte\n",
    f, n, mode, ($3 - $1) / n, ($4 - $2) / n }'
