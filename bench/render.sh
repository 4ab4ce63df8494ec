#!/bin/sh
# Figure (e): the renderer. The time to render every .ans file of the corpus
# to PNG, one run of the program per file, beside Debian's ansilove on the
# same files, by turns; and the peak memory for the 1 MB and 20 MB corpus
# inputs in each format (PNG with --split: 20 MB of art is about 120 000
# rows, far taller than one image), also with the input through a pipe.
#
# usage: render.sh BUILD_DIR INPUT_DIR [RUNS]      rows on standard output
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/rows.sh"
build=$1
inputs=$2
runs=${3:-5}
render=$build/glimvora-render
corpus=${GLIMVORA_CORPUS:-$here/../../shared/corpus}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
trap 'exit 130' INT TERM

# The corpus files, one name a line, in path order.
if [ -d "$corpus" ]; then
  find "$corpus" -type f -iname '*.ans' | LC_ALL=C sort >"$work/files"
else
  : >"$work/files"
fi
count=$(wc -l <"$work/files")

# Milliseconds for one program over every file: COMMAND INPUT OUTPUT per file.
each_file_ms() {
  start=$(now_ns)
  i=0
  while IFS= read -r file; do
    i=$((i + 1))
    "$@" "$work/out-$i.png" "$file" </dev/null >/dev/null 2>&1 || echo "failed: $* $file" >&2
  done <"$work/files"
  echo $((($(now_ns) - start) / 1000000))
}
ours() { "$render" -o "$1" "$2"; }
theirs() { ansilove -o "$1" "$2"; }

if [ "$count" -eq 0 ]; then
  echo "figure (e) corpus timing skipped: no .ans files in $corpus (set GLIMVORA_CORPUS)" >&2
elif ! command -v ansilove >/dev/null 2>&1; then
  echo "figure (e) ansilove skipped: it is not installed (Debian package ansilove)" >&2
  own=""
  i=0
  while [ $i -lt "$runs" ]; do own="$own $(each_file_ms ours)"; i=$((i + 1)); done
  emit_row e "corpus, $count files" "every file to PNG, renderer" ms - - "$own"
else
  own=""
  peer=""
  i=0
  while [ $i -lt "$runs" ]; do
    own="$own $(each_file_ms ours)"
    peer="$peer $(each_file_ms theirs)"
    i=$((i + 1))
  done
  emit_row e "corpus, $count files" "every file to PNG, renderer" ms ansilove "<=1" "$own" "$peer"
  emit_row e "corpus, $count files" "every file to PNG, ansilove" ms - - "$peer"
fi

if [ ! -f "$inputs/corpus_1mb.ans" ] || [ ! -f "$inputs/corpus_20mb.ans" ]; then
  echo "figure (e) memory skipped: no corpus inputs in $inputs" >&2
  exit 0
fi
# Peak memory: the same for 1 MB and 20 MB in every format.
for format in png ansi text html; do
  split=""
  [ "$format" = png ] && split=--split
  small=""
  large=""
  piped=""
  i=0
  while [ $i -lt "$runs" ]; do
    small="$small $("$here/peak_memory.sh" "$render" $split -f "$format" -o "$work/out" "$inputs/corpus_1mb.ans")"
    large="$large $("$here/peak_memory.sh" "$render" $split -f "$format" -o "$work/out" "$inputs/corpus_20mb.ans")"
    piped="$piped $("$here/peak_memory.sh" sh -c 'cat "$1" | "$2" $3 -f "$4" -o "$5"' - \
      "$inputs/corpus_20mb.ans" "$render" "$split" "$format" "$work/out")"
    i=$((i + 1))
  done
  rm -f "$work"/out*
  emit_row e corpus_1mb "peak RSS, $format" KB - - "$small"
  emit_row e corpus_20mb "peak RSS, $format" KB "1 MB input" "<=1.1" "$large" "$small"
  emit_row e corpus_20mb "peak RSS, $format, through a pipe" KB "1 MB input" "<=1.1" "$piped" "$small"
done
if command -v ansilove >/dev/null 2>&1; then
  peer=""
  i=0
  while [ $i -lt "$runs" ]; do
    peer="$peer $("$here/peak_memory.sh" ansilove -o "$work/out.png" "$inputs/corpus_1mb.ans")"
    i=$((i + 1))
  done
  emit_row e corpus_1mb "peak RSS, ansilove to PNG" KB - - "$peer"
fi
