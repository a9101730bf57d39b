#!/usr/bin/env python3
"""Fails when a source file includes a folder its layer may not use, when the promotion
helpers (promo/utils/) reach up into the client, or when render/ defines a display node.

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

# The helpers are called by the client and answer through hooks it sets, never by name.
HELPERS = "promo/utils"
CLIENT = re.compile(r"\bOrbiVanta\b")
CLIENT_HEADER = re.compile(r"promo/OrbiVanta\w*\.h$")
# Display nodes live in display/; render/ only reads them.
NODE_HOME, NO_NODES = "runtime/display", ["runtime/render"]
DERIVES = re.compile(r"\b(?:class|struct)\s+(\w+)[^;{]*?:([^{;]*)\{")
# Comments and literals may name anything: the store "OrbiVanta_data" is not a call.
NOISE = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\])*"|\'(?:\\.|[^\'\\])*\'', re.S)


def layer_of(path: str):
    best = None
    for folder in USES:
        if (path == folder or path.startswith(folder + "/")) and (
            best is None or len(folder) > len(best)
        ):
            best = folder
    return best


def code_of(text: str) -> str:
    # Blanked, not removed, so line numbers stay.
    return NOISE.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), text)


def bases(text: str):
    for m in DERIVES.finditer(code_of(text)):
        names = re.findall(r"(?:public|protected|private)?\s*(?:rt::)?(\w+)\s*(?:<[^>]*>)?",
                           m.group(2))
        yield m.group(1), [n for n in names if n not in ("public", "protected", "private")], m


def node_classes(root: Path):
    # Through render/'s own classes too: a node two steps down is still a node.
    derived = {}
    for folder in [NODE_HOME] + NO_NODES:
        for f in sorted((root / folder).rglob("*")):
            if f.suffix in (".h", ".cpp"):
                for name, base, _ in bases(f.read_text(errors="replace")):
                    derived[name] = base
    nodes, grew = {"DisplayObject"}, True
    while grew:
        new = {n for n, b in derived.items() if n not in nodes and nodes.intersection(b)}
        nodes |= new
        grew = bool(new)
    return nodes


def line_of(text: str, pos: int) -> int:
    return text.count("\n", 0, pos) + 1


def check(root: Path):
    faults = []
    nodes = node_classes(root)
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
            text = f.read_text(errors="replace")
            helper = rel.startswith(HELPERS + "/")
            for n, line in enumerate(text.splitlines(), 1):
                m = INCLUDE.match(line)
                if not m or m.group(1).split("/")[0] not in TOP:
                    continue
                target = layer_of(m.group(1))
                if target not in allowed:
                    faults.append(f"{rel}:{n}: {own} may not include {m.group(1)}")
                elif helper and CLIENT_HEADER.match(m.group(1)):
                    faults.append(f"{rel}:{n}: {HELPERS} may not include {m.group(1)}")
            if helper:
                for n, line in enumerate(code_of(text).splitlines(), 1):
                    if CLIENT.search(line):
                        faults.append(f"{rel}:{n}: {HELPERS} may not call up to OrbiVanta")
            if any(own == d or own.startswith(d + "/") for d in NO_NODES):
                for name, base, m in bases(text):
                    if nodes.intersection(base):
                        faults.append(f"{rel}:{line_of(text, m.start())}: {own} may not hold "
                                      f"the display node {name}")
    return faults


def main():
    root = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent
    faults = check(root)
    for f in faults:
        print(f)
    if faults:
        print(f"{len(faults)} fault(s) against the layers")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
