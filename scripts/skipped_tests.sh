#!/bin/sh
# After ctest: every test that was skipped, whole or in part, and why, read
# from the log ctest keeps of each test's output: skipped_tests.sh BUILD_DIR
set -eu
log=${1:?usage: $0 BUILD_DIR}/Testing/Temporary/LastTest.log
[ -f "$log" ] || exit 0
awk '
  # A test whose GTEST_SKIP gave a reason: the lines between "...: Skipped"
  # and "[  SKIPPED ]"; a part of a test skipped: a line "[ SKIPPED  ] why".
  /^[0-9]+\/[0-9]+ Test: / { name = $3; reason = ""; in_reason = 0; next }
  /: Skipped$/ { in_reason = 1; next }
  in_reason && /^\[  SKIPPED \]/ { in_reason = 0; next }
  in_reason { reason = reason (reason == "" ? "" : " ") $0; next }
  /^\[ SKIPPED  \] / { sub(/^\[ SKIPPED  \] /, ""); lines[++n] = "  " name " (in part): " $0; next }
  /^Skip regular expression found in output/ { lines[++n] = "  " name ": " (reason == "" ? "no reason given" : reason) }
  END {
    if (n == 0) exit
    print "Skipped, and why:"
    for (i = 1; i <= n; ++i) print lines[i]
  }
' "$log"
