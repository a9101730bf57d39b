"""Shared shape helpers and palette of the art generators, and their one way of writing.

A generator module only defines drawings: its draw() calls svg() for each one. Nothing is
written on import; main() (a module run on its own) or make_art.py collects the drawings
and writes them.
"""
import argparse, math, random, os
ART = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets', 'art')
_drawings = None  # name -> SVG text while collect() runs
WO = '#5B4636'; CO = '#3E4A6B'

def f2(v):
    """Two decimals, for coordinates that sums of f() values make exact."""
    s = f"{v:.2f}".rstrip('0').rstrip('.')
    return '0' if s == '-0' else s

def f(v):
    s = f"{v:.1f}"
    if s.endswith('.0'): s = s[:-2]
    if s == '-0': s = '0'
    return s

def hx(c):
    c = c.lstrip('#'); return [int(c[i:i+2], 16) for i in (0, 2, 4)]
def mix(a, b, t):
    A, B = hx(a), hx(b)
    return '#%02X%02X%02X' % tuple(round(A[i] + (B[i]-A[i])*t) for i in range(3))
def light(c, t=0.3): return mix(c, '#FFFFFF', t)
def dark(c, t=0.3, o=WO): return mix(c, o, t)

def at(fill=None, stroke=None, sw=None, op=None, fop=None, tr=None, extra=''):
    a = ''
    if fill is not None: a += f' fill="{fill}"'
    if stroke: a += f' stroke="{stroke}"'
    if sw: a += f' stroke-width="{f(sw)}"'
    if op is not None: a += f' opacity="{op}"'
    if fop is not None: a += f' fill-opacity="{fop}"'
    if tr: a += f' transform="{tr}"'
    if extra: a += ' ' + extra
    return a

def shape_at(op=None, fop=None, **k):
    """Attributes of one shape. A shape painted by its fill alone looks the same with its
    opacity on the fill, and renderers then need no offscreen layer of the whole drawing."""
    if op is not None and k.get('fill') not in (None, 'none') and not k.get('stroke') \
            and 'stroke' not in k.get('extra', ''):
        return at(fop=f"{op * (1 if fop is None else fop):.3g}", **k)
    if op is not None and k.get('fill') is None and k.get('stroke') and fop is None \
            and 'opacity' not in k.get('extra', ''):
        return at(**k) + f' stroke-opacity="{op}"'
    return at(op=op, fop=fop, **k)

def outlined_translucent(k):
    """With apart=True, a translucent shape that is filled and outlined is drawn as the fill
    inside the outline's inner edge plus the outline, each with the opacity on its own paint,
    so that renderers need no offscreen layer of the whole drawing. The two meet without
    overlapping, but where they meet a little of what lies behind shows through their
    antialiased edges: only for shapes over something close to their fill (looked at).
    Gives the fill's and the outline's attributes and the inset, or None."""
    if not k.pop('apart', False) or k.get('op') is None or k.get('fill') in (None, 'none') \
            or not k.get('stroke') or k.get('fop') is not None or k.get('extra'):
        return None
    op, sw = k['op'], k.get('sw') or 1
    inner = dict(k, op=None, stroke=None, sw=None, fop=op)
    outline = dict(k, op=None, fill='none', extra=f'stroke-opacity="{op}"')
    return inner, outline, sw / 2

def rect(x, y, w, h, rx=0, **k):
    if split := outlined_translucent(k):
        inner, outline, d = split
        return (f'<rect x="{f2(x + d)}" y="{f2(y + d)}" width="{f2(w - 2*d)}" height="{f2(h - 2*d)}"'
                + (f' rx="{f2(rx - d)}"' if rx > d else '') + at(**inner) + '/>'
                + rect(x, y, w, h, rx, **outline))
    return (f'<rect x="{f(x)}" y="{f(y)}" width="{f(w)}" height="{f(h)}"'
            + (f' rx="{f(rx)}"' if rx else '') + shape_at(**k) + '/>')
def circle(cx, cy, r, **k):
    if split := outlined_translucent(k):
        inner, outline, d = split
        return (f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f2(r - d)}"' + at(**inner) + '/>'
                + circle(cx, cy, r, **outline))
    return f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}"' + shape_at(**k) + '/>'
def ellipse(cx, cy, rx, ry, **k):
    if split := outlined_translucent(k):
        inner, outline, d = split
        return (f'<ellipse cx="{f(cx)}" cy="{f(cy)}" rx="{f2(rx - d)}" ry="{f2(ry - d)}"'
                + at(**inner) + '/>' + ellipse(cx, cy, rx, ry, **outline))
    return f'<ellipse cx="{f(cx)}" cy="{f(cy)}" rx="{f(rx)}" ry="{f(ry)}"' + shape_at(**k) + '/>'
def path(d, **k): return f'<path d="{d}"' + shape_at(**k) + '/>'
def P(pts, close=True):
    s = 'M' + ' L'.join(f'{f(x)} {f(y)}' for x, y in pts)
    return s + ('Z' if close else '')
def poly(pts, **k): return path(P(pts), **k)
def line(x1, y1, x2, y2, **k): return path(f'M{f(x1)} {f(y1)}L{f(x2)} {f(y2)}', **k)
def g(content, **k): return '<g' + at(**k) + '>' + ''.join(content if isinstance(content, list) else [content]) + '</g>'
def lg(id, c1, c2, x1=0, y1=0, x2=0, y2=1, o1=None, o2=None):
    s1 = f' stop-opacity="{o1}"' if o1 is not None else ''
    s2 = f' stop-opacity="{o2}"' if o2 is not None else ''
    return (f'<linearGradient id="{id}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">'
            f'<stop offset="0" stop-color="{c1}"{s1}/><stop offset="1" stop-color="{c2}"{s2}/></linearGradient>')
def rg(id, c1, c2, o1=None, o2=None, cx=.5, cy=.5, r=.5):
    s1 = f' stop-opacity="{o1}"' if o1 is not None else ''
    s2 = f' stop-opacity="{o2}"' if o2 is not None else ''
    return (f'<radialGradient id="{id}" cx="{cx}" cy="{cy}" r="{r}">'
            f'<stop offset="0" stop-color="{c1}"{s1}/><stop offset="1" stop-color="{c2}"{s2}/></radialGradient>')
def clip(id, content): return f'<clipPath id="{id}">{content}</clipPath>'

def svg(name, w, h, body, defs='', center=False):
    vb = f"{f(-w/2)} {f(-h/2)} {w} {h}" if center else f"0 0 {w} {h}"
    s = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="{vb}">'
         + (f'<defs>{defs}</defs>' if defs else '')
         + '<g fill="none" stroke-linejoin="round" stroke-linecap="round">' + ''.join(body if isinstance(body, list) else [body]) + '</g></svg>\n')
    if _drawings is None:
        raise RuntimeError(f'svg({name!r}) outside collect(): call it from a draw() function')
    if name in _drawings:
        raise ValueError(f'two drawings named {name!r}')
    _drawings[name] = s
    return s

def collect(*draws):
    """Runs the draw functions and returns their drawings by name."""
    global _drawings
    _drawings = {}
    try:
        for draw in draws: draw()
        return _drawings
    finally:
        _drawings = None

def write(drawings, out):
    os.makedirs(out, exist_ok=True)
    for name, text in drawings.items():
        with open(os.path.join(out, name + '.svg'), 'w', encoding='utf-8') as fh: fh.write(text)

def main(*draws, argv=None):
    ap = argparse.ArgumentParser(description='Writes drawings as SVG files.')
    ap.add_argument('--out', default=ART, help='output folder (default: assets/art)')
    args = ap.parse_args(argv)
    write(collect(*draws), args.out)

# ---------- shared shapes ----------
def shadow(cx, cy, rx, ry, op=0.18, c=WO): return ellipse(cx, cy, rx, ry, fill=c, op=op)

def rounded_poly(pts, t=0.25):
    """closed polygon with each corner rounded by a quadratic through the vertex"""
    n = len(pts); d = ''
    for i in range(n):
        p, v, q = pts[i-1], pts[i], pts[(i+1) % n]
        a = (v[0]+(p[0]-v[0])*t, v[1]+(p[1]-v[1])*t)
        b = (v[0]+(q[0]-v[0])*t, v[1]+(q[1]-v[1])*t)
        d += ('M' if i == 0 else 'L') + f'{f(a[0])} {f(a[1])}Q{f(v[0])} {f(v[1])} {f(b[0])} {f(b[1])}'
    return d + 'Z'

def star_pts(cx, cy, R, r, n=5, rot=-90):
    pts = []
    for i in range(2*n):
        ang = math.radians(rot + i*180/n); rr = R if i % 2 == 0 else r
        pts.append((cx + rr*math.cos(ang), cy + rr*math.sin(ang)))
    return pts

def sparkle(cx, cy, s, fill='#FFC145', stroke=WO, sw=2.5):
    # four-point twinkle
    d = (f'M{f(cx)} {f(cy-s)}Q{f(cx+s*.18)} {f(cy-s*.18)} {f(cx+s)} {f(cy)}'
         f'Q{f(cx+s*.18)} {f(cy+s*.18)} {f(cx)} {f(cy+s)}Q{f(cx-s*.18)} {f(cy+s*.18)} {f(cx-s)} {f(cy)}'
         f'Q{f(cx-s*.18)} {f(cy-s*.18)} {f(cx)} {f(cy-s)}Z')
    return path(d, fill=fill, stroke=stroke, sw=sw)

def heart_d(cx, cy, s):
    # heart about 2s wide, centred
    return (f'M{f(cx)} {f(cy+s*.9)}C{f(cx-s*1.3)} {f(cy+s*.1)} {f(cx-s*1.1)} {f(cy-s*1.05)} {f(cx)} {f(cy-s*.45)}'
            f'C{f(cx+s*1.1)} {f(cy-s*1.05)} {f(cx+s*1.3)} {f(cy+s*.1)} {f(cx)} {f(cy+s*.9)}Z')

def cloud(cx, cy, s, fill='#FFFFFF', op=0.95, shade=None):
    # puffs + flat base, no outline
    # One path, every part wound the same way, so the fill covers their union once and the
    # opacity can sit on the fill: a translucent group would cost renderers an offscreen
    # layer the size of the whole drawing.
    d = ''.join(circle_d(x, y, r) for x, y, r in
                ((cx-s*.55, cy, s*.42), (cx-s*.1, cy-s*.28, s*.55), (cx+s*.45, cy-s*.08, s*.45)))
    d += round_rect_d(cx-s*.95, cy-s*.05, s*1.85, s*.42, s*.21)
    return path(d, fill=fill, op=op)

def circle_d(cx, cy, r):
    """A circle as a subpath, counterclockwise on screen, at the place and size a circle
    element written with f() would have."""
    x0, y0, d = float(f(cx)) - float(f(r)), f(cy), 2 * float(f(r))
    return f'M{f2(x0)} {y0}a{f(r)} {f(r)} 0 1 0 {f2(d)} 0a{f(r)} {f(r)} 0 1 0 {f2(-d)} 0Z'

def round_rect_d(x, y, w, h, r):
    """A rounded rectangle as a subpath, counterclockwise on screen like circle_d, where a
    rect element written with f() would be."""
    x, y, w, h, r = (float(f(v)) for v in (x, y, w, h, r))
    return (f'M{f2(x+r)} {f2(y)}A{f2(r)} {f2(r)} 0 0 0 {f2(x)} {f2(y+r)}L{f2(x)} {f2(y+h-r)}'
            f'A{f2(r)} {f2(r)} 0 0 0 {f2(x+r)} {f2(y+h)}L{f2(x+w-r)} {f2(y+h)}'
            f'A{f2(r)} {f2(r)} 0 0 0 {f2(x+w)} {f2(y+h-r)}L{f2(x+w)} {f2(y+r)}'
            f'A{f2(r)} {f2(r)} 0 0 0 {f2(x+w-r)} {f2(y)}Z')

def bunting(x1, y1, x2, y2, sag, n, colors, o=WO, sw=3, size=46, gap=0.12):
    """string between two points sagging by `sag`, n flags hanging from it"""
    cx, cy = (x1+x2)/2, (y1+y2)/2 + sag*2
    def B(t): return ((1-t)**2*x1 + 2*(1-t)*t*cx + t*t*x2, (1-t)**2*y1 + 2*(1-t)*t*cy + t*t*y2)
    out = [path(f'M{f(x1)} {f(y1)}Q{f(cx)} {f(cy)} {f(x2)} {f(y2)}', stroke=o, sw=sw)]
    step = 1/n
    for i in range(n):
        t0 = i*step + step*gap/2; t1 = t0 + step*(1-gap)
        a, b = B(t0), B(t1); m = B((t0+t1)/2)
        dx, dy = b[0]-a[0], b[1]-a[1]; L = math.hypot(dx, dy)
        nx, ny = -dy/L, dx/L
        if ny < 0: nx, ny = -nx, -ny
        tip = (m[0]+nx*size, m[1]+ny*size)
        out.append(path(rounded_poly([a, b, tip], 0.12), fill=colors[i % len(colors)], stroke=o, sw=sw))
    return ''.join(out)

def leaf_d(x, y, l, w, ang):
    # leaf from base (x,y) pointing at angle ang (deg, 0 = up)
    a = math.radians(ang)
    ux, uy = math.sin(a), -math.cos(a); px, py = -uy, ux
    tip = (x+ux*l, y+uy*l)
    c1 = (x+ux*l*.5+px*w, y+uy*l*.5+py*w); c2 = (x+ux*l*.5-px*w, y+uy*l*.5-py*w)
    return (f'M{f(x)} {f(y)}Q{f(c1[0])} {f(c1[1])} {f(tip[0])} {f(tip[1])}Q{f(c2[0])} {f(c2[1])} {f(x)} {f(y)}Z')

def plant(x, y, s, o=WO, sw=3, pot='#FF8A3D', leaf='#7ED957', shadow_on=True):
    """potted plant standing at (x,y) bottom centre, about 2.2s tall"""
    out = []
    if shadow_on: out.append(shadow(x, y, s*.7, s*.12))
    ld = dark(leaf, .25, o)
    leaves = [(-40, 1.3, ld), (40, 1.3, ld), (-18, 1.6, leaf), (20, 1.55, leaf), (-62, 1.05, leaf), (62, 1.05, leaf), (0, 1.75, light(leaf, .15))]
    for ang, l, c in leaves:
        out.append(path(leaf_d(x, y-s*.7, s*l, s*.28, ang), fill=c, stroke=o, sw=sw))
        # vein
    out.append(path(f'M{f(x-s*.45)} {f(y-s*.8)}L{f(x+s*.45)} {f(y-s*.8)}L{f(x+s*.34)} {f(y)}L{f(x-s*.34)} {f(y)}Z', fill=pot, stroke=o, sw=sw))
    out.append(rect(x-s*.52, y-s*.92, s*1.04, s*.22, s*.08, fill=light(pot, .2), stroke=o, sw=sw))
    return ''.join(out)

def frame_pic(x, y, w, h, frame='#FFC145', o=WO, sw=3, sky='#BFE6FF', hill='#7ED957', sun='#FFC145', kind='hills'):
    """framed picture, top-left (x,y)"""
    b = min(w, h)*.12
    out = [rect(x, y, w, h, b*.6, fill=frame, stroke=o, sw=sw),
           rect(x+b, y+b, w-2*b, h-2*b, b*.3, fill=sky, stroke=o, sw=sw*.7)]
    ix, iy, iw, ih = x+b, y+b, w-2*b, h-2*b
    if kind == 'hills':
        out.append(path(f'M{f(ix)} {f(iy+ih*.7)}Q{f(ix+iw*.3)} {f(iy+ih*.35)} {f(ix+iw*.6)} {f(iy+ih*.68)}'
                        f'Q{f(ix+iw*.8)} {f(iy+ih*.5)} {f(ix+iw)} {f(iy+ih*.62)}L{f(ix+iw)} {f(iy+ih)}L{f(ix)} {f(iy+ih)}Z', fill=hill))
        out.append(circle(ix+iw*.72, iy+ih*.3, min(iw, ih)*.13, fill=sun))
        out.append(rect(ix, iy, iw, ih, b*.3, stroke=o, sw=sw*.7))
    elif kind == 'heart':
        out.append(path(heart_d(ix+iw/2, iy+ih/2, min(iw, ih)*.28), fill='#FF6F91', stroke=o, sw=sw*.7))
    elif kind == 'flower':
        cx, cy, r = ix+iw/2, iy+ih*.45, min(iw, ih)*.14
        out.append(path(f'M{f(cx)} {f(cy)}L{f(cx)} {f(iy+ih)}', stroke=dark(hill, .2, o), sw=sw))
        for i in range(5):
            a = math.radians(i*72-90)
            out.append(circle(cx+math.cos(a)*r*1.1, cy+math.sin(a)*r*1.1, r*.8, fill='#FF6F91', stroke=o, sw=sw*.6))
        out.append(circle(cx, cy, r*.7, fill=sun, stroke=o, sw=sw*.6))
    return ''.join(out)

def sofa(x, y, w, H, c, o=WO, sw=3, cushion=None, shadow_on=True):
    """sofa standing with feet at y, centred on x"""
    out = []
    if shadow_on: out.append(shadow(x, y, w*.56, H*.1))
    cd = dark(c, .22, o); cl = light(c, .18)
    lw = w*.05
    for lx in (x-w*.4, x+w*.4-lw):
        out.append(rect(lx, y-H*.16, lw, H*.16, lw*.3, fill=dark(c, .5, o), stroke=o, sw=sw))
    out.append(rect(x-w*.42, y-H, w*.84, H*.62, H*.14, fill=cd, stroke=o, sw=sw))
    # back cushions
    cw = w*.84/2
    for i in range(2):
        out.append(rect(x-w*.42+cw*i+w*.02, y-H*.93, cw-w*.04, H*.48, H*.11, fill=c, stroke=o, sw=sw))
    out.append(rect(x-w*.44, y-H*.5, w*.88, H*.36, H*.1, fill=cl, stroke=o, sw=sw))
    out.append(line(x, y-H*.5, x, y-H*.32, stroke=o, sw=sw))
    for ax in (x-w*.5, x+w*.5-w*.15):
        out.append(rect(ax, y-H*.7, w*.15, H*.56, w*.06, fill=c, stroke=o, sw=sw))
        out.append(rect(ax+w*.02, y-H*.66, w*.11, H*.1, H*.05, fill=cl))
    if cushion:
        out.append(rect(x+w*.12, y-H*.72, w*.2, H*.26, H*.08, fill=cushion, stroke=o, sw=sw, tr=f'rotate(-8 {f(x+w*.22)} {f(y-H*.6)})'))
        out.append(path(heart_d(x+w*.22, y-H*.59, H*.055), fill=light(cushion, .5), tr=f'rotate(-8 {f(x+w*.22)} {f(y-H*.6)})'))
    return ''.join(out)

def floor_lamp(x, y, H, shade='#FFC145', o=WO, sw=3, glow=True):
    sw_ = H*.5
    out = [shadow(x, y, H*.16, H*.035)]
    if glow: out.append(circle(x, y-H*.78, H*.3, fill='#FFF3B0', op=0.45))
    out.append(line(x, y-H*.02, x, y-H*.75, stroke=o, sw=sw*3.4))
    out.append(line(x, y-H*.02, x, y-H*.75, stroke=mix(shade, WO, .55), sw=sw*1.6))
    out.append(ellipse(x, y-H*.02, H*.12, H*.03, fill=mix(shade, WO, .55), stroke=o, sw=sw))
    out.append(path(f'M{f(x-H*.12)} {f(y-H)}L{f(x+H*.12)} {f(y-H)}L{f(x+H*.2)} {f(y-H*.72)}L{f(x-H*.2)} {f(y-H*.72)}Z', fill=shade, stroke=o, sw=sw))
    out.append(path(f'M{f(x-H*.17)} {f(y-H*.8)}L{f(x+H*.17)} {f(y-H*.8)}', stroke=light(shade, .45), sw=sw*1.5))
    return ''.join(out)

def table_lamp(x, y, H, shade='#FFC145', base='#4FC3F7', o=WO, sw=3):
    out = [circle(x, y-H*.72, H*.45, fill='#FFF3B0', op=0.4)]
    out.append(path(f'M{f(x-H*.18)} {f(y)}Q{f(x-H*.3)} {f(y-H*.3)} {f(x)} {f(y-H*.45)}Q{f(x+H*.3)} {f(y-H*.3)} {f(x+H*.18)} {f(y)}Z', fill=base, stroke=o, sw=sw))
    out.append(path(f'M{f(x-H*.16)} {f(y-H)}L{f(x+H*.16)} {f(y-H)}L{f(x+H*.3)} {f(y-H*.5)}L{f(x-H*.3)} {f(y-H*.5)}Z', fill=shade, stroke=o, sw=sw))
    return ''.join(out)

def window(x, y, w, h, o=WO, sw=3, frame='#FFFFFF', style='square', bars=True, sky=('#9FDBFF', '#E3F6FF'), gid='sky',
           curtain=None, sill=True, hills=True):
    """window, top-left (x,y). returns (defs, body)"""
    b = max(10, w*.07)
    defs = lg(gid, sky[0], sky[1])
    ix, iy, iw, ih = x+b, y+b, w-2*b, h-2*b
    def shape(x, y, w, h):
        if style == 'arch':
            r = w/2
            return f'M{f(x)} {f(y+h)}L{f(x)} {f(y+r)}A{f(r)} {f(r)} 0 0 1 {f(x+w)} {f(y+r)}L{f(x+w)} {f(y+h)}Z'
        if style == 'round':
            r = w/2
            return f'M{f(x)} {f(y+r)}A{f(r)} {f(r)} 0 1 1 {f(x+w)} {f(y+r)}A{f(r)} {f(r)} 0 1 1 {f(x)} {f(y+r)}Z'
        rr = min(w, h)*.06
        return rounded_rect_d(x, y, w, h, rr)
    if style == 'arch':
        inner = shape(ix, iy, iw, ih+b)
        ihh = ih + b
    elif style == 'round':
        inner = shape(ix, iy, iw, iw); ihh = iw
    else:
        inner = shape(ix, iy, iw, ih); ihh = ih
    defs += clip(gid+'c', path(inner))
    out = []
    out.append(path(shape(x, y, w, h), fill=frame, stroke=o, sw=sw))
    view = [path(inner, fill=f'url(#{gid})')]
    view.append(cloud(ix+iw*.3, iy+ihh*.32, iw*.22))
    view.append(cloud(ix+iw*.78, iy+ihh*.55, iw*.15))
    if hills:
        view.append(path(f'M{f(ix-5)} {f(iy+ihh*.82)}Q{f(ix+iw*.35)} {f(iy+ihh*.62)} {f(ix+iw*.7)} {f(iy+ihh*.8)}'
                         f'Q{f(ix+iw*.85)} {f(iy+ihh*.72)} {f(ix+iw+5)} {f(iy+ihh*.76)}L{f(ix+iw+5)} {f(iy+ihh+5)}L{f(ix-5)} {f(iy+ihh+5)}Z', fill='#A8E08E'))
    out.append(g(view, extra=f'clip-path="url(#{gid}c)"'))
    if bars:
        bw = b*.55
        if style == 'round':
            out.append(rect(ix+iw/2-bw/2, iy, bw, ihh, 0, fill=frame, stroke=o, sw=sw*.8))
            out.append(rect(ix, iy+ihh/2-bw/2, iw, bw, 0, fill=frame, stroke=o, sw=sw*.8))
        else:
            out.append(rect(ix+iw/2-bw/2, iy, bw, ihh, 0, fill=frame, stroke=o, sw=sw*.8, extra=f'clip-path="url(#{gid}c)"'))
            yy = iy+ihh*(.5 if style == 'square' else .55)
            out.append(rect(ix, yy-bw/2, iw, bw, 0, fill=frame, stroke=o, sw=sw*.8, extra=f'clip-path="url(#{gid}c)"'))
    out.append(path(inner, stroke=o, sw=sw))
    if sill and style != 'round':
        out.append(rect(x-b*.8, y+h-b*.2, w+b*1.6, b*1.1, b*.4, fill=frame, stroke=o, sw=sw))
    if curtain:
        cw = w*.32
        cd = dark(curtain, .2, o)
        for side in (0, 1):
            if side == 0:
                x0, x1 = x-cw*.55, x+cw*.55
                d = (f'M{f(x0)} {f(y-b*1.2)}L{f(x1)} {f(y-b*1.2)}Q{f(x1-cw*.1)} {f(y+h*.45)} {f(x0+cw*.45)} {f(y+h*.62)}'
                     f'Q{f(x1-cw*.3)} {f(y+h*.85)} {f(x1-cw*.1)} {f(y+h+b*1.6)}L{f(x0)} {f(y+h+b*1.6)}Z')
                tie = (x0+cw*.4, y+h*.62)
            else:
                x0, x1 = x+w+cw*.55, x+w-cw*.55
                d = (f'M{f(x0)} {f(y-b*1.2)}L{f(x1)} {f(y-b*1.2)}Q{f(x1+cw*.1)} {f(y+h*.45)} {f(x0-cw*.45)} {f(y+h*.62)}'
                     f'Q{f(x1+cw*.3)} {f(y+h*.85)} {f(x1+cw*.1)} {f(y+h+b*1.6)}L{f(x0)} {f(y+h+b*1.6)}Z')
                tie = (x0-cw*.4, y+h*.62)
            out.append(path(d, fill=curtain, stroke=o, sw=sw))
            # folds
            for k in (.3, .62):
                xa = x0 + (x1-x0)*k*.8
                out.append(path(f'M{f(xa)} {f(y-b*.8)}L{f(xa + (tie[0]-xa)*.5)} {f(y+h*.5)}', stroke=cd, sw=sw*.9))
            out.append(ellipse(tie[0], tie[1], cw*.2, b*.7, fill='#FFC145', stroke=o, sw=sw))
        out.append(rect(x-cw*.75, y-b*1.9, w+cw*1.5, b*.9, b*.45, fill=mix(curtain, WO, .45), stroke=o, sw=sw))
        for ex in (x-cw*.75, x+w+cw*.75):
            out.append(circle(ex, y-b*1.45, b*.75, fill='#FFC145', stroke=o, sw=sw))
    return defs, ''.join(out)

def rounded_rect_d(x, y, w, h, r):
    return (f'M{f(x+r)} {f(y)}L{f(x+w-r)} {f(y)}Q{f(x+w)} {f(y)} {f(x+w)} {f(y+r)}L{f(x+w)} {f(y+h-r)}Q{f(x+w)} {f(y+h)} {f(x+w-r)} {f(y+h)}'
            f'L{f(x+r)} {f(y+h)}Q{f(x)} {f(y+h)} {f(x)} {f(y+h-r)}L{f(x)} {f(y+r)}Q{f(x)} {f(y)} {f(x+r)} {f(y)}Z')

def confetti(rng, n, region_ok, W=1280, H=768, colors=('#FF6F91', '#FFC145', '#4FC3F7', '#7ED957', '#B388FF'), op=0.75, scale=1):
    out = []
    tries = 0
    while len(out) < n and tries < 5000:
        tries += 1
        x, y = rng.uniform(10, W-10), rng.uniform(10, H-10)
        if not region_ok(x, y): continue
        c = rng.choice(colors); k = rng.random()
        if k < .4:
            out.append(circle(x, y, rng.uniform(5, 9)*scale, fill=c, op=op))
        elif k < .8:
            w, h = rng.uniform(12, 18)*scale, rng.uniform(6, 8)*scale
            out.append(rect(x-w/2, y-h/2, w, h, h/2, fill=c, op=op, tr=f'rotate({rng.randint(0, 179)} {f(x)} {f(y)})'))
        else:
            s = rng.uniform(8, 12)*scale
            out.append(path(rounded_poly(star_pts(x, y, s, s*.5), .2), fill=c, op=op))
    return out
