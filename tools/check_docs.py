#!/usr/bin/env python3
"""Fails when the README or docs/ no longer tell the truth the code can check:
- a command block marked `<!-- runnable -->` fails (run from the repository root with bash,
  `build/ci/` standing for BUILD_DIR);
- a link to a local file goes nowhere;
- a setting the code reads or assets/settings.json holds is missing from docs/settings.md;
- a scenario command the runner knows is missing from docs/scenarios.md.

Usage: check_docs.py [BUILD_DIR]   (commands are skipped without one)
"""
import json
import re
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
MARK = "<!-- runnable -->"
BLOCK = re.compile(r"^```[a-z]*\n(.*?)^```", re.S | re.M)
LINK = re.compile(r"\]\(([^)#\s]+)(?:#[^)]*)?\)")
KEY = r'"([A-Za-z]\w*(?:\.\w+)*)"'
SETTING_READ = re.compile(r"settings_?\.(?:get|set)\(\s*" + KEY)
SETTING_HELPER = re.compile(r"(?:numberSetting|fromSettings)\([^\"\n;]*" + KEY)
COMMAND = re.compile(r'\bcmd == "([a-z]+)"')
CODE_DIRS = ["app", "game", "shell", "promo", "localization", "runtime"]


def documents():
    return [ROOT / "README.md"] + sorted((ROOT / "docs").glob("*.md"))


def runnable_blocks(text: str):
    for part in text.split(MARK)[1:]:
        m = BLOCK.match(part.lstrip("\n"))
        if m:
            yield m.group(1)


def code_files():
    for d in CODE_DIRS:
        yield from (f for f in (ROOT / d).rglob("*") if f.suffix in (".cpp", ".h"))


def check(build: str | None):
    faults = []
    for doc in documents():
        text = doc.read_text()
        rel = doc.relative_to(ROOT)
        for target in LINK.findall(text):
            if "://" not in target and not (doc.parent / target).exists():
                faults.append(f"{rel}: the link {target} goes nowhere")
        for block in runnable_blocks(text) if build else []:
            script = block.replace("build/ci/", build.rstrip("/") + "/")
            run = subprocess.run(["bash", "-euo", "pipefail", "-c", script], cwd=ROOT,
                                 capture_output=True, text=True, timeout=300)
            if run.returncode != 0:
                faults.append(f"{rel}: exit {run.returncode} from\n{block}{run.stderr[-2000:]}")

    settings_doc = (ROOT / "docs/settings.md").read_text()
    keys = set(json.loads((ROOT / "assets/settings.json").read_text()))
    commands = set()
    for f in code_files():
        text = f.read_text(errors="replace")
        keys |= set(SETTING_READ.findall(text)) | set(SETTING_HELPER.findall(text))
        if f.name.startswith("ScenarioRunner"):
            commands |= set(COMMAND.findall(text))
    for key in sorted(keys):
        if f"`{key}`" not in settings_doc:
            faults.append(f"docs/settings.md: the setting {key} is not described")
    scenarios_doc = (ROOT / "docs/scenarios.md").read_text()
    for c in sorted(commands):
        if not re.search(rf"^\| `{c}\b", scenarios_doc, re.M) and f", `{c}" not in scenarios_doc:
            faults.append(f"docs/scenarios.md: the command {c} is not described")
    return faults


def main():
    faults = check(sys.argv[1] if len(sys.argv) > 1 else None)
    for f in faults:
        print(f)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
