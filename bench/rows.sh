# Shared by the bench scripts (sourced): one table row from repeated
# measurements, in the tab-separated form bench/print_table.sh lays out.
#
# emit_row FIG INPUT MEASURE UNIT VERSUS TARGET "OWN VALUES" ["PEER VALUES"]
#   TARGET is -, "<=N" or ">=N", on the ratio OWN/PEER of the medians;
#   the ratio's spread pairs the i-th own value with the i-th peer value,
#   measured side by side.
emit_row() {
  printf '%s\n%s\n' "$7" "${8:-}" | awk -v fig="$1" -v input="$2" -v measure="$3" -v unit="$4" \
    -v versus="$5" -v target="$6" '
    function sorted_median(a, n,   i, j, t) {  # sorts a in place
      for (i = 2; i <= n; i++) { t = a[i]; for (j = i - 1; j >= 1 && a[j] > t; j--) a[j + 1] = a[j]; a[j + 1] = t }
      return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
    }
    NR == 1 { n = split($0, own, " ") }
    NR == 2 { p = split($0, peer, " ") }
    END {
      if (n == 0) exit
      m = n < p ? n : p
      for (i = 1; i <= m; i++) r[i] = peer[i] > 0 ? own[i] / peer[i] : 0
      own_median = sorted_median(own, n)
      line = sprintf("%s\t%s\t%s\t%.4g\t%.4g\t%.4g\t%s", fig, input, measure, own_median, own[1], own[n], unit)
      if (p == 0 || versus == "-") { print line "\t-\t-\t-\t-\t-\t-"; exit }
      peer_median = sorted_median(peer, p)
      ratio = peer_median > 0 ? own_median / peer_median : 0
      sorted_median(r, m)
      verdict = "-"
      if (target ~ /^<=/) verdict = ratio <= substr(target, 3) + 0 ? "met" : "MISSED"
      if (target ~ /^>=/) verdict = ratio >= substr(target, 3) + 0 ? "met" : "MISSED"
      printf "%s\t%s\t%.3g\t%.3g\t%.3g\t%s\t%s\n", line, versus, ratio, r[1], r[m], target, verdict
    }'
}

# Nanoseconds since the epoch (GNU date).
now_ns() { date +%s%N; }
