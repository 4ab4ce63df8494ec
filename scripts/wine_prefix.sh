#!/bin/sh
# Makes a Wine prefix once: wine_prefix.sh LOADER PREFIX. The first start of
# Wine in a new prefix takes seconds; every later one reuses it.
set -eu
loader=$1
prefix=$2
[ -f "$prefix/system.reg" ] && exit 0
mkdir -p "$prefix"
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
"$loader" wineboot --init > /dev/null 2>&1 || true
"$(dirname "$loader")/wineserver" -w
[ -f "$prefix/system.reg" ] || { echo "wine_prefix.sh: $loader made no prefix in $prefix" >&2; exit 1; }
