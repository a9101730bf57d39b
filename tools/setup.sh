#!/usr/bin/env bash
# One entry point for a fresh Debian 12 machine:
#   tools/setup.sh run    install what is missing, build, start the game in a window
#   tools/setup.sh test   install what is missing, build, run every test
#   tools/setup.sh asan   the tests again under AddressSanitizer (leaks checked) and UBSan
#   tools/setup.sh bench  build and run the benchmarks
#   tools/setup.sh sheets [DIR]  contact sheets of every shown text in every language
#   tools/setup.sh monkey [SEEDS [FRAMES]]  random play under the sanitizers, one process
#                         a seed, 4 at a time (MONKEY_JOBS); figures and a memory plot
#   tools/setup.sh fuzz [RUNS] [SECONDS] [TARGET...]  builds the fuzz targets (clang, ASan,
#                 UBSan) and runs each for RUNS inputs (default 1000000) or SECONDS, whichever
#                 ends first; NEST_FUZZ_JOBS targets at a time (default 5), each on
#                 NEST_FUZZ_FORK worker processes when set
#   tools/setup.sh gallery [DIR]  every screen and state at 1x and 2x with an index page
#   tools/setup.sh kill [N]  the game's saves killed N times (default 1000), every file checked
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-run}
shift || true
jobs=$(nproc 2>/dev/null || echo 2)

bash tools/install-deps.sh

build() {
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1" -j "$jobs"
}

case "$mode" in
  run)
    build release
    # The reference promotion service on loopback for as long as the game runs; the game
    # trusts its test authority through the settings it writes.
    svc=build/release/promo-service-run
    mkdir -p "$svc"
    rm -f "$svc/settings.json"
    # PROMO_SERVICE_ARGS adds options, e.g. another fixture set or a fault (later ones win).
    # shellcheck disable=SC2086
    ./build/release/promo-service --fixtures tools/promo-service/fixtures --ca-out "$svc/ca.pem" \
      --settings-out "$svc/settings.json" --watch-pid $$ ${PROMO_SERVICE_ARGS:-} &
    svc_pid=$!
    trap 'kill "$svc_pid" 2>/dev/null || true' EXIT
    for _ in $(seq 100); do [ -f "$svc/settings.json" ] && break; sleep 0.1; done
    ./build/release/nestorine --settings "$svc/settings.json" "$@"
    ;;
  test)
    build ci
    ctest --preset ci
    ;;
  asan)
    # The preset checks leaks at every test's exit (suppressions: tests/lsan.supp).
    build asan
    ctest --preset asan
    ;;
  bench)
    build release
    for b in build/release/bench/*_bench; do "$b" "$@"; done
    ;;
  kill)
    # The test run kills 20 times; this is the long run.
    build ci
    NEST_KILLS=${1:-1000} ./build/ci/tests/storage_tests --gtest_filter='KillTest.*'
    ;;
  sheets)
    build release
    ./build/release/loc_sheet "${1:-contact-sheets}"
    ;;
  gallery)
    build release
    python3 tools/gallery.py "${1:-gallery}" --game build/release/nestorine
    ;;
  monkey)
    build asan
    seeds=${1:-100}
    frames=${2:-20000}
    out=build/asan/monkey-run
    rm -rf "$out"
    mkdir -p "$out"
    # A copy of its own, so a rebuild meanwhile leaves the run alone.
    cp build/asan/monkey "$out/monkey"
    # The allocator's own memory would swamp the memory check: the default 256 MB quarantine
    # of freed blocks plus what each size class once held and never gives back came to
    # 330-470 MB beside 60-90 MB the game holds, and its high-water marks kept rising after
    # frame 1000. A 32 MB quarantine is full within the first 100 frames (the preloader
    # alone frees 70 MB) and still holds the last frames' frees; free memory goes back to the
    # system every second, so RSS follows what the game holds.
    # Leaks are checked at each seed's exit as in the tests, with the same suppressions.
    export ASAN_OPTIONS=detect_leaks=1:quarantine_size_mb=32:allocator_release_to_os_interval_ms=1000
    export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp
    export UBSAN_OPTIONS=print_stacktrace=1
    seq 1 "$seeds" | xargs -P "${MONKEY_JOBS:-4}" -I{} sh -c \
      "$out/monkey --seed {} --frames $frames --out $out >$out/seed-{}.out 2>$out/seed-{}.err; echo \$? >$out/seed-{}.rc"
    python3 tools/monkey/report.py "$out"
    ;;
  fuzz)
    build fuzz
    runs=${1:-1000000}
    seconds=${2:-0}
    shift 2 || shift $# || true
    bash tools/fuzz-run.sh build/fuzz "$runs" "$seconds" "${NEST_FUZZ_JOBS:-5}" "$@"
    ;;
  *)
    echo "usage: tools/setup.sh run|test|asan|bench|sheets|gallery|monkey|fuzz|kill" >&2
    exit 2
    ;;
esac
