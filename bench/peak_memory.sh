#!/bin/sh
# Peak resident memory of one run of a command, in KB (GNU time's "Maximum
# resident set size"), printed alone on standard output.
#
# usage: peak_memory.sh COMMAND [ARGUMENT...]
#
# The command runs in a session of its own with no controlling terminal,
# standard input from /dev/null and standard output to /dev/null, so the
# viewer finds no keyboard and ends as soon as the file is shown. Its exit
# status is passed on.
set -eu
if [ $# -eq 0 ]; then
  echo "usage: $0 COMMAND [ARGUMENT...]" >&2
  exit 2
fi
if [ ! -x /usr/bin/time ]; then
  echo "peak_memory: /usr/bin/time is missing (Debian package time)" >&2
  exit 2
fi
report=$(mktemp)
trap 'rm -f "$report"' EXIT
status=0
setsid /usr/bin/time -v -o "$report" "$@" </dev/null >/dev/null || status=$?
kb=$(sed -n 's/^[[:space:]]*Maximum resident set size (kbytes): //p' "$report")
if [ -z "$kb" ]; then
  echo "peak_memory: no figure from /usr/bin/time:" >&2
  cat "$report" >&2
  exit 2
fi
echo "$kb"
exit $status
