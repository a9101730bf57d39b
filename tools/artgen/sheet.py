import sys, os, subprocess, re
A = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets', 'art'); T = '/tmp/art'
names = sys.argv[2:] ; out = sys.argv[1]
cell = int(os.environ.get("CELL", 300)); cols = int(os.environ.get("COLS", 4))
items = []
for n in names:
    src = open(f'{A}/{n}.svg').read()
    w = float(re.search(r'width="([\d.]+)"', src).group(1)); h = float(re.search(r'height="([\d.]+)"', src).group(1))
    subprocess.run(['rsvg-convert', '-o', f'{T}/{n}.png', f'{A}/{n}.svg'], check=True)
    items.append((n, w, h))
rows = (len(items)+cols-1)//cols
s = f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="{cols*cell}" height="{rows*cell}"><rect width="100%" height="100%" fill="#888"/>'
for i, (n, w, h) in enumerate(items):
    c, r = i % cols, i//cols
    k = min((cell-20)/w, (cell-20)/h)
    s += f'<rect x="{c*cell+10}" y="{r*cell+10}" width="{w*k}" height="{h*k}" fill="#ccc"/>'
    s += f'<image x="{c*cell+10}" y="{r*cell+10}" width="{w*k}" height="{h*k}" xlink:href="{n}.png"/>'
s += '</svg>'
open(f'{T}/{out}.svg', 'w').write(s)
subprocess.run(['rsvg-convert', '-o', f'{T}/{out}.png', f'{T}/{out}.svg'], check=True)
