#!/usr/bin/env bash
# Runs fuzz targets built by the fuzz preset: fuzz-run.sh BUILD RUNS SECONDS JOBS [TARGET...]
# (every target when none is named; SECONDS 0 means no time limit). New inputs go to
# BUILD/fuzz-corpus/NAME, crashing ones to BUILD/fuzz-findings/NAME/, the log to
# BUILD/fuzz-logs/NAME.log; the seeds in tests/fuzz/corpus stay as they are. Ends with one
# line per target: inputs run, coverage (cov, ft) and findings. NEST_FUZZ_FORK=N runs each
# target in libFuzzer's fork mode on N worker processes.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1 runs=$2 seconds=$3 jobs=$4
shift 4
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for d in tests/fuzz/corpus/*/; do targets+=("$(basename "$d")"); done
fi
mkdir -p "$build/fuzz-logs"
# Leak checks per input would stop at every line the debug log keeps; the system libraries'
# own leaks are suppressed at exit.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export LSAN_OPTIONS=suppressions=$PWD/tests/fuzz/lsan.supp
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

one() {
  local t=$1 build=$2 runs=$3 seconds=$4
  mkdir -p "$build/fuzz-corpus/$t" "$build/fuzz-findings/$t"
  local fork=()
  [ "${NEST_FUZZ_FORK:-0}" -gt 0 ] && fork=(-fork="$NEST_FUZZ_FORK" -ignore_crashes=1)
  "$build/tests/fuzz/fuzz_$t" "${fork[@]}" -runs="$runs" -max_total_time="$seconds" -detect_leaks=0 \
    -timeout=30 -rss_limit_mb=3072 -print_final_stats=1 \
    -artifact_prefix="$build/fuzz-findings/$t/" \
    "$build/fuzz-corpus/$t" "tests/fuzz/corpus/$t" >"$build/fuzz-logs/$t.log" 2>&1 || true
}
export -f one
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'one "$@"' _ {} "$build" "$runs" "$seconds"

status=0
printf '%-24s %12s %8s %8s  %s\n' target inputs cov ft findings
for t in "${targets[@]}"; do
  log=$build/fuzz-logs/$t.log
  done_line=$(grep -E '^#[0-9]+' "$log" | tail -1 || true)
  n=$(grep -oE 'stat::number_of_executed_units: [0-9]+' "$log" | grep -oE '[0-9]+$' || true)
  # Fork mode has no final stats of its own: its last status line, or the count it stopped
  # at, sums every worker.
  if [ "${NEST_FUZZ_FORK:-0}" -gt 0 ]; then
    n=$(sed -nE 's/^#([0-9]+):.*/\1/p' <<<"$done_line")
    stopped=$(sed -nE 's/^INFO: fuzzed for ([0-9]+) iterations.*/\1/p' "$log" | tail -1)
    n=${stopped:-$n}
  fi
  cov=$(sed -nE 's/.* cov: ([0-9]+) .*/\1/p' <<<"$done_line")
  ft=$(sed -nE 's/.* ft: ([0-9]+) .*/\1/p' <<<"$done_line")
  found=$(find "$build/fuzz-findings/$t" -type f | wc -l)
  [ "$found" -gt 0 ] && status=1
  printf '%-24s %12s %8s %8s  %s\n' "$t" "${n:-?}" "${cov:-?}" "${ft:-?}" "$found"
done
exit $status
