#!/usr/bin/env bash
# The game in a window (SDL's offscreen driver) for SECONDS against the reference service,
# healthy and in each hostile picture mode, every run at the same time: process CPU as a
# share of one core, peak RSS, how long the exit took after --run-for ended, and the most
# requests one more-apps icon had. Several builds of the game side by side (LABEL=BINARY,
# default after=build/release/nestorine); the service is build/release/promo-service.
#   bench/hostile_icons.sh [SECONDS] [LABEL=BINARY...]
set -euo pipefail
cd "$(dirname "$0")/.."
secs=${1:-60}
shift || true
builds=("$@")
[ ${#builds[@]} -gt 0 ] || builds=(after=build/release/nestorine)
svc=build/release/promo-service
out=build/hostile-icons
rm -rf "$out"
mkdir -p "$out"

run() {  # label binary mode
  local d=$out/$1-$3
  mkdir -p "$d"
  "$svc" --fixtures tools/promo-service/fixtures --fault "$3" --ca-out "$d/ca.pem" \
    --settings-out "$d/settings.json" --counts-out "$d/counts.json" >"$d/service.log" 2>&1 &
  local pid=$!
  for _ in $(seq 100); do [ -f "$d/settings.json" ] && break; sleep 0.1; done
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy /usr/bin/time -f "%U %S %M %e" -o "$d/time.txt" \
    "$2" --settings "$d/settings.json" --data-dir "$d/data" --fresh-data \
    --run-for $((secs * 1000)) >"$d/game.log" 2>&1 || true
  kill "$pid"
  wait "$pid" || true
}

for b in "${builds[@]}"; do
  for mode in none scanflood scanfail badmany combo; do
    run "${b%%=*}" "${b#*=}" "$mode" &
  done
done
wait

printf "%-8s %-10s %8s %8s %8s %10s\n" build mode "cpu %" "rss MB" "exit s" "most/icon"
for b in "${builds[@]}"; do
  for mode in none scanflood scanfail badmany combo; do
    d=$out/${b%%=*}-$mode
    read -r user sys rss elapsed <"$d/time.txt"
    most=$(python3 -c "import json;print(json.load(open('$d/counts.json'))['mostForOneIcon'])" \
      2>/dev/null || echo "?")
    awk -v b="${b%%=*}" -v m="$mode" -v u="$user" -v s="$sys" -v r="$rss" -v e="$elapsed" \
      -v t="$secs" -v n="$most" \
      'BEGIN { printf "%-8s %-10s %8.1f %8.0f %8.2f %10s\n", b, m, (u + s) / t * 100, r / 1024, e - t, n }'
  done
done
