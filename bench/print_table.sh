#!/bin/sh
# Lays out result rows (tab-separated, as bench/rows.sh and glimvora_bench
# write them) as one table: each figure with its median, min-max spread,
# the ratio to its peer and the target.
#
# usage: print_table.sh [--markdown] ROWS_FILE...
set -eu
format=text
if [ "${1:-}" = --markdown ]; then
  format=markdown
  shift
fi
cat "$@" | awk -F '\t' -v format="$format" '
  $1 == "fig" || NF < 13 { next }
  {
    n++
    cell[n, 1] = $1
    cell[n, 2] = $2
    cell[n, 3] = $3
    cell[n, 4] = $4 " " $7
    cell[n, 5] = $5 "-" $6
    cell[n, 6] = $8
    cell[n, 7] = $8 == "-" ? "-" : $9
    cell[n, 8] = $8 == "-" ? "-" : $10 "-" $11
    cell[n, 9] = $12
    cell[n, 10] = $13
  }
  END {
    split("fig|input|measure|median|min-max|versus|ratio|ratio min-max|target|verdict", head, "|")
    columns = 10
    for (c = 1; c <= columns; c++) width[c] = length(head[c])
    for (r = 1; r <= n; r++)
      for (c = 1; c <= columns; c++) if (length(cell[r, c]) > width[c]) width[c] = length(cell[r, c])
    if (format == "markdown") {
      line = "|"
      for (c = 1; c <= columns; c++) line = line " " head[c] " |"
      print line
      line = "|"
      for (c = 1; c <= columns; c++) line = line (c >= 4 && c != 6 && c != 9 && c != 10 ? " ---: |" : " --- |")
      print line
      for (r = 1; r <= n; r++) {
        line = "|"
        for (c = 1; c <= columns; c++) line = line " " cell[r, c] " |"
        print line
      }
      exit
    }
    line = ""
    for (c = 1; c <= columns; c++) line = line sprintf("%-*s  ", width[c], head[c])
    print line
    for (r = 1; r <= n; r++) {
      if (r > 1 && cell[r, 1] != cell[r - 1, 1]) print ""
      line = ""
      for (c = 1; c <= columns; c++) line = line sprintf(c >= 4 && c <= 5 || c >= 7 && c <= 8 ? "%*s  " : "%-*s  ", width[c], cell[r, c])
      print line
    }
  }'
