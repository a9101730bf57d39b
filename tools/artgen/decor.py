"""Free decorations: one drawing per decoration class, centred on its registration point.

Each family is one row of FAMILIES: the class prefix, the first tag `i`, the drawer and one
parameter set per item. Objects are drawn standing on y 0 (feet), centred on x 0, then
shifted so the drawing's box is centred on the origin.
"""
import math
import random

from lib import *
import furniture as fu

SW = 4  # outline width at room size


def box(name, w, h, body, defs=''):
    """Writes a drawing of an object w wide and h tall standing on y 0; returns its size.

    The margins leave room for the soft floor shadow, which is wider than most objects.
    """
    side, top, bottom = round(w * .1) + 10, 10, 30
    W, H = int(w + 2 * side), int(h + top + bottom)
    svg(name, W, H, g(body, tr=f'translate(0 {f(H / 2 - bottom)})'), defs, center=True)
    return W, H


# ---------------------------------------------------------------- nursery and playroom
def teddy(p):
    c, bow = p
    return 190, 240, fu.teddy(0, 0, WO, SW, c=c, k=1.0, bow=bow)


def rocking_horse(p):
    body, mane, rocker = p
    o, s = WO, SW
    out = [shadow(0, 0, 110, 12)]
    out.append(path('M-120 -40Q0 10 120 -40', stroke=o, sw=s * 4.4))
    out.append(path('M-120 -40Q0 10 120 -40', stroke=rocker, sw=s * 2.6))
    for lx in (-60, 40):
        out.append(rect(lx, -95, 20, 70, 8, fill=dark(body, .15), stroke=o, sw=s))
    out.append(ellipse(-5, -110, 85, 38, fill=body, stroke=o, sw=s))
    out.append(path('M50 -125Q60 -190 95 -200L118 -178Q112 -150 78 -104Z', fill=body, stroke=o, sw=s))
    out.append(path(rounded_poly([(95, -200), (140, -188), (146, -165), (116, -160)], .25), fill=body, stroke=o, sw=s))
    out.append(path('M92 -206L84 -232L104 -210Z', fill=body, stroke=o, sw=s * .8))
    out.append(path('M56 -130Q50 -195 92 -206Q76 -176 80 -150Q70 -140 56 -130Z', fill=mane, stroke=o, sw=s * .8))
    out.append(path('M-88 -120Q-130 -118 -128 -70Q-110 -96 -86 -100Z', fill=mane, stroke=o, sw=s * .8))
    out.append(circle(118, -184, 5, fill=o))
    out.append(rect(-40, -152, 60, 22, 10, fill=mane, stroke=o, sw=s * .8))
    return 300, 250, ''.join(out)


def block_tower(p):
    cols, layout = p
    o, s, a = WO, SW, 64
    cells = {'pyr': [(-1, 0), (0, 0), (1, 0), (-.5, 1), (.5, 1), (0, 2)],
             'stack': [(-.5, 0), (.5, 0), (0, 1)],
             'tower': [(0, 0), (0, 1), (0, 2), (0, 3)]}[layout]
    w = max(abs(cx) for cx, _ in cells) * 2 * a + a
    out = [shadow(0, 0, w * .55, 12)]
    for k, (cx, row) in enumerate(cells):
        c = cols[k % len(cols)]
        x, y = cx * a - a / 2, -(row + 1) * a
        out.append(rect(x + 3, y + 3, a - 6, a - 6, 12, fill=c, stroke=o, sw=s))
        out.append(rect(x + a * .28, y + a * .28, a * .44, a * .44, 6, fill=light(c, .45)))
    h = (max(r for _, r in cells) + 1) * a
    return w + 20, h + 10, ''.join(out)


def ball(p):
    c1, c2, kind = p
    o, s, r = WO, SW, 62
    cid = f'b{c1[1:]}{kind}'
    defs = clip(cid, circle(0, -r, r))
    out = [shadow(0, 0, r * 1.05, 10), circle(0, -r, r, fill=c1)]
    if kind == 'beach':
        inner = ''.join(path(f'M0 {-r}L{f(r * 1.6 * math.cos(math.radians(a)))} {f(-r + r * 1.6 * math.sin(math.radians(a)))}'
                             f'L{f(r * 1.6 * math.cos(math.radians(a + 40)))} {f(-r + r * 1.6 * math.sin(math.radians(a + 40)))}Z', fill=c2)
                        for a in range(0, 360, 80))
        inner += circle(0, -r, r * .18, fill='#FFFFFF')
    elif kind == 'star':
        inner = path(rounded_poly(star_pts(0, -r, r * .6, r * .28), .2), fill=c2, stroke=o, sw=s * .7)
    else:
        inner = ''.join(circle(x, y, r * .2, fill=c2) for x, y in ((-30, -90), (25, -100), (0, -50), (-35, -35), (38, -48), (10, -118)))
    out.append(g(inner, extra=f'clip-path="url(#{cid})"'))
    out.append(circle(0, -r, r, stroke=o, sw=s))
    out.append(ellipse(-r * .4, -r * 1.45, r * .18, r * .1, fill='#FFFFFF', op=.7, tr=f'rotate(-35 {f(-r * .4)} {f(-r * 1.45)})'))
    return 2 * r + 20, 2 * r + 10, ''.join(out), defs


def night_light(p):
    kind, c = p
    o, s = WO, SW
    out = [shadow(0, 0, 60, 9), circle(0, -110, 80, fill='#FFF3B0', op=.5)]
    out.append(rect(-50, -26, 100, 26, 12, fill=dark(c, .2), stroke=o, sw=s))
    if kind == 'moon':
        out.append(path(fu.crescent_d(6, -100, 70), fill=c, stroke=o, sw=s))
        out.append(circle(-20, -118, 6, fill=o))
    elif kind == 'star':
        out.append(path(rounded_poly(star_pts(0, -100, 76, 36), .2), fill=c, stroke=o, sw=s))
        out.append(path('M-16 -98Q0 -84 16 -98', stroke=o, sw=s))
    else:
        out.append(path('M-66 -30A30 30 0 0 1 -52 -92A44 44 0 0 1 30 -110A36 36 0 0 1 70 -30Z', fill=c, stroke=o, sw=s))
        out.append(path('M-14 -66Q0 -54 14 -66', stroke=o, sw=s))
    for sx in (-1, 1):
        if kind != 'moon':
            out.append(circle(sx * 20, -82 if kind == 'cloud' else -112, 5, fill=o))
    return 180, 200, ''.join(out)


def wall_picture(p):
    frame, kind = p
    o, s = WO, SW
    w, h = 150, 120
    x, y = -w / 2, -h
    if kind in ('hills', 'heart', 'flower'):
        return w + 10, h + 10, frame_pic_fixed(x, y, w, h, frame, kind)
    b = 14
    out = [rect(x, y, w, h, 8, fill=frame, stroke=o, sw=s),
           rect(x + b, y + b, w - 2 * b, h - 2 * b, 4, fill='#2F3D6B' if kind in ('night', 'rocket') else '#BFE6FF', stroke=o, sw=s * .7)]
    cx, cy = 0, y + h / 2
    if kind == 'night':
        out.append(path(fu.crescent_d(cx - 18, cy, 24), fill='#FFE08A'))
        for sx, sy in ((20, -20), (36, 10), (10, 22)):
            out.append(path(rounded_poly(star_pts(cx + sx, cy + sy, 9, 4), .2), fill='#FFFFFF'))
    elif kind == 'sea':
        out.append(path(f'M{x + b} {cy + 14}Q{x + 50} {cy + 4} {x + 75} {cy + 14}T{x + w - b} {cy + 14}V{y + h - b}H{x + b}Z', fill='#4FC3F7'))
        out.append(path(f'M{cx - 28} {cy + 6}L{cx + 28} {cy + 6}L{cx + 18} {cy + 20}L{cx - 18} {cy + 20}Z', fill='#FF6F91', stroke=o, sw=s * .6))
        out.append(path(f'M{cx} {cy + 4}V{cy - 34}L{cx + 24} {cy}Z', fill='#FFFFFF', stroke=o, sw=s * .6))
    elif kind == 'balloon':
        out.append(line(cx, cy + 10, cx + 6, y + h - b, stroke=o, sw=s * .6))
        out.append(ellipse(cx, cy - 8, 20, 24, fill='#FF6F91', stroke=o, sw=s * .7))
    elif kind == 'rocket':
        out.append(path(f'M{cx} {cy - 34}Q{cx + 18} {cy - 10} {cx + 12} {cy + 18}H{cx - 12}Q{cx - 18} {cy - 10} {cx} {cy - 34}Z', fill='#FFFFFF', stroke=o, sw=s * .6))
        out.append(circle(cx, cy - 8, 6, fill='#4FC3F7', stroke=o, sw=s * .5))
        out.append(path(f'M{cx - 8} {cy + 18}L{cx} {cy + 34}L{cx + 8} {cy + 18}Z', fill='#FFC145'))
    return w + 10, h + 10, ''.join(out)


def frame_pic_fixed(x, y, w, h, frame, kind):
    return frame_pic(x, y, w, h, frame, WO, SW, kind=kind)


def teepee(p):
    canvas, band, flag, cid = p
    o, s, w, H = WO, SW, 260, 300
    x, y = 0, 0
    ax, ay = x, y - H * .86
    defs = clip(cid, path(P([(ax, ay), (x + w / 2, y), (x - w / 2, y)])))
    out = [shadow(x, y, w * .56, 14)]
    for ex, ey in ((x - w * .16, y - H * 1.04), (x + w * .16, y - H * 1.04), (x + w * .02, y - H * 1.08)):
        out.append(line(ax + (ax - ex) * .2, ay + (ay - ey) * .2, ex, ey, stroke=o, sw=s * 2.6))
        out.append(line(ax + (ax - ex) * .2, ay + (ay - ey) * .2, ex, ey, stroke='#C58B5A', sw=s * 1.2))
    out.append(path(P([(x + w * .02, y - H * 1.08), (x + w * .18, y - H * 1.05), (x + w * .04, y - H * .99)]), fill=flag, stroke=o, sw=s * .7))
    tri = rounded_poly([(ax, ay), (x + w / 2, y), (x - w / 2, y)], .05)
    out.append(path(tri, fill=canvas))
    bands = [rect(x - w, y - H * .22, 2 * w, H * .1, 0, fill=band), rect(x - w, y - H * .5, 2 * w, H * .05, 0, fill=band),
             path(''.join(P([(x - w / 2 + i * w / 7, y - H * .36), (x - w / 2 + (i + 1) * w / 7, y - H * .36), (x - w / 2 + (i + .5) * w / 7, y - H * .29)]) for i in range(7)), fill=flag)]
    out.append(g(bands, extra=f'clip-path="url(#{cid})"'))
    out.append(path(P([(x, y - H * .48), (x + w * .17, y), (x - w * .17, y)]), fill=dark(canvas, .45)))
    for sd in (-1, 1):
        out.append(path(f'M{f(x)} {f(y - H * .48)}Q{f(x + sd * w * .02)} {f(y - H * .2)} {f(x + sd * w * .26)} {f(y)}L{f(x + sd * w * .14)} {f(y)}Z', fill=light(canvas, .3), stroke=o, sw=s * .8))
    out.append(path(tri, stroke=o, sw=s))
    return w + 30, H * 1.1, ''.join(out), defs


def toy_car(p):
    body, top = p
    o, s = WO, SW
    out = [shadow(0, 0, 110, 10)]
    out.append(path('M-100 -30L-100 -62Q-100 -76 -86 -78L-50 -82L-26 -122Q-20 -130 -8 -130L44 -130Q56 -130 62 -120L84 -84L100 -80Q110 -76 110 -62L110 -30Z', fill=body, stroke=o, sw=s))
    out.append(path('M-34 -84L-14 -118H16V-84Z', fill='#CFEFFB', stroke=o, sw=s * .8))
    out.append(path('M28 -84V-118H50L70 -84Z', fill='#CFEFFB', stroke=o, sw=s * .8))
    out.append(rect(-106, -40, 34, 14, 6, fill=top, stroke=o, sw=s * .7))
    out.append(circle(96, -62, 8, fill='#FFE08A', stroke=o, sw=s * .6))
    out.append(line(-80, -64, 90, -64, stroke=light(body, .45), sw=s * 1.2))
    for wx in (-60, 62):
        out.append(circle(wx, -28, 28, fill='#4A4A5A', stroke=o, sw=s))
        out.append(circle(wx, -28, 12, fill=top, stroke=o, sw=s * .6))
    return 240, 140, ''.join(out)


def drum(p):
    shell, rim = p
    o, s = WO, SW
    out = [shadow(0, 0, 90, 10)]
    out.append(path('M-80 -120V-20Q0 10 80 -20V-120Z', fill=shell, stroke=o, sw=s))
    d = ''.join(f'M{-66 + k * 32} -116L{-50 + k * 32} -28' for k in range(5))
    out.append(path(d, stroke='#FFFFFF', sw=s * 1.2))
    out.append(path('M-82 -30Q0 0 82 -30', stroke=rim, sw=s * 3))
    out.append(ellipse(0, -120, 82, 24, fill='#FFF4D6', stroke=o, sw=s))
    out.append(path('M-84 -120Q0 -88 84 -120', stroke=rim, sw=s * 2.4))
    for sx in (-1, 1):
        out.append(line(sx * 14, -132, sx * 70, -196, stroke=o, sw=s * 2.6))
        out.append(line(sx * 14, -132, sx * 70, -196, stroke='#E0B98A', sw=s * 1.2))
        out.append(circle(sx * 72, -198, 11, fill=rim, stroke=o, sw=s * .8))
    return 200, 220, ''.join(out)


def balloons(p):
    cols, heart = p
    o, s = WO, SW
    out = [shadow(0, 0, 40, 7)]
    spots = [(-46, -230), (0, -262), (48, -226), (-20, -190), (26, -186)][:len(cols)]
    for (bx, by) in spots:
        out.append(path(f'M{bx} {by + 44}Q{bx * .4} {(by + 44 + 0) / 2 - 20} 0 -26', stroke=o, sw=s * .6))
    out.append(rect(-20, -28, 40, 28, 8, fill='#FFC145', stroke=o, sw=s * .8))
    for (bx, by), c in zip(spots, cols):
        if heart:
            out.append(path(heart_d(bx, by, 40), fill=c, stroke=o, sw=s))
        else:
            out.append(ellipse(bx, by, 36, 44, fill=c, stroke=o, sw=s))
            out.append(path(P([(bx - 7, by + 52), (bx + 7, by + 52), (bx, by + 42)]), fill=c, stroke=o, sw=s * .6))
        out.append(ellipse(bx - 14, by - 16, 7, 12, fill='#FFFFFF', op=.55, tr=f'rotate(30 {bx - 14} {by - 16})'))
    return 200, 320, ''.join(out)


def toy_chest(p):
    c, lid = p
    o, s = WO, SW
    out = [shadow(0, 0, 120, 12)]
    out.append(rect(-110, -110, 220, 110, 14, fill=c, stroke=o, sw=s))
    out.append(path('M-116 -104Q-116 -170 0 -170Q116 -170 116 -104Z', fill=lid, stroke=o, sw=s))
    out.append(rect(-118, -114, 236, 20, 8, fill=dark(lid, .2), stroke=o, sw=s * .8))
    out.append(rect(-16, -120, 32, 34, 8, fill='#FFC145', stroke=o, sw=s * .8))
    out.append(path(rounded_poly(star_pts(-60, -50, 24, 11), .2) + rounded_poly(star_pts(60, -50, 24, 11), .2), fill=light(c, .5), stroke=o, sw=s * .6))
    out.append(path(heart_d(0, -50, 18), fill='#FF6F91', stroke=o, sw=s * .6))
    return 250, 190, ''.join(out)


def plush(p):
    kind, c, acc = p
    o, s = WO, SW
    cl = light(c, .5)
    out = [shadow(0, 0, 75, 11)]
    out.append(ellipse(0, -62, 58, 60, fill=c, stroke=o, sw=s))
    out.append(ellipse(0, -56, 32, 34, fill=cl))
    for sx in (-1, 1):
        out.append(ellipse(sx * 32, -14, 26, 18, fill=c, stroke=o, sw=s))
        out.append(ellipse(sx * 56, -78, 18, 30, fill=c, stroke=o, sw=s, tr=f'rotate({sx * -25} {sx * 56} -78)'))
    hy = -146
    for sx in (-1, 1):
        if kind == 'bunny':
            out.append(ellipse(sx * 22, hy - 78, 16, 50, fill=c, stroke=o, sw=s, tr=f'rotate({sx * 10} {sx * 22} {hy - 78})'))
            out.append(ellipse(sx * 22, hy - 74, 7, 34, fill=acc, tr=f'rotate({sx * 10} {sx * 22} {hy - 74})'))
        elif kind == 'cat':
            out.append(path(rounded_poly([(sx * 12, hy - 40), (sx * 52, hy - 30), (sx * 46, hy - 84)], .2), fill=c, stroke=o, sw=s))
            out.append(path(P([(sx * 24, hy - 42), (sx * 44, hy - 38), (sx * 42, hy - 64)]), fill=acc))
        elif kind == 'panda':
            out.append(circle(sx * 38, hy - 40, 20, fill='#4A4A5A', stroke=o, sw=s))
        else:
            out.append(circle(sx * 38, hy - 40, 20, fill=c, stroke=o, sw=s))
            out.append(circle(sx * 38, hy - 40, 9, fill=cl))
    out.append(circle(0, hy, 50, fill=c, stroke=o, sw=s))
    out.append(ellipse(0, hy + 16, 22, 16, fill=cl))
    if kind == 'panda':
        for sx in (-1, 1):
            out.append(ellipse(sx * 18, hy - 8, 12, 15, fill='#4A4A5A', tr=f'rotate({sx * 25} {sx * 18} {hy - 8})'))
    for sx in (-1, 1):
        out.append(circle(sx * 18, hy - 8, 5.5, fill='#FFFFFF' if kind == 'panda' else o))
        out.append(circle(sx * 32, hy + 10, 7, fill='#FFB3C6', op=.8))
    out.append(ellipse(0, hy + 8, 7, 5, fill=o))
    if kind == 'cat':
        out.append(path(f'M-36 {hy + 12}L-60 {hy + 6}M-36 {hy + 18}L-60 {hy + 22}M36 {hy + 12}L60 {hy + 6}M36 {hy + 18}L60 {hy + 22}', stroke=o, sw=s * .6))
    out.append(path(rounded_poly([(0, -104), (-26, -116), (-26, -90)], .2) + rounded_poly([(0, -104), (26, -116), (26, -90)], .2), fill=acc, stroke=o, sw=s * .8))
    top = 280 if kind == 'bunny' else 220
    return 180, top, ''.join(out)


# ---------------------------------------------------------------- living room
def sofa(p):
    c, cushion = p
    return 360, 200, fu.sofa(0, 0, 340, 190, c, WO, SW, cushion=cushion)


def armchair(p):
    c, acc = p
    o, s = WO, SW
    cd, cl = dark(c, .22), light(c, .18)
    out = [shadow(0, 0, 100, 11)]
    for lx in (-70, 58):
        out.append(rect(lx, -26, 12, 26, 4, fill=dark(c, .5), stroke=o, sw=s))
    out.append(rect(-66, -190, 132, 120, 40, fill=cd, stroke=o, sw=s))
    out.append(rect(-56, -178, 112, 96, 32, fill=c, stroke=o, sw=s))
    out.append(rect(-70, -90, 140, 64, 20, fill=cl, stroke=o, sw=s))
    for ax in (-92, 56):
        out.append(rect(ax, -130, 36, 106, 18, fill=c, stroke=o, sw=s))
    out.append(path(heart_d(0, -134, 18), fill=acc, stroke=o, sw=s * .6))
    return 200, 200, ''.join(out)


def tea_table(p):
    wood, top, kind = p
    o, s = WO, SW
    out = [shadow(0, 0, 110, 11)]
    if kind == 'round':
        out.append(rect(-12, -80, 24, 70, 8, fill=dark(wood, .3), stroke=o, sw=s))
        out.append(ellipse(0, -8, 56, 12, fill=dark(wood, .3), stroke=o, sw=s))
        out.append(ellipse(0, -88, 100, 22, fill=wood, stroke=o, sw=s))
    else:
        for lx in (-86, 70):
            out.append(rect(lx, -80, 16, 80, 6, fill=dark(wood, .3), stroke=o, sw=s))
        out.append(rect(-78, -40, 156, 12, 5, fill=dark(wood, .15), stroke=o, sw=s * .8))
        out.append(rect(-100, -100, 200, 24, 12, fill=wood, stroke=o, sw=s))
    ty = -104 if kind != 'round' else -100
    if top == 'teapot':
        out.append(path(f'M30 {ty - 40}Q62 {ty - 50} 54 {ty - 20}', stroke=o, sw=s * 2.4))
        out.append(path(f'M-28 {ty - 24}Q-56 {ty - 36} -58 {ty - 56}', stroke=o, sw=s * 2.4))
        out.append(path(f'M-36 {ty}Q-42 {ty - 64} 0 {ty - 64}Q42 {ty - 64} 36 {ty}Z', fill='#4FC3F7', stroke=o, sw=s))
        out.append(circle(0, ty - 72, 8, fill='#FF6F91', stroke=o, sw=s * .7))
        out.append(path(heart_d(0, ty - 32, 11), fill='#FFFFFF'))
    elif top == 'vase':
        for k, c in ((-1, '#FF6F91'), (0, '#FFC145'), (1, '#B388FF')):
            out.append(line(k * 8, ty - 40, k * 22, ty - 92, stroke=dark('#7ED957', .3), sw=s))
            for a in range(5):
                an = math.radians(a * 72)
                out.append(circle(k * 22 + math.cos(an) * 9, ty - 98 + math.sin(an) * 9, 8, fill=c, stroke=o, sw=s * .5))
            out.append(circle(k * 22, ty - 98, 6, fill='#FFF4D6'))
        out.append(path(f'M-22 {ty}Q-34 {ty - 28} -12 {ty - 48}H12Q34 {ty - 28} 22 {ty}Z', fill='#FF8A3D', stroke=o, sw=s))
    elif top == 'books':
        for k, (c, wdt) in enumerate((('#FF6F91', 90), ('#4FC3F7', 80), ('#FFC145', 70))):
            out.append(rect(-wdt / 2 - 10 + k * 6, ty - 18 * (k + 1), wdt, 18, 4, fill=c, stroke=o, sw=s * .8))
        out.append(ellipse(50, ty - 12, 16, 12, fill='#FFFFFF', stroke=o, sw=s * .8))
    elif top == 'fruit':
        for fx, fy, c in ((-24, -20, '#FF6F91'), (0, -30, '#FFC145'), (24, -20, '#7ED957'), (-10, -16, '#FF8A3D'), (12, -16, '#B388FF')):
            out.append(circle(fx, ty + fy, 16, fill=c, stroke=o, sw=s * .7))
        out.append(path(f'M-50 {ty - 14}Q0 {ty + 18} 50 {ty - 14}Z', fill='#FFFFFF', stroke=o, sw=s))
    else:
        for cx, hh in ((-30, 50), (0, 70), (30, 40)):
            out.append(rect(cx - 9, ty - hh, 18, hh, 5, fill='#FFF4D6', stroke=o, sw=s * .8))
            out.append(path(f'M{cx} {ty - hh - 6}Q{cx + 8} {ty - hh - 18} {cx} {ty - hh - 28}Q{cx - 8} {ty - hh - 18} {cx} {ty - hh - 6}Z', fill='#FFC145', stroke=o, sw=s * .6))
    return 220, 220, ''.join(out)


def lamp(p):
    kind, shade, base = p
    o, s = WO, SW
    if kind == 'floor':
        return 190, 320, fu.floor_lamp(0, 0, 290, shade, o, s)
    if kind == 'arc':
        out = [shadow(-30, 0, 50, 8), circle(56, -200, 70, fill='#FFF3B0', op=.45),
               path('M-30 -4V-180Q-30 -290 70 -260', stroke=o, sw=s * 3.2),
               path('M-30 -4V-180Q-30 -290 70 -260', stroke=base, sw=s * 1.4),
               ellipse(-30, -6, 40, 10, fill=base, stroke=o, sw=s),
               path('M40 -262Q70 -292 100 -262L108 -230H32Z', fill=shade, stroke=o, sw=s)]
        return 270, 300, ''.join(out)
    if kind == 'globe':
        out = [shadow(0, 0, 50, 8), circle(0, -250, 70, fill='#FFF3B0', op=.45),
               line(0, -4, 0, -200, stroke=o, sw=s * 3.2), line(0, -4, 0, -200, stroke=base, sw=s * 1.4),
               ellipse(0, -6, 44, 10, fill=base, stroke=o, sw=s), circle(0, -240, 46, fill=shade, stroke=o, sw=s),
               ellipse(-14, -256, 12, 8, fill='#FFFFFF', op=.7)]
        return 150, 325, ''.join(out)
    if kind == 'tripod':
        out = [shadow(0, 0, 70, 9), circle(0, -230, 80, fill='#FFF3B0', op=.45)]
        for ex in (-60, 0, 60):
            out.append(line(0, -180, ex, -2, stroke=o, sw=s * 2.6))
            out.append(line(0, -180, ex, -2, stroke=base, sw=s * 1.2))
        out.append(rect(-56, -270, 112, 90, 14, fill=shade, stroke=o, sw=s))
        out.append(line(-44, -240, 44, -240, stroke=light(shade, .45), sw=s * 1.5))
        return 170, 315, ''.join(out)
    return 160, 210, fu.table_lamp(0, 0, 170, shade, base, o, s)


def painting(p):
    frame, kind = p
    return wall_picture((frame, kind))


LEAVES = {
    'spiky': [(-40, 1.3), (40, 1.3), (-18, 1.6), (20, 1.55), (-62, 1.05), (62, 1.05), (0, 1.75)],
    'bush': [(-50, 1.0), (50, 1.0), (-25, 1.2), (25, 1.2), (0, 1.3), (-70, .8), (70, .8)],
    'tall': [(-12, 2.2), (12, 2.1), (-30, 1.7), (30, 1.8), (0, 2.5)],
}


def plant(p):
    kind, pot, leaf = p
    o, s = WO, SW
    S = 70
    out = [shadow(0, 0, S * .7, S * .12)]
    top = 0
    ld = dark(leaf, .25)
    if kind in LEAVES:
        wdt = .28 if kind != 'bush' else .38
        for k, (ang, l) in enumerate(LEAVES[kind]):
            c = ld if k < 2 else (light(leaf, .15) if k == len(LEAVES[kind]) - 1 else leaf)
            out.append(path(leaf_d(0, -S * .7, S * l, S * wdt, ang), fill=c, stroke=o, sw=s))
        top = S * (.7 + max(l for _, l in LEAVES[kind]))
    elif kind == 'cactus':
        out.append(rect(-22, -200, 44, 140, 22, fill=leaf, stroke=o, sw=s))
        out.append(path('M-22 -110H-44Q-54 -110 -54 -120V-160', stroke=o, sw=s * 6.4))
        out.append(path('M-22 -110H-44Q-54 -110 -54 -120V-160', stroke=leaf, sw=s * 4.4))
        out.append(path('M22 -130H44Q54 -130 54 -140V-170', stroke=o, sw=s * 6.4))
        out.append(path('M22 -130H44Q54 -130 54 -140V-170', stroke=leaf, sw=s * 4.4))
        out.append(path('M0 -190V-80', stroke=ld, sw=s * .8))
        out.append(circle(0, -206, 12, fill='#FF6F91', stroke=o, sw=s * .7))
        top = 220
    elif kind == 'flowers':
        for k, ang in enumerate((-30, -10, 12, 32)):
            a = math.radians(ang)
            tx, ty = math.sin(a) * 130, -60 - math.cos(a) * 110
            out.append(path(f'M0 -60Q{tx * .3} {ty * .6} {tx} {ty}', stroke=ld, sw=s * 1.4))
            out.append(path(leaf_d(tx * .3, -100, 40, 12, ang * 2), fill=leaf, stroke=o, sw=s * .7))
        for k, ang in enumerate((-30, -10, 12, 32)):
            a = math.radians(ang)
            tx, ty = math.sin(a) * 130, -60 - math.cos(a) * 110
            c = ('#FF6F91', '#FFC145', '#B388FF', '#4FC3F7')[k]
            for j in range(5):
                an = math.radians(j * 72 - 90)
                out.append(circle(tx + math.cos(an) * 14, ty + math.sin(an) * 14, 11, fill=c, stroke=o, sw=s * .6))
            out.append(circle(tx, ty, 8, fill='#FFF4D6', stroke=o, sw=s * .5))
        top = 200
    elif kind == 'tulips':
        for k, ang in enumerate((-18, 0, 18)):
            a = math.radians(ang)
            tx, ty = math.sin(a) * 160, -60 - math.cos(a) * 140
            out.append(path(f'M0 -60L{tx} {ty}', stroke=ld, sw=s * 1.4))
            c = ('#FF6F91', '#FFC145', '#FF8A3D')[k]
            out.append(path(f'M{tx - 18} {ty - 26}L{tx - 8} {ty - 14}L{tx} {ty - 30}L{tx + 8} {ty - 14}L{tx + 18} {ty - 26}Q{tx + 22} {ty + 8} {tx} {ty + 8}Q{tx - 22} {ty + 8} {tx - 18} {ty - 26}Z', fill=c, stroke=o, sw=s * .8))
        out.append(path(leaf_d(-6, -62, 70, 14, -24), fill=leaf, stroke=o, sw=s * .8))
        out.append(path(leaf_d(6, -62, 76, 14, 24), fill=leaf, stroke=o, sw=s * .8))
        top = 240
    elif kind == 'round':
        for lx, ly, r in ((-40, -110, 30), (36, -120, 32), (0, -150, 36), (-20, -80, 26), (28, -84, 26)):
            out.append(path(f'M0 -60L{lx * .6} {ly + r * .5}', stroke=ld, sw=s))
        for lx, ly, r in ((-40, -110, 30), (36, -120, 32), (0, -150, 36), (-20, -80, 26), (28, -84, 26)):
            out.append(circle(lx, ly, r, fill=leaf, stroke=o, sw=s))
            out.append(path(f'M{lx} {ly + r * .6}L{lx} {ly - r * .5}', stroke=ld, sw=s * .6))
        top = 190
    elif kind == 'palm':
        out.append(path('M-6 -60Q-10 -160 4 -220', stroke=o, sw=s * 4))
        out.append(path('M-6 -60Q-10 -160 4 -220', stroke='#C58B5A', sw=s * 2.2))
        for ang in (-80, -45, -15, 15, 45, 80):
            out.append(path(leaf_d(4, -220, 100, 22, ang), fill=leaf if abs(ang) < 50 else ld, stroke=o, sw=s * .8))
        top = 310
    else:  # heart-leaved climber
        spots = ((-54, -150, -30), (50, -160, 30), (-10, -210, -6), (-40, -100, -50), (44, -110, 50), (8, -140, 8))
        for lx, ly, a in spots:
            out.append(path(f'M0 -60Q{lx * .2} {ly * .6} {lx} {ly + 20}', stroke=ld, sw=s))
        for k, (lx, ly, a) in enumerate(spots):
            out.append(path(heart_d(lx, ly, 26), fill=leaf if k % 2 else ld, stroke=o, sw=s * .8,
                            tr=f'rotate({a + 180} {lx} {ly})'))
            out.append(path(f'M{lx} {ly + 18}L{lx} {ly - 10}', stroke=light(leaf, .4), sw=s * .6,
                            tr=f'rotate({a} {lx} {ly})'))
        top = 250
    # pot
    out.append(path(f'M{-S * .45} {-S * .8}L{S * .45} {-S * .8}L{S * .34} 0L{-S * .34} 0Z', fill=pot, stroke=o, sw=s))
    out.append(rect(-S * .52, -S * .92, S * 1.04, S * .22, S * .08, fill=light(pot, .2), stroke=o, sw=s))
    out.append(path(heart_d(0, -S * .42, 8), fill=light(pot, .5)))
    wdt = {'palm': 240, 'spiky': 210, 'bush': 220, 'round': 160, 'flowers': 200}.get(kind, 180)
    return wdt, top + 10, ''.join(out)


def tv_stand(p):
    wood, = p
    o, s = WO, SW
    out = [shadow(0, 0, 150, 12)]
    out.append(rect(-140, -80, 280, 70, 14, fill=wood, stroke=o, sw=s))
    for k in range(3):
        out.append(rect(-126 + k * 88, -68, 76, 46, 8, fill=light(wood, .3), stroke=o, sw=s * .7))
        out.append(circle(-88 + k * 88, -45, 5, fill='#FFC145', stroke=o, sw=s * .5))
    for lx in (-130, 116):
        out.append(rect(lx, -12, 14, 12, 4, fill=dark(wood, .4), stroke=o, sw=s * .7))
    out.append(rect(-20, -100, 40, 22, 6, fill='#4A4A5A', stroke=o, sw=s))
    out.append(rect(-120, -250, 240, 150, 16, fill='#4A4A5A', stroke=o, sw=s))
    out.append(rect(-106, -236, 212, 122, 8, fill='#8FD3F5'))
    out.append(path('M-106 -150Q-40 -190 20 -150T106 -160V-114H-106Z', fill='#7ED957'))
    out.append(circle(60, -200, 16, fill='#FFC145'))
    out.append(path('M-80 -224L-40 -232', stroke='#FFFFFF', sw=s * 1.4, op=.7))
    return 300, 260, ''.join(out)


def bookshelf(p):
    wood, seed = p
    return 200, 330, fu.bookshelf(0, 0, 190, 320, WO, SW, wood=wood, seed=seed)


def wall_clock(p):
    c, = p
    o, s = WO, SW
    out = [circle(0, -80, 72, fill=c, stroke=o, sw=s), circle(0, -80, 56, fill='#FFFFFF', stroke=o, sw=s * .8)]
    for k in range(12):
        a = math.radians(k * 30)
        r0 = 44 if k % 3 else 38
        out.append(line(math.sin(a) * r0, -80 - math.cos(a) * r0, math.sin(a) * 50, -80 - math.cos(a) * 50, stroke=o, sw=s * .8))
    out.append(line(0, -80, 0, -118, stroke=o, sw=s * 1.4))
    out.append(line(0, -80, 26, -70, stroke='#FF6F91', sw=s * 1.4))
    out.append(circle(0, -80, 6, fill='#FFC145', stroke=o, sw=s * .6))
    return 160, 160, ''.join(out)


# ---------------------------------------------------------------- dressing room
def pendant(p):
    kind, c = p
    o, s = WO, SW
    out = [line(0, -300, 0, -200, stroke=o, sw=s)]
    out.append(circle(0, -140, 70, fill='#FFF3B0', op=.45))
    if kind == 'bell':
        out.append(path('M-20 -200H20Q26 -170 60 -130Q70 -116 60 -110H-60Q-70 -116 -60 -130Q-26 -170 -20 -200Z', fill=c, stroke=o, sw=s))
        out.append(ellipse(0, -106, 24, 12, fill='#FFF3B0', stroke=o, sw=s * .7))
    elif kind == 'ball':
        out.append(circle(0, -150, 52, fill=c, stroke=o, sw=s))
        out.append(path('M-52 -150Q0 -120 52 -150M-40 -180Q0 -160 40 -180', stroke=light(c, .5), sw=s))
    elif kind == 'chandelier':
        out.append(path('M-80 -140Q0 -90 80 -140', stroke=o, sw=s * 2.4))
        out.append(path('M-80 -140Q0 -90 80 -140', stroke=c, sw=s))
        out.append(line(0, -200, 0, -116, stroke=o, sw=s))
        for cx in (-80, -40, 0, 40, 80):
            cy = -140 + (80 - abs(cx)) * .45 - (0 if abs(cx) != 40 else 6)
            out.append(rect(cx - 7, cy - 34, 14, 30, 4, fill='#FFFFFF', stroke=o, sw=s * .7))
            out.append(path(f'M{cx} {cy - 38}Q{cx + 7} {cy - 48} {cx} {cy - 58}Q{cx - 7} {cy - 48} {cx} {cy - 38}Z', fill='#FFC145', stroke=o, sw=s * .6))
        for cx in (-60, -20, 20, 60):
            out.append(path(f'M{cx} -112l-7 14 7 14 7-14Z', fill='#CFEFFB', stroke=o, sw=s * .6))
    elif kind == 'star':
        out.append(path(rounded_poly(star_pts(0, -150, 64, 30), .2), fill=c, stroke=o, sw=s))
        out.append(path(rounded_poly(star_pts(0, -150, 34, 16), .2), fill=light(c, .5)))
    else:  # drum shade
        out.append(path('M-56 -200H56L64 -120H-64Z', fill=c, stroke=o, sw=s))
        out.append(line(-58, -180, 58, -180, stroke=light(c, .45), sw=s * 1.5))
    return 190, 220, g(out, tr='translate(0 86)')


def wardrobe(p):
    c, = p
    return 250, 430, fu.wardrobe(0, 0, 210, 410, WO, SW, c=c)


def pouf(p):
    c, = p
    return 160, 110, fu.pouf(0, 0, 66, c, WO, SW) + path(heart_d(0, -40, 12), fill=light(c, .5))


def dressing_table(p):
    c, acc = p
    return 240, 435, fu.dressing_table(0, 0, 230, 150, WO, SW, c=c, acc=acc)


def folding_screen(p):
    a, b = p
    return 290, 360, fu.folding_screen(0, 0, 270, 340, WO, SW, cols=(a, b))


def handbag(p):
    c, kind = p
    o, s = WO, SW
    out = [shadow(0, 0, 80, 8)]
    if kind == 'hat':
        out.append(rect(-6, -150, 12, 150, 4, fill='#C58B5A', stroke=o, sw=s * .8))
        out.append(ellipse(0, -6, 44, 10, fill='#C58B5A', stroke=o, sw=s * .8))
        out.append(ellipse(0, -150, 90, 22, fill=c, stroke=o, sw=s))
        out.append(path('M-46 -152Q-48 -210 0 -210Q48 -210 46 -152Z', fill=c, stroke=o, sw=s))
        out.append(path('M-46 -160Q0 -146 46 -160L46 -172Q0 -158 -46 -172Z', fill='#FF6F91', stroke=o, sw=s * .7))
        out.append(circle(36, -168, 12, fill='#FFC145', stroke=o, sw=s * .7))
        return 200, 230, ''.join(out)
    out.append(path('M-40 -100Q-40 -170 0 -170Q40 -170 40 -100', stroke=o, sw=s * 3.2))
    out.append(path('M-40 -100Q-40 -170 0 -170Q40 -170 40 -100', stroke=dark(c, .2), sw=s * 1.4))
    out.append(path('M-80 -100H80L66 0H-66Z', fill=c, stroke=o, sw=s))
    out.append(path('M-80 -100H80L74 -60Q0 -40 -74 -60Z', fill=light(c, .25), stroke=o, sw=s * .8))
    out.append(rect(-12, -62, 24, 18, 5, fill='#FFC145', stroke=o, sw=s * .6))
    return 180, 190, ''.join(out)


def dress_form(p):
    dress, trim = p
    o, s = WO, SW
    out = [shadow(0, 0, 60, 8)]
    out.append(line(0, -90, 0, -8, stroke=o, sw=s * 2.6))
    out.append(line(0, -90, 0, -8, stroke='#C58B5A', sw=s))
    for sx in (-1, 1):
        out.append(line(0, -20, sx * 44, -2, stroke=o, sw=s * 2.2))
    out.append(path('M-30 -300Q-40 -270 -30 -240L-70 -100Q0 -80 70 -100L30 -240Q40 -270 30 -300Q0 -310 -30 -300Z', fill=dress, stroke=o, sw=s))
    out.append(path('M-70 -100Q-60 -84 -46 -98Q-32 -84 -18 -98Q-4 -84 10 -98Q24 -84 38 -98Q52 -84 70 -100', stroke=trim, sw=s * 1.6))
    out.append(rect(-34, -248, 68, 14, 7, fill=trim, stroke=o, sw=s * .7))
    out.append(path(heart_d(0, -270, 10), fill=light(dress, .5)))
    out.append(rect(-8, -326, 16, 26, 6, fill='#C58B5A', stroke=o, sw=s * .8))
    out.append(circle(0, -330, 10, fill='#C58B5A', stroke=o, sw=s * .8))
    return 160, 350, ''.join(out)


# ---------------------------------------------------------------- bedroom and study
def bed(p):
    c, blanket = p
    return 420, 260, fu.bed(0, 0, 400, 230, WO, SW, c=c, blanket=blanket)


def nightstand(p):
    c, acc = p
    return 160, 300, fu.nightstand(0, 0, 120, 120, WO, SW, c=c, acc=acc)


def table_lamp(p):
    shade, base = p
    return 170, 220, fu.table_lamp(0, 0, 180, shade, base, WO, SW)


def dresser(p):
    c, acc = p
    o, s = WO, SW
    out = [shadow(0, 0, 110, 11)]
    for lx in (-90, 74):
        out.append(rect(lx, -22, 16, 22, 5, fill=dark(c, .4), stroke=o, sw=s * .8))
    out.append(rect(-100, -190, 200, 172, 14, fill=c, stroke=o, sw=s))
    for k in range(3):
        y = -178 + k * 54
        out.append(rect(-86, y, 172, 44, 8, fill=light(c, .3), stroke=o, sw=s * .7))
        out.append(circle(-30, y + 22, 6, fill=acc, stroke=o, sw=s * .5))
        out.append(circle(30, y + 22, 6, fill=acc, stroke=o, sw=s * .5))
    out.append(rect(-108, -200, 216, 16, 8, fill=dark(c, .15), stroke=o, sw=s))
    out.append(path(heart_d(60, -222, 16), fill='#FF6F91', stroke=o, sw=s * .7))
    out.append(rect(-70, -250, 44, 50, 6, fill='#FFC145', stroke=o, sw=s * .7))
    out.append(rect(-62, -242, 28, 34, 4, fill='#BFE6FF'))
    return 230, 260, ''.join(out)


def alarm_clock(p):
    c, = p
    o, s = WO, SW
    out = [shadow(0, 0, 56, 7)]
    for sx in (-1, 1):
        out.append(line(sx * 30, -30, sx * 44, -4, stroke=o, sw=s * 2))
        out.append(circle(sx * 38, -112, 20, fill='#FFC145', stroke=o, sw=s))
    out.append(circle(0, -70, 56, fill=c, stroke=o, sw=s))
    out.append(circle(0, -70, 42, fill='#FFFFFF', stroke=o, sw=s * .8))
    out.append(line(0, -70, 0, -98, stroke=o, sw=s * 1.2))
    out.append(line(0, -70, 20, -62, stroke=o, sw=s * 1.2))
    out.append(rect(-6, -138, 12, 14, 4, fill=dark(c, .2), stroke=o, sw=s * .7))
    return 140, 150, ''.join(out)


def desk(p):
    wood, = p
    return 340, 200, fu.desk(0, 0, 320, 170, WO, SW, wood=wood)


def chair(p):
    c, = p
    return 170, 210, fu.chair(0, 0, WO, SW, c=c, k=.82)


def globe(p):
    cid, = p
    d, b = fu.globe(0, 0, 60, WO, SW, cid=cid)
    return 160, 170, b, d


def desk_lamp(p):
    c, = p
    return 170, 190, fu.desk_lamp(-20, 0, WO, SW, c=c)


def backpack(p):
    c, acc = p
    o, s = WO, SW
    out = [shadow(0, 0, 70, 8)]
    out.append(path('M-30 -170Q-30 -200 0 -200Q30 -200 30 -170', stroke=o, sw=s * 2.8))
    out.append(path('M-30 -170Q-30 -200 0 -200Q30 -200 30 -170', stroke=dark(c, .2), sw=s * 1.2))
    out.append(rect(-66, -176, 132, 172, 40, fill=c, stroke=o, sw=s))
    out.append(rect(-48, -90, 96, 70, 20, fill=light(c, .25), stroke=o, sw=s * .8))
    out.append(line(-40, -90, 40, -90, stroke=acc, sw=s * 1.4))
    out.append(path(rounded_poly(star_pts(0, -134, 20, 9), .2), fill=acc, stroke=o, sw=s * .6))
    return 160, 210, ''.join(out)


# ---------------------------------------------------------------- princess room
def throne(p):
    c, gold = p
    o, s = WO, SW
    out = [shadow(0, 0, 100, 10)]
    for lx in (-70, 56):
        out.append(rect(lx, -40, 14, 40, 5, fill=gold, stroke=o, sw=s * .8))
    out.append(path('M-70 -120V-230Q-70 -270 -40 -280Q0 -320 40 -280Q70 -270 70 -230V-120Z', fill=gold, stroke=o, sw=s))
    out.append(path('M-52 -126V-224Q-52 -256 -28 -262Q0 -292 28 -262Q52 -256 52 -224V-126Z', fill=c, stroke=o, sw=s * .8))
    out.append(path(heart_d(0, -200, 22), fill=light(c, .5)))
    out.append(rect(-84, -128, 168, 40, 16, fill=light(c, .2), stroke=o, sw=s))
    out.append(rect(-80, -92, 160, 56, 12, fill=gold, stroke=o, sw=s))
    out.append(path(fu.crown_d2(0, -312, 22), fill=gold, stroke=o, sw=s * .8))
    for sx in (-1, 1):
        out.append(circle(sx * 70, -126, 10, fill=light(gold, .3), stroke=o, sw=s * .6))
    return 190, 350, ''.join(out)


def crown_cushion(p):
    c, jewel = p
    o, s = WO, SW
    out = [shadow(0, 0, 80, 8)]
    out.append(path('M-84 -20Q-90 -60 -60 -64H60Q90 -60 84 -20Q86 0 60 -4H-60Q-86 0 -84 -20Z', fill=c, stroke=o, sw=s))
    for sx in (-1, 1):
        out.append(circle(sx * 84, -8, 10, fill='#FFC145', stroke=o, sw=s * .6))
    out.append(path(fu.crown_d2(0, -96, 50), fill='#FFC145', stroke=o, sw=s))
    for cx in (-26, 0, 26):
        out.append(circle(cx, -76, 8, fill=jewel, stroke=o, sw=s * .6))
    for cx, cy in ((-52, -122), (0, -132), (52, -122)):
        out.append(circle(cx, cy, 8, fill='#FFFFFF', stroke=o, sw=s * .6))
    return 200, 150, ''.join(out)


def ornate_mirror(p):
    frame, glass = p
    o, s = WO, SW
    out = [shadow(0, 0, 70, 8)]
    for sx in (-1, 1):
        out.append(line(sx * 10, -90, sx * 54, -2, stroke=o, sw=s * 2.4))
        out.append(line(sx * 10, -90, sx * 54, -2, stroke=frame, sw=s))
    out.append(ellipse(0, -190, 70, 110, fill=frame, stroke=o, sw=s))
    out.append(ellipse(0, -190, 52, 90, fill=glass, stroke=o, sw=s * .8))
    out.append(path('M-26 -180L12 -240M-20 -140L30 -214', stroke='#FFFFFF', sw=s * 1.6))
    out.append(path(heart_d(0, -300, 16), fill='#FF6F91', stroke=o, sw=s * .7))
    for sx in (-1, 1):
        out.append(circle(sx * 68, -190, 9, fill='#FFFFFF', stroke=o, sw=s * .6))
    return 170, 330, ''.join(out)


def canopy_bed(p):
    pink, gold = p
    return 350, 470, fu.canopy_bed(0, 0, 310, 360, WO, SW, pink=pink, gold=gold)


def castle(p):
    wall, roof = p
    o, s = WO, SW
    out = [shadow(0, 0, 130, 11)]
    for tx, hh in ((-90, 200), (90, 200), (0, 250)):
        out.append(rect(tx - 32, -hh, 64, hh, 6, fill=wall, stroke=o, sw=s))
        out.append(path(f'M{tx - 40} {-hh}L{tx} {-hh - 70}L{tx + 40} {-hh}Z', fill=roof, stroke=o, sw=s))
        out.append(path(f'M{tx} {-hh - 70}V{-hh - 100}L{tx + 24} {-hh - 90}L{tx} {-hh - 82}', fill='#FFC145', stroke=o, sw=s * .7))
        out.append(path(f'M{tx - 10} {-hh + 60}V{-hh + 40}Q{tx} {-hh + 26} {tx + 10} {-hh + 40}V{-hh + 60}Z', fill='#4FC3F7', stroke=o, sw=s * .6))
    out.append(rect(-70, -140, 140, 140, 6, fill=light(wall, .2), stroke=o, sw=s))
    d = ''.join(f'M{-70 + k * 28} -140v-18h14v18' for k in range(5))
    out.append(path(d + 'Z', fill=light(wall, .2), stroke=o, sw=s * .8))
    out.append(path('M-28 0V-60Q0 -92 28 -60V0Z', fill=roof, stroke=o, sw=s))
    out.append(path(heart_d(0, -104, 12), fill='#FF6F91'))
    return 230, 300, g(out, tr='scale(.8)')


# ---------------------------------------------------------------- bathroom
def sink(p):
    c, = p
    o, s = WO, SW
    out = [shadow(0, 0, 70, 9),
           path('M-30 0L-20 -110H20L30 0Z', fill='#FFFFFF', stroke=o, sw=s),
           path('M-86 -150H86Q78 -104 0 -104Q-78 -104 -86 -150Z', fill='#FFFFFF', stroke=o, sw=s),
           rect(-94, -166, 188, 24, 12, fill=c, stroke=o, sw=s),
           path('M30 -166V-196Q30 -208 12 -208H-2', stroke=o, sw=s * 2.6),
           path('M30 -166V-196Q30 -208 12 -208H-2', stroke='#B9C7D6', sw=s * 1.2),
           circle(-40, -176, 9, fill='#FF6F91', stroke=o, sw=s * .6)]
    return 210, 230, ''.join(out)


def duck(p):
    c, beak, hat = p
    o, s = WO, SW
    out = [ellipse(0, -6, 86, 12, fill='#4FC3F7', op=.35)]
    out.append(path('M-80 -60Q-84 -10 -20 -6H40Q80 -10 84 -50Q70 -40 50 -48Q30 -70 -20 -64Q-50 -80 -80 -60Z', fill=c, stroke=o, sw=s))
    out.append(path('M-40 -54Q-10 -30 24 -50', stroke=dark(c, .25), sw=s))
    out.append(circle(40, -100, 40, fill=c, stroke=o, sw=s))
    out.append(path('M70 -100Q100 -104 104 -90Q96 -78 70 -84Z', fill=beak, stroke=o, sw=s * .8))
    out.append(circle(48, -110, 6, fill=o))
    if hat:
        out.append(path(f'M14 -132L40 -180L66 -132Z', fill=hat, stroke=o, sw=s * .8))
        out.append(circle(40, -182, 8, fill='#FFFFFF', stroke=o, sw=s * .6))
    return 200, 200 if hat else 150, ''.join(out)


def basket(p):
    c, cloth = p
    o, s = WO, SW
    out = [shadow(0, 0, 76, 9)]
    out.append(path('M-60 -120Q-70 -150 -30 -160Q0 -140 20 -164Q60 -160 62 -120Z', fill=cloth, stroke=o, sw=s))
    out.append(path('M-70 -124H70L58 0H-58Z', fill=c, stroke=o, sw=s))
    d = ''.join(f'M{-66 + k * 3.4} {-100 + k * 22}H{66 - k * 3.4}' for k in range(5))
    out.append(path(d, stroke=dark(c, .25), sw=s * .9))
    for sx in (-1, 1):
        out.append(rect(sx * 70 - 10, -112, 20, 14, 6, fill=dark(c, .3), stroke=o, sw=s * .6))
    return 170, 180, ''.join(out)


def stool(p):
    c, = p
    o, s = WO, SW
    out = [shadow(0, 0, 60, 7)]
    for lx, rot in ((-40, 8), (40, -8)):
        out.append(rect(lx - 8, -80, 16, 82, 6, fill=dark(c, .3), stroke=o, sw=s * .8, tr=f'rotate({rot} {lx} -40)'))
    out.append(line(-34, -34, 34, -34, stroke=o, sw=s * 2))
    out.append(ellipse(0, -92, 62, 18, fill=c, stroke=o, sw=s))
    out.append(ellipse(0, -98, 50, 12, fill=light(c, .35)))
    return 150, 120, ''.join(out)


def towel_rack(p):
    c, stripe = p
    o, s = WO, SW
    out = [shadow(0, 0, 70, 8)]
    for sx in (-1, 1):
        out.append(line(sx * 56, -220, sx * 56, -4, stroke=o, sw=s * 2.6))
        out.append(line(sx * 56, -220, sx * 56, -4, stroke='#B9C7D6', sw=s))
        out.append(line(sx * 56, -4, sx * 76, -2, stroke=o, sw=s * 2))
    out.append(line(-56, -200, 56, -200, stroke=o, sw=s * 2.6))
    out.append(path('M-48 -206H48V-90Q0 -82 -48 -90Z', fill=c, stroke=o, sw=s))
    out.append(path('M-48 -120Q0 -112 48 -120', stroke=stripe, sw=s * 2))
    out.append(path('M-48 -140Q0 -132 48 -140', stroke=stripe, sw=s))
    out.append(path('M-30 -206V-160', stroke=light(c, .5), sw=s))
    return 180, 240, ''.join(out)


def bottles(p):
    cols, caps = p
    o, s = WO, SW
    out = [shadow(0, 0, 70, 7)]
    shapes = ((-40, 40, 110), (6, 34, 140), (46, 30, 90))
    for (bx, bw, bh), c, cap in zip(shapes, cols, caps):
        out.append(rect(bx - bw / 2, -bh, bw, bh, 12, fill=c, stroke=o, sw=s))
        out.append(rect(bx - bw * .3, -bh - 18, bw * .6, 20, 5, fill=cap, stroke=o, sw=s * .8))
        out.append(rect(bx - bw * .32, -bh * .7, bw * .64, bh * .3, 6, fill='#FFFFFF', op=.8))
        out.append(path(heart_d(bx, -bh * .55, 6), fill=c))
    return 170, 170, ''.join(out)


def bath_toy(p):
    kind, c = p
    o, s = WO, SW
    out = [ellipse(0, -6, 80, 12, fill='#4FC3F7', op=.35)]
    if kind == 'boat':
        out.append(path('M-80 -50H80L54 -6H-54Z', fill=c, stroke=o, sw=s))
        out.append(line(0, -50, 0, -170, stroke=o, sw=s * 1.4))
        out.append(path('M4 -166L64 -70H4Z', fill='#FFFFFF', stroke=o, sw=s))
        out.append(path('M-4 -150L-54 -70H-4Z', fill=light(c, .5), stroke=o, sw=s))
        out.append(path('M0 -170L26 -160L0 -150Z', fill='#FF6F91', stroke=o, sw=s * .6))
        return 190, 190, ''.join(out)
    if kind == 'fish':
        out.append(path('M-70 -70Q-20 -130 40 -80L86 -112V-28L40 -60Q-20 -10 -70 -70Z', fill=c, stroke=o, sw=s))
        out.append(circle(-40, -78, 7, fill=o))
        out.append(path('M-6 -96Q6 -70 -6 -44', stroke=dark(c, .3), sw=s))
        out.append(path('M-30 -106Q-10 -130 10 -104Z', fill=light(c, .3), stroke=o, sw=s * .7))
        return 190, 150, ''.join(out)
    if kind == 'whale':
        out.append(path('M-80 -40Q-80 -120 0 -120Q70 -120 76 -50L100 -80Q110 -40 80 -20Q50 -6 0 -6Q-80 -6 -80 -40Z', fill=c, stroke=o, sw=s))
        out.append(path('M-70 -40Q0 -20 70 -40Q60 -10 0 -8Q-60 -10 -70 -40Z', fill=light(c, .5)))
        out.append(circle(-40, -72, 7, fill=o))
        out.append(path('M-10 -122Q-20 -150 -40 -156M-10 -122Q0 -154 10 -166M-10 -122Q10 -146 30 -150', stroke='#4FC3F7', sw=s * 1.4))
        return 210, 180, ''.join(out)
    if kind == 'sponge':
        out.append(rect(-70, -90, 140, 84, 20, fill=c, stroke=o, sw=s))
        for hx, hy, r in ((-40, -60, 9), (0, -40, 7), (34, -66, 10), (-10, -72, 6), (44, -30, 6), (-44, -28, 6)):
            out.append(circle(hx, hy, r, fill=dark(c, .2)))
        for bx, by, r in ((-30, -120, 16), (10, -140, 12), (40, -112, 18)):
            out.append(circle(bx, by, r, fill='#FFFFFF', fop=.7, stroke=o, sw=s * .6))
        return 170, 170, ''.join(out)
    if kind == 'star':
        out.append(path(rounded_poly(star_pts(0, -70, 70, 32), .25), fill=c, stroke=o, sw=s))
        for sx in (-1, 1):
            out.append(circle(sx * 14, -76, 5, fill=o))
        out.append(path('M-10 -60Q0 -52 10 -60', stroke=o, sw=s * .8))
        return 170, 160, ''.join(out)
    # octopus
    for k in range(5):
        x = -56 + k * 28
        out.append(path(f'M{x} -60Q{x - 10} -30 {x + 6} -10', stroke=o, sw=s * 5))
        out.append(path(f'M{x} -60Q{x - 10} -30 {x + 6} -10', stroke=c, sw=s * 3))
    out.append(path('M-66 -60Q-70 -150 0 -150Q70 -150 66 -60Q0 -40 -66 -60Z', fill=c, stroke=o, sw=s))
    for sx in (-1, 1):
        out.append(circle(sx * 20, -96, 7, fill=o))
        out.append(circle(sx * 36, -78, 8, fill='#FFB3C6', op=.8))
    return 170, 170, ''.join(out)


# ---------------------------------------------------------------- the families
PASTEL = ['#FF6F91', '#FFC145', '#4FC3F7', '#7ED957', '#B388FF', '#FF8A3D']

# prefix, first tag i, drawer, one parameter set per item
FAMILIES = [
    # nursery
    ('p1c', 0, teddy, [('#D9A96B', '#FF6F91'), ('#FFB3C6', '#4FC3F7'), ('#8ECFF2', '#FFC145'),
                       ('#FFF4D6', '#B388FF'), ('#FFC145', '#7ED957')]),
    ('p1c', 5, rocking_horse, [('#FFFFFF', '#FF6F91', '#4FC3F7'), ('#FFC145', '#FF8A3D', '#7ED957'),
                               ('#D7C2FF', '#4FC3F7', '#FF6F91')]),
    ('p1c', 8, block_tower, [(PASTEL, 'pyr'), (['#4FC3F7', '#FFC145', '#FF6F91'], 'stack'),
                             (['#7ED957', '#B388FF', '#FF8A3D', '#4FC3F7'], 'tower')]),
    ('p1c', 11, ball, [('#FF6F91', '#FFFFFF', 'beach'), ('#4FC3F7', '#FFC145', 'star'), ('#7ED957', '#FFFFFF', 'dots')]),
    ('p1c', 14, night_light, [('moon', '#FFE08A'), ('star', '#FFC145'), ('cloud', '#FFFFFF')]),
    ('p1c', 17, wall_picture, [('#8ECFF2', 'night'), ('#FFB3C6', 'balloon'), ('#FFC145', 'rocket')]),
    # playroom
    ('p1s', 0, teepee, [('#FFF4D6', '#7ED957', '#FF6F91', 'tp0'), ('#E3F1FB', '#4FC3F7', '#FFC145', 'tp1'),
                        ('#FBE3E8', '#FF6F91', '#B388FF', 'tp2')]),
    ('p1s', 3, toy_car, [('#FF6F91', '#FFC145'), ('#4FC3F7', '#FF8A3D'), ('#7ED957', '#B388FF')]),
    ('p1s', 6, drum, [('#FF6F91', '#FFC145'), ('#4FC3F7', '#FF6F91'), ('#B388FF', '#7ED957')]),
    ('p1s', 9, balloons, [(['#FF6F91', '#4FC3F7', '#FFC145'], False), (['#7ED957', '#B388FF', '#FF8A3D', '#FF6F91', '#4FC3F7'], False),
                          (['#FF6F91', '#FFB3C6', '#FF8A3D'], True)]),
    ('p1s', 12, toy_chest, [('#4FC3F7', '#FF8A3D'), ('#FF6F91', '#FFC145'), ('#7ED957', '#B388FF')]),
    ('p1s', 15, plush, [('bunny', '#FFFFFF', '#FFB3C6'), ('cat', '#FFC145', '#FF6F91'), ('bear', '#C58B5A', '#4FC3F7'),
                        ('panda', '#FFFFFF', '#7ED957'), ('bunny', '#D7C2FF', '#FFC145')]),
    # living room
    ('p1a', 0, sofa, [('#FF8A3D', '#4FC3F7'), ('#4FC3F7', '#FF6F91'), ('#7ED957', '#FFC145'),
                      ('#B388FF', '#FFC145'), ('#FF6F91', '#FFFFFF')]),
    ('p1a', 5, tea_table, [('#C58B5A', 'teapot', 'round'), ('#FFFFFF', 'vase', 'rect'), ('#4FC3F7', 'books', 'rect'),
                           ('#E0B98A', 'fruit', 'round'), ('#FF6F91', 'candles', 'rect')]),
    ('p1a', 10, lamp, [('floor', '#FFC145', ''), ('arc', '#FF6F91', '#4FC3F7'), ('globe', '#FFF4D6', '#FF8A3D'),
                       ('tripod', '#7ED957', '#C58B5A'), ('table', '#B388FF', '#FFC145')]),
    ('p1a', 15, painting, [('#FF8A3D', 'hills'), ('#FFC145', 'heart'), ('#7ED957', 'flower'), ('#4FC3F7', 'sea'),
                           ('#B388FF', 'night')]),
    ('p1a', 20, plant, [('spiky', '#FF8A3D', '#7ED957'), ('bush', '#4FC3F7', '#5CC18A'), ('tall', '#FFC145', '#7ED957'),
                        ('cactus', '#FF6F91', '#7ED957'), ('flowers', '#B388FF', '#7ED957'), ('tulips', '#FFFFFF', '#7ED957'),
                        ('round', '#FF8A3D', '#9BD96B'), ('palm', '#C58B5A', '#7ED957'), ('trail', '#FFC145', '#5CC18A')]),
    ('p1a', 29, armchair, [('#FFC145', '#FF6F91'), ('#4FC3F7', '#FFFFFF'), ('#FF6F91', '#FFC145'),
                           ('#7ED957', '#FFFFFF'), ('#B388FF', '#FF6F91')]),
    ('p1a', 34, tv_stand, [('#E0B98A',)]),
    ('p1a', 35, bookshelf, [('#C58B5A', 11)]),
    ('p1a', 36, wall_clock, [('#FF8A3D',)]),
    # dressing room
    ('p1m', 5, pendant, [('bell', '#FF6F91'), ('ball', '#B388FF'), ('chandelier', '#FFC145'), ('star', '#FFC145'),
                         ('drum', '#4FC3F7')]),
    ('p1m', 15, wardrobe, [('#B9A0F5',), ('#FFB3C6',), ('#8ECFF2',)]),
    ('p1m', 18, plant, [('bush', '#FFFFFF', '#7ED957'), ('round', '#B388FF', '#7ED957'), ('tulips', '#FF6F91', '#7ED957'),
                        ('spiky', '#D7C2FF', '#5CC18A'), ('flowers', '#FFFFFF', '#7ED957'), ('tall', '#FF6F91', '#9BD96B'),
                        ('cactus', '#FFC145', '#7ED957'), ('trail', '#B388FF', '#7ED957'), ('palm', '#FFB3C6', '#5CC18A')]),
    ('p1m', 27, pouf, [('#FF6F91',), ('#B388FF',), ('#4FC3F7',)]),
    ('p1m', 30, dressing_table, [('#FFFFFF', '#D7C2FF'), ('#FFB3C6', '#FFFFFF'), ('#8ECFF2', '#FFFFFF'),
                                 ('#FFF4D6', '#FF6F91'), ('#D7C2FF', '#FFC145')]),
    ('p1m', 35, folding_screen, [('#FFB3C6', '#D7C2FF'), ('#8ECFF2', '#FFFFFF'), ('#FFC145', '#FF6F91'), ('#7ED957', '#FFF4D6')]),
    ('p1m', 39, handbag, [('#FF6F91', 'bag'), ('#B388FF', 'bag'), ('#4FC3F7', 'bag'), ('#FFF4D6', 'hat'),
                          ('#FFB3C6', 'hat'), ('#FFC145', 'hat')]),
    ('p1m', 45, dress_form, [('#FF6F91', '#FFFFFF'), ('#B388FF', '#FFC145'), ('#4FC3F7', '#FFFFFF'),
                             ('#FFC145', '#FF6F91'), ('#7ED957', '#FFF4D6')]),
    # bedroom
    ('p1e', 29, bed, [('#FF6F91', '#FFB3C6'), ('#4FC3F7', '#BDE5FA'), ('#B388FF', '#E3D6FF')]),
    ('p1e', 32, nightstand, [('#FFFFFF', '#FF6F91'), ('#FFF4D6', '#4FC3F7'), ('#FFFFFF', '#B388FF')]),
    ('p1e', 35, table_lamp, [('#FFC145', '#FF6F91'), ('#FFB3C6', '#4FC3F7'), ('#B388FF', '#FFC145')]),
    ('p1e', 38, dresser, [('#FFFFFF', '#FF6F91')]),
    ('p1e', 39, alarm_clock, [('#FF6F91',)]),
    ('p1e', 40, plush, [('cat', '#FFFFFF', '#FF6F91')]),
    # study
    ('p1d', 20, desk, [('#E0B98A',), ('#FFFFFF',), ('#C58B5A',)]),
    ('p1d', 23, chair, [('#FF8A3D',), ('#4FC3F7',), ('#7ED957',)]),
    ('p1d', 26, bookshelf, [('#C58B5A', 3), ('#E0B98A', 5), ('#FFFFFF', 8)]),
    ('p1d', 38, globe, [('gl38',)]),
    ('p1d', 39, desk_lamp, [('#FF8A3D',)]),
    ('p1d', 40, backpack, [('#4FC3F7', '#FFC145')]),
    # princess room
    ('gzC', 7, throne, [('#FF6F91', '#FFC145'), ('#B388FF', '#FFC145'), ('#4FC3F7', '#FFE08A'), ('#FFB3C6', '#FFFFFF')]),
    ('gzC', 11, crown_cushion, [('#FF6F91', '#4FC3F7'), ('#B388FF', '#FF6F91'), ('#4FC3F7', '#7ED957'), ('#FFC145', '#B388FF')]),
    ('gzC', 15, ornate_mirror, [('#FFC145', '#CFEFFB'), ('#FFB3C6', '#E3F6FF'), ('#D7C2FF', '#CFEFFB'), ('#FFFFFF', '#E3F6FF')]),
    ('gzC', 19, balloons, [(['#FF6F91', '#FFB3C6', '#FF8A3D'], True), (['#B388FF', '#FF6F91', '#FFC145'], True),
                           (['#4FC3F7', '#FFFFFF', '#B388FF'], True), (['#FFC145', '#FF6F91', '#7ED957'], True)]),
    ('gzC', 23, canopy_bed, [('#FF6F91', '#FFC145'), ('#B388FF', '#FFE08A')]),
    ('gzC', 25, castle, [('#FFB3C6', '#B388FF'), ('#FFF4D6', '#FF6F91')]),
    ('pdd', 0, dress_form, [('#FF6F91', '#FFC145'), ('#B388FF', '#FFFFFF'), ('#FFB3C6', '#FFC145')]),
    ('pdd', 3, pendant, [('chandelier', '#FFC145'), ('star', '#FFB3C6'), ('ball', '#FF6F91'), ('bell', '#B388FF'),
                         ('chandelier', '#FFFFFF'), ('star', '#FFC145')]),
    # bathroom
    ('mfC', 0, sink, [('#8EE0E6',), ('#FFB3C6',)]),
    ('mfC', 2, duck, [('#FFC145', '#FF8A3D', None), ('#FFC145', '#FF8A3D', '#FF6F91'), ('#FFB3C6', '#FFC145', None),
                      ('#8ECFF2', '#FFC145', '#7ED957'), ('#FFFFFF', '#FF8A3D', '#4FC3F7')]),
    ('mfC', 15, basket, [('#E0B98A', '#FFFFFF'), ('#8ECFF2', '#FFB3C6')]),
    ('mfC', 17, plant, [('spiky', '#FFFFFF', '#7ED957'), ('round', '#4FC3F7', '#7ED957'), ('trail', '#FFFFFF', '#5CC18A'),
                        ('cactus', '#8ECFF2', '#7ED957')]),
    ('mfC', 21, stool, [('#4FC3F7',), ('#FF6F91',)]),
    ('pAd', 0, towel_rack, [('#FF6F91', '#FFFFFF'), ('#4FC3F7', '#FFFFFF'), ('#FFC145', '#FF6F91'), ('#7ED957', '#FFFFFF'),
                            ('#B388FF', '#FFC145'), ('#FFFFFF', '#4FC3F7')]),
    ('pAd', 6, bottles, [(('#FF6F91', '#4FC3F7', '#FFC145'), ('#FFFFFF', '#FFFFFF', '#FFFFFF')),
                         (('#7ED957', '#B388FF', '#FF8A3D'), ('#FFC145', '#FFC145', '#FFC145')),
                         (('#4FC3F7', '#4FC3F7', '#8EE0E6'), ('#FFFFFF', '#FF6F91', '#FFFFFF')),
                         (('#FFB3C6', '#FF6F91', '#FFB3C6'), ('#FFFFFF', '#FFFFFF', '#FFC145')),
                         (('#FFC145', '#FF8A3D', '#FFE08A'), ('#FF6F91', '#FFFFFF', '#FF6F91')),
                         (('#B388FF', '#D7C2FF', '#4FC3F7'), ('#FFFFFF', '#FFC145', '#FFFFFF'))]),
    ('pAd', 12, bath_toy, [('boat', '#FF6F91'), ('fish', '#FF8A3D'), ('whale', '#4FC3F7'), ('sponge', '#FFE08A'),
                           ('star', '#FFC145'), ('octopus', '#B388FF')]),
]


def art_name(cls):
    return 'deco_' + cls


def generate():
    """Draws every decoration (inside lib.collect); returns {class: (width, height)}."""
    sizes = {}
    for prefix, first, drawer, params in FAMILIES:
        for k, p in enumerate(params):
            cls = f'{prefix}{first + k}'
            r = drawer(p)
            w, h, body = r[:3]
            defs = r[3] if len(r) > 3 else ''
            sizes[cls] = box(art_name(cls), w, h, body, defs)
    return sizes


def draw():
    generate()


if __name__ == '__main__':
    main(draw)
