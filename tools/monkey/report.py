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
    csv = d / f"seed-{seed}.csv"
    if csv.exists():
        for row in csv.read_text().splitlines()[1:]:
            f, rss, peak = (int(x) for x in row.split(","))
            samples.append((f, rss, peak))
    return {
        "seed": seed,
        "rc": rc,
        "finished": bool(line),
        "frames": int(fields.get("frames", 0)),
        "growth": float(fields["growth_pct"]) if "growth_pct" in fields else None,
        "peak_mb": int(fields.get("peak_kb", 0)) / 1024,
        "play": " play reachable" in line,
        "sanitizer": len(SANITIZER.findall(err)),
        "handler_errors": sum(1 for l in err.splitlines() if HANDLER.match(l)),
        "samples": samples,
    }


def plot(seeds, png: Path):
    w, h, left, right, top, bottom = 1000, 560, 80, 30, 50, 60
    series = [[(f, peak / 1024) for f, _, peak in s["samples"]] for s in seeds if s["samples"]]
    if not series:
        return
    max_f = max(p[0] for s in series for p in s) or 1
    max_mb = max(p[1] for s in series for p in s) * 1.1 or 1

    def xy(f, mb):
        return left + (w - left - right) * f / max_f, h - bottom - (h - top - bottom) * mb / max_mb

    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}">',
             f'<rect width="{w}" height="{h}" fill="white"/>',
             f'<text x="{w / 2}" y="28" font-family="sans-serif" font-size="18" text-anchor="middle">'
             f'Monkey test: peak resident memory over frames ({len(series)} seeds)</text>']
    for i in range(6):
        mb = max_mb * i / 5
        _, y = xy(0, mb)
        parts.append(f'<line x1="{left}" y1="{y:.1f}" x2="{w - right}" y2="{y:.1f}" stroke="#ddd"/>')
        parts.append(f'<text x="{left - 8}" y="{y + 4:.1f}" font-family="sans-serif" font-size="12" '
                     f'text-anchor="end">{mb:.0f}</text>')
        f = max_f * i / 5
        x, _ = xy(f, 0)
        parts.append(f'<text x="{x:.1f}" y="{h - bottom + 18}" font-family="sans-serif" font-size="12" '
                     f'text-anchor="middle">{f:.0f}</text>')
    parts.append(f'<line x1="{left}" y1="{h - bottom}" x2="{w - right}" y2="{h - bottom}" stroke="black"/>')
    parts.append(f'<line x1="{left}" y1="{top}" x2="{left}" y2="{h - bottom}" stroke="black"/>')
    parts.append(f'<text x="{w / 2}" y="{h - 15}" font-family="sans-serif" font-size="14" '
                 f'text-anchor="middle">frame</text>')
    parts.append(f'<text x="20" y="{h / 2}" font-family="sans-serif" font-size="14" text-anchor="middle" '
                 f'transform="rotate(-90 20 {h / 2})">peak RSS (MB)</text>')
    for s in series:
        pts = " ".join("%.1f,%.1f" % xy(f, mb) for f, mb in s)
        parts.append(f'<polyline points="{pts}" fill="none" stroke="#4a7ebb" stroke-opacity="0.35" '
                     f'stroke-width="1"/>')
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
        f"failed seeds {failed}",
    ]
    if growths:
        lines.append("RSS growth % (end against frame 1000): min %.1f median %.1f max %.1f"
                     % (min(growths), statistics.median(growths), max(growths)))
        lines.append("peak MB: max %.0f" % max(s["peak_mb"] for s in seeds))
    lines.append("per seed: seed frames growth% peakMB play rc")
    for s in seeds:
        g = "-" if s["growth"] is None else "%.1f" % s["growth"]
        lines.append(f"  {s['seed']} {s['frames']} {g} {s['peak_mb']:.0f} "
                     f"{'yes' if s['play'] else 'NO'} {s['rc']}")
    (d / "summary.txt").write_text("\n".join(lines) + "\n")
    print("\n".join(lines[:8]))
    plot(seeds, d / "peak-memory.png")
    return 1 if failed or crashes else 0


if __name__ == "__main__":
    sys.exit(main())
