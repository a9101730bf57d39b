#!/usr/bin/env python3
"""Figures of a monkey run and its peak-memory plot.

Usage: report.py DIR   (DIR holds seed-N.out, .err, .rc and .csv from tools/setup.sh monkey)
Writes DIR/summary.txt and DIR/peak-memory.png (needs rsvg-convert); exits 1 on any failure.
"""
import re
import statistics
import subprocess
import sys
from pathlib import Path

SANITIZER = re.compile(r"ERROR: AddressSanitizer|ERROR: LeakSanitizer|runtime error:")
HANDLER = re.compile(r"^Error \(")


def read_seed(d: Path, seed: int):
    out = (d / f"seed-{seed}.out").read_text(errors="replace") if (d / f"seed-{seed}.out").exists() else ""
    err = (d / f"seed-{seed}.err").read_text(errors="replace") if (d / f"seed-{seed}.err").exists() else ""
    rc_file = d / f"seed-{seed}.rc"
    rc = int(rc_file.read_text().strip() or -1) if rc_file.exists() else -1
    line = next((l for l in out.splitlines() if l.startswith(f"seed {seed} frames")), "")
    fields = dict(zip(line.split()[0::2], line.split()[1::2])) if line else {}
    samples = []
    rows = []
    warm_rooms = None  # rooms reached by the memory baseline, the first sample from frame 1000
    csv = d / f"seed-{seed}.csv"
    if csv.exists():
        for row in csv.read_text().splitlines()[1:]:
            cols = [int(x) for x in row.split(",")]
            if warm_rooms is None and cols[0] >= 1000 and len(cols) > 7:
                warm_rooms = cols[7]
            # frame, RSS, peak RSS, live heap (0 in files from before it was sampled)
            samples.append((cols[0], cols[1], cols[2], cols[3] if len(cols) > 3 else 0))
            rows.append(cols)
    # The way back to Play after the run is not part of it.
    frames = int(fields.get("frames", 0))
    samples = sorted(x for x in samples if not frames or x[0] <= frames)
    return {
        "split": split(rows, frames),
        "slope": trend(samples),
        "seed": seed,
        "rc": rc,
        "finished": bool(line),
        "frames": int(fields.get("frames", 0)),
        "growth": float(fields["growth_pct"]) if "growth_pct" in fields else None,
        "live_growth": percent(fields.get("live_after_1000_kb"), fields.get("live_end_kb")),
        "screens": len(re.findall(r"\d+:\d+", line.split(" screens ")[-1].split(" rooms ")[0])),
        "rooms": len(m.group(1)) if (m := re.search(r" rooms (\d*) ", line)) else 0,
        "warm_rooms": warm_rooms,
        "peak_mb": int(fields.get("peak_kb", 0)) / 1024,
        "play": " play reachable" in line,
        "sanitizer": len(SANITIZER.findall(err)),
        "handler_errors": sum(1 for l in err.splitlines() if HANDLER.match(l)),
        "samples": samples,
    }


def percent(before, after):
    if not before or not after or int(before) == 0:
        return None
    return (int(after) - int(before)) / int(before) * 100


def split(rows, frames):
    """Where RSS went between the baseline and the end, in MB: what the game holds (its live
    heap, the raster cache among it), what the allocator keeps mapped beyond that (under the
    sanitizer its quarantine of freed blocks too), and resident file pages."""
    rows = [r for r in rows if len(r) > 8 and (not frames or r[0] <= frames)]
    warm = next((r for r in rows if r[0] >= 1000), None)
    if not warm:
        return None
    end = rows[-1]
    mb = lambda col: (end[col] - warm[col]) / 1024
    return {"rss": mb(1), "live": mb(3), "raster": mb(5), "file": mb(8),
            "allocator": ((end[4] - end[3]) - (warm[4] - warm[3])) / 1024}


def trend(samples, start=5000):
    """Least-squares slope of RSS in MB per 10 000 frames, once the caches have warmed."""
    pts = [(f, rss / 1024) for f, rss, _, _ in samples if f >= start]
    if len(pts) < 3:
        return None
    mf = sum(f for f, _ in pts) / len(pts)
    mm = sum(m for _, m in pts) / len(pts)
    var = sum((f - mf) ** 2 for f, _ in pts)
    return sum((f - mf) * (m - mm) for f, m in pts) / var * 10000 if var else None


def plot(seeds, png: Path):
    w, h, left, right, top, bottom = 1000, 560, 80, 30, 50, 60
    series = [[(f, peak / 1024) for f, _, peak, _ in s["samples"]] for s in seeds if s["samples"]]
    if not series:
        return
    # Round axes: frames to the next 5000, megabytes to the next 100.
    max_f = -(-max(p[0] for s in series for p in s) // 5000) * 5000 or 5000
    max_mb = -(-max(p[1] for s in series for p in s) // 100) * 100 or 100

    def xy(f, mb):
        return left + (w - left - right) * f / max_f, h - bottom - (h - top - bottom) * mb / max_mb

    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}">',
             f'<rect width="{w}" height="{h}" fill="white"/>',
             f'<text x="{w / 2}" y="28" font-family="sans-serif" font-size="18" text-anchor="middle">'
             f'Monkey test: resident memory over frames ({len(series)} seeds)</text>']
    for i in range(int(max_mb // 100) + 1):
        mb = i * 100
        _, y = xy(0, mb)
        parts.append(f'<line x1="{left}" y1="{y:.1f}" x2="{w - right}" y2="{y:.1f}" stroke="#ddd"/>')
        parts.append(f'<text x="{left - 8}" y="{y + 4:.1f}" font-family="sans-serif" font-size="12" '
                     f'text-anchor="end">{mb:.0f}</text>')
    for f in range(0, int(max_f) + 1, 5000):
        x, _ = xy(f, 0)
        parts.append(f'<text x="{x:.1f}" y="{h - bottom + 18}" font-family="sans-serif" font-size="12" '
                     f'text-anchor="middle">{f:.0f}</text>')
    parts.append(f'<line x1="{left}" y1="{h - bottom}" x2="{w - right}" y2="{h - bottom}" stroke="black"/>')
    parts.append(f'<line x1="{left}" y1="{top}" x2="{left}" y2="{h - bottom}" stroke="black"/>')
    parts.append(f'<text x="{w / 2}" y="{h - 15}" font-family="sans-serif" font-size="14" '
                 f'text-anchor="middle">frame</text>')
    parts.append(f'<text x="20" y="{h / 2}" font-family="sans-serif" font-size="14" text-anchor="middle" '
                 f'transform="rotate(-90 20 {h / 2})">MB</text>')
    for s in series:
        pts = " ".join("%.1f,%.1f" % xy(f, mb) for f, mb in s)
        parts.append(f'<polyline points="{pts}" fill="none" stroke="#4a7ebb" stroke-opacity="0.35" '
                     f'stroke-width="1"/>')
    # Medians over the seeds: RSS, and the heap the game itself holds.
    for column, colour in ((1, "#e08020"), (3, "#30a050")):
        bins = {}
        for s in seeds:
            for sample in s["samples"]:
                if sample[column]:
                    bins.setdefault(sample[0] // 100 * 100, []).append(sample[column] / 1024)
        pts = " ".join("%.1f,%.1f" % xy(f, statistics.median(v)) for f, v in sorted(bins.items()))
        parts.append(f'<polyline points="{pts}" fill="none" stroke="{colour}" stroke-width="2"/>')
    parts.append(f'<text x="{w - right - 10}" y="{top + 14}" font-family="sans-serif" font-size="12" '
                 f'text-anchor="end"><tspan fill="#4a7ebb">peak RSS of each seed</tspan>'
                 f'<tspan fill="#e08020" dx="12">median RSS</tspan>'
                 f'<tspan fill="#30a050" dx="12">median live heap</tspan></text>')
    x, _ = xy(1000, 0)
    parts.append(f'<line x1="{x:.1f}" y1="{top}" x2="{x:.1f}" y2="{h - bottom}" stroke="#c33" '
                 f'stroke-dasharray="4 4"/>')
    parts.append(f'<text x="{x + 5:.1f}" y="{top + 14}" font-family="sans-serif" font-size="12" '
                 f'fill="#c33">frame 1000</text>')
    parts.append("</svg>")
    svg = png.with_suffix(".svg")
    svg.write_text("\n".join(parts))
    subprocess.run(["rsvg-convert", "-o", str(png), str(svg)], check=True)


def main():
    d = Path(sys.argv[1])
    numbers = sorted(int(p.stem.split("-")[1]) for p in d.glob("seed-*.rc"))
    seeds = [read_seed(d, n) for n in numbers]
    growths = [s["growth"] for s in seeds if s["growth"] is not None]
    crashes = [s["seed"] for s in seeds if not s["finished"]]
    failed = [s["seed"] for s in seeds if s["rc"] != 0]
    lines = [
        f"seeds {len(seeds)}, frames {sum(s['frames'] for s in seeds)}",
        f"crashes (no summary line) {len(crashes)} {crashes}",
        f"sanitizer reports {sum(s['sanitizer'] for s in seeds)}",
        f"handler errors logged {sum(s['handler_errors'] for s in seeds)}",
        f"play reachable {sum(s['play'] for s in seeds)} of {len(seeds)}",
        f"all six screens reached in {sum(s['screens'] >= 6 for s in seeds)}, all eight rooms in "
        f"{sum(s['rooms'] >= 8 for s in seeds)} (by the baseline at frame 1000 in "
        f"{sum((s['warm_rooms'] or 0) >= 8 for s in seeds)})",
        f"failed seeds {failed}",
    ]
    if growths:
        over = [s["seed"] for s in seeds if s["growth"] is not None and s["growth"] > 10]
        lines.append(f"memory check (RSS at the end within 10 % of frame 1000): pass "
                     f"{len(growths) - len(over)} of {len(seeds)}")
        lines.append(f"RSS growth, end against frame 1000 (%): min {min(growths):.1f} median "
                     f"{statistics.median(growths):.1f} max {max(growths):.1f}; over 10 %: "
                     f"{len(over)} {over}")
        live = [s["live_growth"] for s in seeds if s["live_growth"] is not None]
        if live:
            lines.append(f"live heap growth, end against frame 1000 (%): min {min(live):.1f} "
                         f"median {statistics.median(live):.1f} max {max(live):.1f}")
        slopes = [s["slope"] for s in seeds if s["slope"] is not None]
        if slopes:
            lines.append(f"RSS trend from frame 5000 on (MB per 10 000 frames): min "
                         f"{min(slopes):.1f} median {statistics.median(slopes):.1f} max "
                         f"{max(slopes):.1f}")
        else:
            # Runs that end before frame 5000 have too few samples there for a trend.
            lines.append("RSS trend from frame 5000 on: none, no seed has three samples there")
        lines.append(f"peak MB: max {max(s['peak_mb'] for s in seeds):.0f}")
        lines.append("where RSS went, frame 1000 to end (MB), the highest growths:")
        for s in sorted((s for s in seeds if s["split"] and s["growth"] is not None),
                        key=lambda s: -s["growth"])[:3]:
            p = s["split"]
            lines.append(f"  seed {s['seed']} {s['growth']:+.1f} %: RSS {p['rss']:+.1f}, live heap "
                         f"{p['live']:+.1f} (raster cache {p['raster']:+.1f}), allocator's mapped "
                         f"beyond live {p['allocator']:+.1f}, file pages {p['file']:+.1f}")
    lines.append("per seed: seed frames growth% liveGrowth% trendMB/10k peakMB screens rooms play rc")
    for s in seeds:
        g = "-" if s["growth"] is None else f"{s['growth']:.1f}"
        lg = "-" if s["live_growth"] is None else f"{s['live_growth']:.1f}"
        t = "-" if s["slope"] is None else f"{s['slope']:.1f}"
        lines.append(f"  {s['seed']} {s['frames']} {g} {lg} {t} {s['peak_mb']:.0f} {s['screens']} "
                     f"{s['rooms']} {'yes' if s['play'] else 'NO'} {s['rc']}")
    (d / "summary.txt").write_text("\n".join(lines) + "\n")
    print("\n".join(lines[:12]))
    plot(seeds, d / "peak-memory.png")
    return 1 if failed or crashes else 0


if __name__ == "__main__":
    sys.exit(main())
