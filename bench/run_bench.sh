#!/bin/sh
# Every figure in one run, printed as one table (make bench):
#   (a) in memory: interpreter + model, and with the terminal encoding,
#       beside iconv(3) and libvterm;
#   (b) terminal output per input byte beside the iconv conversion's size;
#   (c) end to end in an 80 x 25 tmux pane beside iconv | cat;
#   (d) peak memory, write calls, whole-process time;
#   (e) the renderer: the corpus to PNG beside ansilove, peak memory;
#   (f) with a baseline build: (a) again, by turns with the baseline's.
# Inputs are made in the build tree from the corpus (GLIMVORA_CORPUS, else
# ../shared/corpus) and from fixed seeds; nothing is kept outside it.
#
# usage: run_bench.sh [BUILD_DIR [BASELINE_BUILD_DIR]]
# RUNS (default 5) runs per whole-process figure and rounds of (f), REPS
# (default 7) repetitions per in-memory figure. A baseline build tree is
# another commit's, built as make bench builds (-DGLIMVORA_BENCH=ON): its
# programs run by turns with ours in (d) and (f), so the two are compared
# under the same load.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build-bench}" && pwd)
baseline=""
if [ -n "${2:-}" ]; then
  baseline=$(cd "$2" && pwd)
  for program in glimvora glimvora_bench; do
    [ -x "$baseline/$program" ] || { echo "baseline $baseline has no $program: build it with -DGLIMVORA_BENCH=ON" >&2; exit 2; }
  done
fi
runs=${RUNS:-5}
reps=${REPS:-7}
inputs=$build/bench-inputs
results=$build/bench-results
mkdir -p "$results"
rm -f "$results"/*.tsv

cpu=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)
echo "machine: $(nproc) CPUs, ${cpu:-unknown CPU}; $(date -u '+%Y-%m-%d %H:%M UTC'); load average $(cut -d ' ' -f 1-3 /proc/loadavg)"
[ -z "$baseline" ] || echo "baseline: $baseline"
echo "inputs in $inputs"
rm -rf "$inputs"  # nothing left from a run with another corpus
"$build/bench_make_inputs" "$inputs"

echo "figures (a), (b): $build/glimvora_bench (log in $results/in_memory.log)"
"$build/glimvora_bench" --benchmark_repetitions="$reps" --benchmark_enable_random_interleaving=true \
  --benchmark_min_time=0.2 --rows="$results/ab.tsv" >"$results/in_memory.log" 2>&1 ||
  { tail -n 20 "$results/in_memory.log" >&2; exit 1; }
grep 'skipped' "$results/in_memory.log" || true

if [ -x "$build/glimvora" ]; then
  echo "figure (c): tmux, $runs runs each"
  "$here/end_to_end.sh" "$build/glimvora" "$inputs" "$runs" >"$results/c.tsv"
  echo "figure (d): whole process, $runs runs each"
  "$here/whole_process.sh" "$build" "$inputs" "$runs" ${baseline:+"$baseline"} >"$results/d.tsv"
else
  echo "figures (c), (d) skipped: $build/glimvora is not built" >&2
fi
if [ -x "$build/glimvora-render" ]; then
  echo "figure (e): renderer, $runs runs each"
  "$here/render.sh" "$build" "$inputs" "$runs" >"$results/e.tsv"
else
  echo "figure (e) skipped: $build/glimvora-render is not built" >&2
fi
if [ -n "$baseline" ]; then
  echo "figure (f): in memory by turns with the baseline, $runs rounds"
  "$here/beside_baseline.sh" "$build" "$baseline" "$runs" >"$results/f.tsv"
fi

echo
"$here/print_table.sh" "$results"/*.tsv
commit=$(git -C "$here" describe --always --dirty 2>/dev/null || echo unknown)
{
  echo "Measured $(date -u '+%Y-%m-%d %H:%M UTC') on $(nproc) CPUs, ${cpu:-unknown CPU}, at commit $commit,"
  echo "with \`make bench\` (bench/run_bench.sh: RUNS=$runs, REPS=$reps; load average at the end $(cut -d ' ' -f 1-3 /proc/loadavg))."
  if [ -n "$baseline" ]; then
    echo "Baseline: $baseline, at commit $(git -C "$baseline" describe --always --dirty 2>/dev/null || echo unknown)."
  fi
  echo
  "$here/print_table.sh" --markdown "$results"/*.tsv
} >"$results/table.md"
echo
echo "markdown table in $results/table.md"
