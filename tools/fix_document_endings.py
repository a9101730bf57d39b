#!/usr/bin/env python3
"""Make every translation document end with the line the parser expects to find.

Usage: fix_document_endings.py [DOCUMENT_DIR]   (default: <repo>/localization/documents)

The last line of each *.txt document is replaced by END_LINE when it is a comment
line; otherwise END_LINE is appended, so a content line is never lost. The bytes
before it (byte-order mark included) and the line end style (CR LF) are kept.
Running it twice changes nothing.
"""

import pathlib
import sys

END_LINE = b"// end of document DO NOT REMOVE THAT LINE"


def fix(data: bytes) -> bytes:
    eol = b"\r\n" if b"\r\n" in data else b"\n"
    terminated = data.endswith(b"\n")
    body = data[: -len(eol)] if data.endswith(eol) else data.rstrip(b"\n")
    head, sep, last = body.rpartition(eol)
    if last.lstrip(b"\xef\xbb\xbf").startswith(b"/"):
        bom = b"\xef\xbb\xbf" if not sep and last.startswith(b"\xef\xbb\xbf") else b""
        body = head + sep + bom + END_LINE
    else:
        body = body + eol + END_LINE
    return body + (eol if terminated else b"")


def main() -> int:
    root = pathlib.Path(__file__).resolve().parent.parent
    folder = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else root / "localization" / "documents"
    changed = 0
    for path in sorted(folder.glob("*.txt")):
        old = path.read_bytes()
        new = fix(old)
        if new != old:
            path.write_bytes(new)
            changed += 1
    print(f"{changed} document(s) rewritten in {folder}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
