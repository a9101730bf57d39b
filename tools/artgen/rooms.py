"""Floor and pattern helpers of the room drawings."""
from lib import *

def crown_d(cx, cy, s):
    return (f'M{f(cx-s)} {f(cy+s*.6)}L{f(cx-s)} {f(cy-s*.5)}L{f(cx-s*.5)} {f(cy)}L{f(cx)} {f(cy-s*.8)}'
            f'L{f(cx+s*.5)} {f(cy)}L{f(cx+s)} {f(cy-s*.5)}L{f(cx+s)} {f(cy+s*.6)}Z')

def tiles_floor(y0, y1, vpy, spacing, c1, c2, o, sw, checker=True):
    """floor of square tiles in perspective"""
    out = [rect(-700, y0, 1400, y1-y0+20, 0, fill=c1)]
    d0 = y0 - vpy
    rows = [y0]; z = 1.0
    while rows[-1] < y1:
        z -= .14; rows.append(vpy + d0/z) if z > .05 else rows.append(y1+50)
    k0, k1 = -9, 9
    if checker:
        cells = ''
        for r in range(len(rows)-1):
            ya, yb = rows[r], rows[r+1]
            sa, sb = (ya-vpy)/d0, (yb-vpy)/d0
            for k in range(k0, k1):
                if (k + r) % 2: continue
                xa, xb = k*spacing, (k+1)*spacing
                cells += P([(xa*sa, ya), (xb*sa, ya), (xb*sb, yb), (xa*sb, yb)])
        out.append(path(cells, fill=c2))
    d = ''
    sc = (y1+40-vpy)/d0
    for k in range(k0, k1+1):
        d += f'M{f(k*spacing)} {f(y0)}L{f(k*spacing*sc)} {f(y1+40)}'
    for yy in rows[1:]:
        d += f'M-700 {f(yy)}L700 {f(yy)}'
    out.append(path(d, stroke=dark(c1, .35, o), sw=sw*.6, op=.5))
    return ''.join(out)
