#!/bin/sh
# Figure (f): the in-memory chain of figure (a) beside a baseline build tree
# (another commit's, built with -DGLIMVORA_BENCH=ON), its glimvora_bench and
# ours run by turns, RUNS rounds of one repetition each, so both see the
# machine's load alike: the interpreter and model alone, and with the
# terminal encoding in 16 colours and 24-bit, on the corpus inputs; each
# process times iconv(3) on the same bytes too. A ratio to the baseline
# pairs the rounds.
#
# usage: beside_baseline.sh BUILD_DIR BASELINE_BUILD_DIR [RUNS]
#        rows on standard output
set -eu
here=$(dirname "$0")
. "$here/rows.sh"
build=$1
baseline=$2
runs=${3:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

measures='model_null model_term16 model_term24 iconv3'
inputs='corpus_1mb corpus_20mb'
filter="^($(echo $measures | tr ' ' '|'))/($(echo $inputs | tr ' ' '|'))/"

# One repetition of every measure in one build: "input<TAB>label<TAB>MB/s"
# lines appended to $work/NAME, the label first seen kept in $work/labels.
round() {
  "$1/glimvora_bench" --benchmark_filter="$filter" --benchmark_repetitions=1 --benchmark_min_time=0.3 \
    --rows="$work/rows.tsv" >"$work/log" 2>&1 || { tail -n 20 "$work/log" >&2; exit 1; }
  # Each measure has a row per peer; the first holds its figure.
  awk -F '\t' '$1 == "a" && !seen[$2 FS $3]++ { print $2 "\t" $3 "\t" $4 }' "$work/rows.tsv" >>"$work/$2"
}

i=0
while [ $i -lt "$runs" ]; do
  # Who goes first alternates, so neither always follows the other's heat.
  if [ $((i % 2)) -eq 0 ]; then
    round "$build" own
    round "$baseline" old
  else
    round "$baseline" old
    round "$build" own
  fi
  i=$((i + 1))
done

# The values of one measure in rounds order, space-separated.
values() { awk -F '\t' -v input="$2" -v label="$3" '$1 == input && $2 == label { printf " %s", $3 }' "$work/$1"; }

iconv_label='iconv(3) CP437->UTF-8'
for input in $inputs; do
  own_iconv=$(values own "$input" "$iconv_label")
  old_iconv=$(values old "$input" "$iconv_label")
  [ -n "$own_iconv" ] || { echo "figure (f) skipped: no $input (is the corpus there?)" >&2; exit 0; }
  awk -F '\t' -v input="$input" -v skip="$iconv_label" '$1 == input && $2 != skip && !seen[$2]++ { print $2 }' \
    "$work/own" >"$work/labels"
  while IFS= read -r label; do
    own=$(values own "$input" "$label")
    old=$(values old "$input" "$label")
    # Where the terminal encoding is in, the chain is to be at least as fast.
    case $label in
      *"terminal encoding"*) target=">=1" ;;
      *) target=- ;;
    esac
    emit_row f "$input" "$label" MB/s baseline "$target" "$own" "$old"
    emit_row f "$input" "$label" MB/s "iconv(3)" - "$own" "$own_iconv"
    [ -z "$old" ] || emit_row f "$input" "baseline: $label" MB/s "iconv(3)" - "$old" "$old_iconv"
  done <"$work/labels"
  emit_row f "$input" "$iconv_label" MB/s - - "$own_iconv"
  emit_row f "$input" "baseline: $iconv_label" MB/s - - "$old_iconv"
done
