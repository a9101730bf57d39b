#!/usr/bin/env bash
# Regenerates the committed assets from their generators.
#   tools/regen-assets.sh           write scene data, art and sounds into assets/
#   tools/regen-assets.sh --check   generate into a temporary folder and fail on any
#                                   difference from assets/ (stale, missing or edited files)
set -euo pipefail
cd "$(dirname "$0")/.."

# Each generated folder of assets/ and the command that writes it into a given folder.
generate() {
  local out=$1
  python3 tools/make_screens.py --out "$out/symbols"
  python3 tools/artgen/make_art.py --out "$out/art"
  python3 tools/make_sounds.py "$out/sounds"
}
folders=(symbols art sounds)
# Written by hand beside the generated files.
not_generated=(--exclude=README.md)

case "${1:-}" in
  "")
    generate assets
    ;;
  --check)
    tmp=$(mktemp -d)
    trap 'rm -rf "$tmp"' EXIT
    export PYTHONDONTWRITEBYTECODE=1
    generate "$tmp"
    status=0
    for d in "${folders[@]}"; do
      diff -r "${not_generated[@]}" "$tmp/$d" "assets/$d" >/dev/null || {
        status=1
        diff -rq "${not_generated[@]}" "$tmp/$d" "assets/$d" | sed "s|$tmp/|generated |" >&2 || true
      }
    done
    if [ "$status" -ne 0 ]; then
      echo "regen-assets: assets/ differs from its generators; run tools/regen-assets.sh and commit" >&2
      exit 1
    fi
    echo "regen-assets: assets/ matches its generators"
    ;;
  *)
    echo "usage: tools/regen-assets.sh [--check]" >&2
    exit 2
    ;;
esac
