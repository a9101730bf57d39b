#!/usr/bin/env bash
# One entry point for a fresh Debian 12 machine:
#   tools/setup.sh run    install what is missing, build, start the game in a window
#   tools/setup.sh test   install what is missing, build, run every test
#   tools/setup.sh asan   the tests again under AddressSanitizer and UBSan
#   tools/setup.sh bench  build and run the benchmarks
#   tools/setup.sh sheets [DIR]  contact sheets of every shown text in every language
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
    ./build/release/promo-service --fixtures tools/promo-service/fixtures --ca-out "$svc/ca.pem" \
      --settings-out "$svc/settings.json" --watch-pid $$ &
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
    build asan
    ctest --preset asan
    ;;
  bench)
    build release
    for b in build/release/bench/*_bench; do "$b" "$@"; done
    ;;
  sheets)
    build release
    ./build/release/loc_sheet "${1:-contact-sheets}"
    ;;
  *)
    echo "usage: tools/setup.sh run|test|asan|bench|sheets" >&2
    exit 2
    ;;
esac
