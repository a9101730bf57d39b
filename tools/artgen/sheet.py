#!/usr/bin/env python3
"""Contact sheet of drawings from assets/art, for looking at them side by side.

    sheet.py OUT.png NAME...      (CELL and COLS in the environment size the grid)

Needs rsvg-convert.
"""
import os
import re
import subprocess
import sys
import tempfile

ART = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets', 'art')


def size_of(svg_text):
    w = float(re.search(r'width="([\d.]+)"', svg_text).group(1))
    h = float(re.search(r'height="([\d.]+)"', svg_text).group(1))
    return w, h


def main(argv):
    if len(argv) < 3:
        sys.exit(__doc__)
    out, names = os.path.abspath(argv[1]), argv[2:]
    cell = int(os.environ.get('CELL', 300))
    cols = int(os.environ.get('COLS', 4))
    with tempfile.TemporaryDirectory() as tmp:
        items = []
        for n in names:
            src = os.path.join(ART, n + '.svg')
            with open(src, encoding='utf-8') as fh:
                w, h = size_of(fh.read())
            subprocess.run(['rsvg-convert', '-o', os.path.join(tmp, n + '.png'), src], check=True)
            items.append((n, w, h))
        rows = (len(items) + cols - 1) // cols
        s = (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
             f'width="{cols*cell}" height="{rows*cell}"><rect width="100%" height="100%" fill="#888"/>')
        for i, (n, w, h) in enumerate(items):
            c, r = i % cols, i // cols
            k = min((cell - 20) / w, (cell - 20) / h)
            s += f'<rect x="{c*cell+10}" y="{r*cell+10}" width="{w*k}" height="{h*k}" fill="#ccc"/>'
            s += f'<image x="{c*cell+10}" y="{r*cell+10}" width="{w*k}" height="{h*k}" xlink:href="{n}.png"/>'
        s += '</svg>'
        sheet = os.path.join(tmp, 'sheet.svg')
        with open(sheet, 'w', encoding='utf-8') as fh:
            fh.write(s)
        subprocess.run(['rsvg-convert', '-o', out, sheet], check=True, cwd=tmp)


if __name__ == '__main__':
    main(sys.argv)
