#!/bin/sh
# Figure (c): the time from starting a program in an 80 x 25 tmux pane until
# the pane shows its final picture, for the viewer and for
# `iconv -f CP437 -t UTF-8 FILE | cat` in the same kind of pane, run by turns.
# The writes return before the terminal has parsed them, so the end is the
# moment the pane's content last changed (polled with capture-pane; it must
# then stay still for QUIET_MS). Both stay running once their output is
# written (the viewer waits for Enter, the pipe is followed by a sleep), so
# no exit of theirs changes the pane.
#
# usage: end_to_end.sh GLIMVORA INPUT_DIR [RUNS]      rows on standard output
set -eu
here=$(dirname "$0")
. "$here/rows.sh"
glimvora=$1
inputs=$2
runs=${3:-5}
quiet_ms=${QUIET_MS:-700}
timeout_ms=120000

if ! command -v tmux >/dev/null 2>&1; then
  echo "figure (c) skipped: tmux is not installed" >&2
  exit 0
fi
if [ ! -f "$inputs/corpus_1mb.ans" ]; then
  echo "figure (c) skipped: no corpus inputs in $inputs" >&2
  exit 0
fi

socket=glimvora-bench-$$
tmux_() { tmux -L "$socket" -f /dev/null "$@"; }
trap 'tmux_ kill-server 2>/dev/null || true' EXIT
trap 'exit 130' INT TERM
# One idle window keeps the server up between runs.
tmux_ new-session -d -x 80 -y 25 -s bench 'exec sleep 1000000'
tmux_ set -g status off
tmux_ set -g remain-on-exit on
size=$(tmux_ display -p -t bench '#{pane_width}x#{pane_height}')
if [ "$size" != 80x25 ]; then
  echo "figure (c) skipped: the pane is $size, not 80x25" >&2
  exit 0
fi
blank=$(tmux_ capture-pane -p -e -t bench | cksum)

window=0
# Milliseconds from start to the last change of the pane running "$1".
time_to_still() {
  window=$((window + 1))
  name=run$window
  start=$(now_ns)
  tmux_ new-window -d -n "$name" "$1"
  last=$blank
  changed=$start
  seen=0
  while :; do
    shot=$(tmux_ capture-pane -p -e -t "bench:$name" | cksum)
    t=$(now_ns)
    if [ "$shot" != "$last" ]; then
      last=$shot
      changed=$t
      seen=1
    fi
    [ $seen = 1 ] && [ $(((t - changed) / 1000000)) -ge "$quiet_ms" ] && break
    if [ $(((t - start) / 1000000)) -ge $timeout_ms ]; then
      echo "end_to_end: no still picture after $timeout_ms ms: $1" >&2
      break
    fi
  done
  tmux_ kill-window -t "bench:$name"
  echo $(((changed - start) / 1000000))
}

for size in 1mb 20mb; do
  file=$inputs/corpus_$size.ans
  [ -f "$file" ] || continue
  for mode in 16 24; do
    if [ $mode = 16 ]; then
      env="env -u COLORTERM TERM=xterm LC_ALL=C.UTF-8"
      label="16 colours"
      target="<=1.2"
    else
      env="env TERM=xterm COLORTERM=truecolor LC_ALL=C.UTF-8"
      label="24-bit"
      target="<=2"
    fi
    own=""
    peer=""
    i=0
    while [ $i -lt "$runs" ]; do
      own="$own $(time_to_still "exec $env '$glimvora' '$file'")"
      peer="$peer $(time_to_still "$env sh -c 'iconv -f CP437 -t UTF-8 \"\$0\" | cat; exec sleep 1000000' '$file'")"
      i=$((i + 1))
    done
    emit_row c "corpus_$size" "viewer in tmux 80x25, $label" ms "iconv|cat" "$target" "$own" "$peer"
    emit_row c "corpus_$size" "iconv|cat in tmux 80x25, $label env" ms - - "$peer"
  done
done
