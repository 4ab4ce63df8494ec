#!/bin/sh
# Builds the fuzz targets with clang and libFuzzer and runs each for a bounded
# time (FUZZ_SECONDS, 60 by default), printing executions and coverage.
# A finding stops the run with a failure; its input is kept under
# build-fuzz/artifacts/ and becomes a regression fixture once fixed.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD:-$root/build-fuzz}
seconds=${FUZZ_SECONDS:-60}
corpus=${GLIMVORA_CORPUS:-$root/../shared/corpus}

CXX=${FUZZ_CXX:-clang++} cmake -S "$root" -B "$build" -G Ninja -DGLIMVORA_FUZZ=ON -DGLIMVORA_TESTS=OFF \
  -DGLIMVORA_WERROR=ON >/dev/null
cmake --build "$build"

if [ -d "$corpus" ]; then
  art_seeds=$corpus
else
  art_seeds=""
  echo "fuzz: no art corpus at $corpus (set GLIMVORA_CORPUS); seeding from tests/fixtures only"
fi

status=0
for target in "$build"/fuzz/*_fuzz; do
  name=$(basename "$target")
  work="$build/corpus/$name"
  mkdir -p "$work" "$build/artifacts"
  # Seeds: the fuzz folder's own for the target, and for the display the
  # fixtures and the real art (read in place, never copied into the tree).
  seeds=""
  [ -d "$root/fuzz/seeds/$name" ] && seeds="$root/fuzz/seeds/$name"
  options="-max_len=4096"
  dict=""
  case $name in
    display_fuzz)
      seeds="$seeds $root/tests/fixtures $art_seeds"
      options="-max_len=32768" ;;
  esac
  [ -f "$root/fuzz/$name.dict" ] && dict="-dict=$root/fuzz/$name.dict"
  log="$build/$name.log"
  echo "fuzz: $name for ${seconds}s"
  # shellcheck disable=SC2086
  if "$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 $options $dict \
      -artifact_prefix="$build/artifacts/$name-" "$work" $seeds >"$log" 2>&1; then
    result=ok
  else
    result=FAILED
    status=1
    grep -E 'ERROR|fuzz check failed|SUMMARY|Test unit written' "$log" | head -20 || true
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  cov=$(grep -E '^#[0-9]+[[:space:]]+(DONE|INITED|NEW|REDUCE|pulse)' "$log" | tail -1 |
    sed -n 's/.*cov: \([0-9]*\) ft: \([0-9]*\) corp: \([^ ]*\).*/\1 edges, \2 features, corpus \3/p')
  echo "fuzz: $name $result: ${runs:-?} executions (${rate:-?}/s), coverage ${cov:-?}"
done
exit $status
