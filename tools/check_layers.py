#!/usr/bin/env python3
"""Fails when a source file includes a folder its layer may not use.

Usage: check_layers.py [ROOT]   (ROOT defaults to the repository)
"""
import re
import sys
from pathlib import Path

CORE = ["runtime/util", "runtime/events", "runtime/time", "runtime/display"]
# Everything in the runtime a layer above it may use; backends are the app's choice.
RUNTIME = CORE + ["runtime/text", "runtime/media", "runtime/render", "runtime/library",
                  "runtime/storage", "runtime/net", "runtime/app", "runtime/sdk"]
BACKENDS = ["runtime/backend/headless", "runtime/backend/sdl"]

# Folder: the folders its files may include besides their own. Longest prefix wins.
# One row per folder; the README's layer picture is drawn from this table.
USES = {
    "runtime/util": [],
    "runtime/text": [],
    "runtime/media": [],
    "runtime/events": ["runtime/util"],
    "runtime/time": ["runtime/util"],
    "runtime/display": ["runtime/util", "runtime/events", "runtime/time", "runtime/text"],
    "runtime/render": CORE + ["runtime/text", "runtime/media"],
    "runtime/library": CORE + ["runtime/text", "runtime/render"],
    "runtime/storage": ["runtime/util"],
    "runtime/net": ["runtime/util", "runtime/time"],
    "runtime/app": CORE + ["runtime/media"],
    "runtime/sdk": CORE + ["runtime/media", "runtime/render", "runtime/storage", "runtime/net",
                           "runtime/app"],
    "runtime/backend/headless": RUNTIME,
    "runtime/backend/sdl": RUNTIME,
    "localization": RUNTIME,
    "shell": RUNTIME + ["localization"],
    "promo": RUNTIME + ["localization"],
    "game": RUNTIME + ["localization", "shell", "promo"],
    "app": RUNTIME + BACKENDS + ["localization", "shell", "promo", "game"],
}
TOP = sorted({k.split("/")[0] for k in USES})
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def layer_of(path: str):
    best = None
    for folder in USES:
        if (path == folder or path.startswith(folder + "/")) and (
            best is None or len(folder) > len(best)
        ):
            best = folder
    return best


def check(root: Path):
    faults = []
    for top in TOP:
        for f in sorted((root / top).rglob("*")):
            if f.suffix not in (".h", ".cpp", ".def") or not f.is_file():
                continue
            rel = f.relative_to(root).as_posix()
            own = layer_of(rel)
            if own is None:
                faults.append(f"{rel}: its folder has no row in {Path(__file__).name}")
                continue
            allowed = [own] + USES[own]
            for n, line in enumerate(f.read_text(errors="replace").splitlines(), 1):
                m = INCLUDE.match(line)
                if not m or m.group(1).split("/")[0] not in TOP:
                    continue
                target = layer_of(m.group(1))
                if target not in allowed:
                    faults.append(f"{rel}:{n}: {own} may not include {m.group(1)}")
    return faults


def main():
    root = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent
    faults = check(root)
    for f in faults:
        print(f)
    if faults:
        print(f"{len(faults)} include(s) against the layers")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
