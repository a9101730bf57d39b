"""Room furnishings: the undressed rooms and every slot item, each with its palette swatch.

Slot art is drawn in room coordinates (origin at the room's middle, wall above y 128,
floor below) or, for curtains, in window coordinates (origin at the window's top left), and
written cropped to its own box; `piece` returns where the box's corner stands.
"""
import math

from lib import *
from rooms import tiles_floor
from scenes import floor_boards
import furniture as fu
import architecture as arch

SW = 4
FY = arch.FY                        # wall meets floor
WIN_W, WIN_H = arch.WIN_W, arch.WIN_H  # every room's window box, so curtains fit every room


def piece(name, x0, y0, w, h, body, defs=''):
    """Writes the part of room space (x0, y0, w, h); returns the box's corner."""
    svg(name, int(w), int(h), g(body, tr=f'translate({f(-x0)} {f(-y0)})'), defs)
    return x0, y0


def swatch(name, crop, body, defs='', o=WO):
    """A palette card showing the crop (x, y, w, h) of a drawing, fitted and clipped."""
    S, pad = 104, 8
    x, y, w, h = crop
    k = (S - 2 * pad) / max(w, h)
    inner = S - 2 * pad
    tx, ty = -S / 2 + pad + (inner - w * k) / 2 - x * k, -S / 2 + pad + (inner - h * k) / 2 - y * k
    defs += clip('card', rect(-S / 2 + pad, -S / 2 + pad, inner, inner, 12))
    out = [rect(-S / 2 + 3, -S / 2 + 3, S - 6, S - 6, 18, fill='#FFFFFF', stroke=o, sw=SW),
           g(g(body, tr=f'translate({f(tx)} {f(ty)}) scale({k:.4f})'), extra='clip-path="url(#card)"'),
           rect(-S / 2 + pad, -S / 2 + pad, inner, inner, 12, stroke=dark('#FFFFFF', .3, o), sw=1.5)]
    svg(name, S, S, out, defs, center=True)


# ---------------------------------------------------------------- wallpapers
def motif(kind, c1, c2, T):
    """One tile of a wallpaper pattern, T x T."""
    h = T / 2
    if kind == 'stars':
        return (path(rounded_poly(star_pts(h * .5, h * .5, T * .13, T * .06), .2), fill=c2) +
                path(rounded_poly(star_pts(h * 1.5, h * 1.5, T * .1, T * .045), .2), fill=c1) +
                circle(h * 1.5, h * .5, T * .03, fill=c2) + circle(h * .5, h * 1.5, T * .03, fill=c1))
    if kind == 'dots':
        return circle(h * .5, h * .5, T * .1, fill=c2) + circle(h * 1.5, h * 1.5, T * .1, fill=c1)
    if kind == 'stripes':
        return rect(0, 0, T * .35, T, 0, fill=c2) + rect(T * .5, 0, T * .06, T, 0, fill=c1)
    if kind == 'hearts':
        return path(heart_d(h * .5, h * .5, T * .1), fill=c2) + path(heart_d(h * 1.5, h * 1.5, T * .1), fill=c1)
    if kind == 'clouds':
        return cloud(h * .6, h * .6, T * .22, fill=c2, op=1) + cloud(h * 1.5, h * 1.55, T * .16, fill=c1, op=1)
    if kind == 'diamonds':
        return path(P([(h, 0), (T, h), (h, T), (0, h)]), fill=c2) + circle(h, h, T * .06, fill=c1)
    if kind == 'leaves':
        return (path(leaf_d(h * .5, h * .9, T * .3, T * .09, 30), fill=c2) +
                path(leaf_d(h * 1.5, h * 1.9, T * .3, T * .09, -30), fill=c1))
    if kind == 'waves':
        return path(f'M0 {f(h)}Q{f(T * .25)} {f(h * .6)} {f(h)} {f(h)}T{f(T)} {f(h)}', stroke=c2, sw=T * .06, fill='none') + \
            circle(h, T * .15, T * .03, fill=c1)
    if kind == 'checks':
        return rect(0, 0, h, h, 0, fill=c2) + rect(h, h, h, h, 0, fill=c2) + rect(h * .4, h * .4, h * .2, h * .2, 0, fill=c1)
    if kind == 'flowers':
        out = ''
        for cx, cy, c in ((h * .5, h * .5, c2), (h * 1.5, h * 1.5, c1)):
            for a in range(5):
                an = math.radians(a * 72 - 90)
                out += circle(cx + math.cos(an) * T * .07, cy + math.sin(an) * T * .07, T * .055, fill=c)
            out += circle(cx, cy, T * .04, fill='#FFFFFF')
        return out
    if kind == 'zigzag':
        return path(f'M0 {f(h * .8)}L{f(h * .5)} {f(h * .4)}L{f(h)} {f(h * .8)}L{f(h * 1.5)} {f(h * .4)}L{f(T)} {f(h * .8)}', stroke=c2, sw=T * .05, fill='none') + \
            circle(h, h * 1.5, T * .04, fill=c1)
    if kind == 'lattice':
        return path(f'M0 0L{f(T)} {f(T)}M{f(T)} 0L0 {f(T)}', stroke=c2, sw=T * .04, fill='none') + circle(h, 0, T * .05, fill=c1) + circle(h, T, T * .05, fill=c1)
    if kind == 'quatrefoil':
        return ''.join(circle(h + dx * T * .1, h + dy * T * .1, T * .1, fill=c2) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))) + \
            circle(h, h, T * .05, fill=c1) + circle(0, 0, T * .04, fill=c1)
    if kind == 'bows':
        return (path(f'M{f(h)} {f(h)}L{f(h - T * .16)} {f(h - T * .09)}V{f(h + T * .09)}ZM{f(h)} {f(h)}L{f(h + T * .16)} {f(h - T * .09)}V{f(h + T * .09)}Z', fill=c2) +
                circle(h, h, T * .04, fill=c1))
    if kind == 'scallops':
        return path(f'M0 {f(h)}A{f(h / 2)} {f(h / 2)} 0 0 0 {f(h)} {f(h)}A{f(h / 2)} {f(h / 2)} 0 0 0 {f(T)} {f(h)}', stroke=c2, sw=T * .04, fill='none') + \
            circle(h * .5, h * 1.5, T * .04, fill=c1)
    if kind == 'pinstripe':
        return rect(0, 0, T * .05, T, 0, fill=c2) + circle(h, h, T * .05, fill=c1)
    if kind == 'tiles':
        return rect(T * .03, T * .03, T * .94, T * .94, T * .08, fill=c2) + rect(T * .15, T * .12, T * .3, T * .08, T * .04, fill='#FFFFFF', op=.6)
    if kind == 'diamondtiles':
        return path(P([(h, T * .03), (T * .97, h), (h, T * .97), (T * .03, h)]), fill=c2) + circle(0, 0, T * .08, fill=c1) + circle(T, T, T * .08, fill=c1)
    if kind == 'fishscale':
        return (path(f'M0 {f(h)}A{f(h)} {f(h)} 0 0 1 {f(T)} {f(h)}', fill=c2, stroke=c1, sw=T * .04) +
                path(f'M{f(-h)} {f(T)}A{f(h)} {f(h)} 0 0 1 {f(h)} {f(T)}A{f(h)} {f(h)} 0 0 1 {f(T + h)} {f(T)}', fill=c2, stroke=c1, sw=T * .04))
    raise ValueError(kind)


def wallpaper(p, gid):
    base, kind, c1, c2, T = p[:5]
    rail = p[5] if len(p) > 5 else None
    defs = (f'<pattern id="{gid}" patternUnits="userSpaceOnUse" width="{T}" height="{T}" x="-640" y="-384">'
            + motif(kind, c1, c2, T) + '</pattern>')
    body = [rect(-640, -384, 1280, FY + 384, 0, fill=base), rect(-640, -384, 1280, FY + 384, 0, fill=f'url(#{gid})')]
    if rail:
        body.append(rect(-640, 10, 1280, FY - 10, 0, fill=rail))
        body.append(rect(-640, 2, 1280, 16, 6, fill='#FFFFFF', stroke=WO, sw=SW * .8))
    return defs, ''.join(body), (-640, -384, 1280, FY + 384), (-100, -300, 220, 220)


# ---------------------------------------------------------------- floors
def floor(p, gid):
    kind, c1, c2 = p[:3]
    y0, y1 = FY - 6, 384
    if kind == 'boards':
        body = floor_boards(y0, y1, -640, 640, 0, -160, p[3], c1, WO, SW, seed=p[4])
    elif kind == 'tiles':
        body = tiles_floor(y0, y1, -160, p[3], c1, c2, WO, SW)
        body = g(body, extra=f'clip-path="url(#{gid})"')
    else:  # carpet with a soft dotted weave in perspective
        dots = ''
        y, row = y0 + 20, 0
        while y < y1:
            k = (y + 160) / (y0 + 160)
            x = -640 + (40 * k if row % 2 else 0)
            while x < 640:
                dots += f'M{f(x - 5 * k)} {f(y)}a{f(5 * k)} {f(2.5 * k)} 0 1 0 {f(10 * k)} 0a{f(5 * k)} {f(2.5 * k)} 0 1 0 {f(-10 * k)} 0Z'
                x += 80 * k
            y += 22 * k
            row += 1
        body = rect(-640, y0, 1280, y1 - y0, 0, fill=c1) + path(dots, fill=c2)
    defs = clip(gid, rect(-640, y0, 1280, y1 - y0))
    return defs, body, (-640, y0, 1280, y1 - y0), (-90, 214, 180, 170)


# ---------------------------------------------------------------- curtains (window coordinates)
def curtain_fill(kind, c, gid):
    cd = dark(c, .18)
    if kind == 'plain':
        return '', c
    t = 40
    m = {'stripes': rect(0, 0, 14, t, 0, fill=cd), 'dots': circle(10, 10, 5, fill='#FFFFFF') + circle(30, 30, 5, fill='#FFFFFF'),
         'stars': path(rounded_poly(star_pts(20, 20, 9, 4), .2), fill='#FFFFFF'),
         'hearts': path(heart_d(20, 20, 7), fill='#FFFFFF')}[kind]
    return (f'<pattern id="{gid}" patternUnits="userSpaceOnUse" width="{t}" height="{t}">'
            + rect(0, 0, t, t, 0, fill=c) + m + '</pattern>'), f'url(#{gid})'


def finial(kind, x, y, c, o, s):
    """The end of a curtain rod, in the room's own trim."""
    if kind == 'star':
        return path(rounded_poly(star_pts(x, y, 17, 8), .2), fill=c, stroke=o, sw=s * .8)
    if kind == 'heart':
        return path(heart_d(x, y + 2, 14), fill=c, stroke=o, sw=s * .8)
    if kind == 'crown':
        return path(arch.crown_pts(x, y, 15), fill=c, stroke=o, sw=s * .8)
    if kind == 'crystal':
        return path(P([(x, y - 17), (x + 11, y), (x, y + 17), (x - 11, y)]), fill=c, stroke=o, sw=s * .8)
    return circle(x, y, 12, fill=c, stroke=o, sw=s * .8)


# Each room's curtain trim: rod colour, finial, and the colour of finials and tie-backs.
CURTAIN_TRIM = {
    0: (None, 'ball', '#FFC145'),
    1: ('#8ECFF2', 'star', '#FFC145'), 2: ('#FF8A3D', 'ball', '#4FC3F7'), 3: ('#B8893F', 'ball', '#FFC145'),
    4: ('#B9A0F5', 'crystal', '#FFFFFF'), 5: ('#C58B5A', 'heart', '#FF6F91'), 6: ('#8B5A3C', 'ball', '#C58B5A'),
    7: ('#FFC145', 'crown', '#FFC145'),
}


def curtains(p, gid, room=0):
    c, kind, style = p
    o, s = WO, SW
    rod, end, knob = CURTAIN_TRIM[room]
    pd, fill = curtain_fill(kind, c, gid)
    cd = dark(c, .25)
    out = []
    top, bot = -30, WIN_H + 70
    for side in (-1, 1):
        edge = -64 if side < 0 else WIN_W + 64
        inner = 60 if side < 0 else WIN_W - 60
        if style == 'tied':
            tie_x = edge + (inner - edge) * .45
            d = (f'M{f(edge)} {f(top)}L{f(inner)} {f(top)}Q{f(inner - side * 10)} {f(WIN_H * .45)} {f(tie_x)} {f(WIN_H * .6)}'
                 f'Q{f(inner - side * 24)} {f(WIN_H * .8)} {f(inner - side * 6)} {f(bot)}L{f(edge)} {f(bot)}Z')
            out.append(path(d, fill=fill, stroke=o, sw=s))
            out.append(ellipse(tie_x, WIN_H * .6, 20, 11, fill=knob, stroke=o, sw=s))
        else:
            d = f'M{f(edge)} {f(top)}L{f(inner)} {f(top)}Q{f(inner + side * 6)} {f(WIN_H * .5)} {f(inner - side * 4)} {f(bot)}L{f(edge)} {f(bot)}Z'
            out.append(path(d, fill=fill, stroke=o, sw=s))
        for k in (.3, .65):
            xa = edge + (inner - edge) * k
            out.append(path(f'M{f(xa)} {f(top + 14)}L{f(xa - side * 6)} {f(WIN_H * .45)}', stroke=cd, sw=s * .8, op=.7))
    if style == 'valance':
        n, w0, w1 = 6, -74, WIN_W + 74
        step = (w1 - w0) / n
        d = f'M{f(w0)} {f(top - 8)}L{f(w1)} {f(top - 8)}L{f(w1)} {f(top + 40)}'
        for i in range(n):
            d += f'A{f(step / 2)} {f(step / 2.6)} 0 0 1 {f(w1 - (i + 1) * step)} {f(top + 40)}'
        out.append(path(d + 'Z', fill=fill, stroke=o, sw=s))
    out.append(rect(-84, top - 22, WIN_W + 168, 14, 7, fill=rod or mix(c, WO, .45), stroke=o, sw=s * .8))
    for ex in (-84, WIN_W + 84):
        out.append(finial(end, ex, top - 15, knob, o, s))
    crop = (-100, -66, WIN_W + 200, WIN_H + 146)
    return pd, ''.join(out), crop, crop


def valance(p, gid):
    """Room 7's pelmet above the bed canopy, matching the curtain of the same number."""
    c, kind, style = p
    pd, fill = curtain_fill(kind, c, gid)
    o, s = WO, SW
    n, w0, w1, top = 7, -96, WIN_W + 96, -44
    step = (w1 - w0) / n
    d = f'M{f(w0)} {f(top)}L{f(w1)} {f(top)}L{f(w1)} {f(top + 50)}'
    for i in range(n):
        d += f'A{f(step / 2)} {f(step / 2.4)} 0 0 1 {f(w1 - (i + 1) * step)} {f(top + 50)}'
    out = [path(d + 'Z', fill=fill, stroke=o, sw=s),
           rect(w0 - 10, top - 14, w1 - w0 + 20, 22, 11, fill='#FFC145', stroke=o, sw=s)]
    for k in range(n):
        out.append(path(heart_d(w0 + (k + .5) * step, top + 22, 9), fill='#FFFFFF', op=.85))
    crop = (w0 - 16, top - 24, w1 - w0 + 32, 112)
    return pd, ''.join(out), crop, crop


# ---------------------------------------------------------------- rugs, lamps, fireplaces
RUG_Y = FY + 60  # whole above an open palette (y 592 on the stage)


def rug_shape(p, rx, ry, cy):
    c1, c2, kind = p
    o, s = WO, SW
    k = ry / 58  # motifs follow the rug's squash
    out = [ellipse(0, cy, rx, ry, fill=c1, stroke=o, sw=s)]
    if kind == 'rings':
        out.append(ellipse(0, cy, rx * .75, ry * .72, stroke=c2, sw=s * 3))
        out.append(ellipse(0, cy, rx * .45, ry * .42, fill=c2))
    elif kind == 'rainbow':
        for j, c in enumerate(('#FF6F91', '#FFC145', '#7ED957', '#4FC3F7')):
            out.append(ellipse(0, cy, rx * (.85 - j * .18), ry * (.82 - j * .18), stroke=c, sw=s * 3.2))
    elif kind == 'stars':
        for x, y in ((-170, -10), (-60, 18), (70, -16), (180, 10), (0, -30)):
            out.append(path(rounded_poly(star_pts(x * rx / 300, cy + y * k, 22 * max(k, 1) ** .5, 10 * max(k, 1) ** .5), .2), fill=c2))
    else:
        out.append(ellipse(0, cy, rx * .8, ry * .74, stroke=c2, sw=s * 1.2, extra=f'stroke-dasharray="{f(s * 3)} {f(s * 2.5)}"'))
    return ''.join(out)


def rug(p, gid):
    rx, ry = 290, 38
    crop = (-rx - 8, RUG_Y - ry - 8, 2 * rx + 16, 2 * ry + 16)
    # the swatch shows the rug from above, so its pattern reads at palette size
    return '', rug_shape(p, rx, ry, RUG_Y), crop, (-310, -310, 620, 620), rug_shape(p, 300, 230, 0)


CEIL_X = -250


def ceiling_lamp(p, gid):
    kind, c = p
    o, s = WO, SW
    x = CEIL_X
    body = [line(x, -384, x, -250, stroke=o, sw=s)]
    y = -250
    body.append(circle(x, y + 50, 80, fill='#FFF3B0', op=.45))
    if kind == 'bell':
        body.append(path(f'M{x - 22} {y}H{x + 22}Q{x + 28} {y + 30} {x + 66} {y + 72}Q{x + 76} {y + 86} {x + 66} {y + 92}H{x - 66}Q{x - 76} {y + 86} {x - 66} {y + 72}Q{x - 28} {y + 30} {x - 22} {y}Z', fill=c, stroke=o, sw=s))
        body.append(ellipse(x, y + 96, 26, 12, fill='#FFF3B0', stroke=o, sw=s * .7))
    elif kind == 'globe':
        body.append(circle(x, y + 56, 56, fill=c, stroke=o, sw=s))
        body.append(ellipse(x - 18, y + 36, 14, 9, fill='#FFFFFF', op=.7))
    elif kind == 'chandelier':
        body.append(path(f'M{x - 100} {y + 40}Q{x} {y + 100} {x + 100} {y + 40}', stroke=o, sw=s * 2.4))
        body.append(path(f'M{x - 100} {y + 40}Q{x} {y + 100} {x + 100} {y + 40}', stroke=c, sw=s))
        for cx in (-100, -50, 0, 50, 100):
            cy = y + 40 + (100 - abs(cx)) * .3
            body.append(rect(x + cx - 8, cy - 36, 16, 32, 4, fill='#FFFFFF', stroke=o, sw=s * .7))
            body.append(path(f'M{x + cx} {cy - 40}q8 -10 0 -20q-8 10 0 20Z', fill='#FFC145', stroke=o, sw=s * .6))
    elif kind == 'drum':
        body.append(path(f'M{x - 70} {y}H{x + 70}L{x + 80} {y + 90}H{x - 80}Z', fill=c, stroke=o, sw=s))
        body.append(line(x - 72, y + 24, x + 72, y + 24, stroke=light(c, .45), sw=s * 1.5))
    else:  # three little cones
        body.append(path(f'M{x} {y}L{x - 80} {y + 40}M{x} {y}L{x + 80} {y + 40}M{x} {y}V{y + 50}', stroke=o, sw=s))
        for cx, cy in ((-80, 40), (0, 50), (80, 40)):
            body.append(path(f'M{x + cx - 14} {y + cy}H{x + cx + 14}L{x + cx + 34} {y + cy + 50}H{x + cx - 34}Z', fill=c, stroke=o, sw=s))
    crop = (x - 130, -390, 260, 290)
    return '', ''.join(body), crop, (x - 130, -330, 260, 230)


FIRE_X = -430


def fireplace(p, gid):
    c, mantel = p
    o, s = WO, SW
    x, y = FIRE_X, FY + 14
    out = [rect(x - 150, y - 250, 300, 250, 10, fill=c, stroke=o, sw=s)]
    if c == '#E07A5F':
        d = ''
        for r in range(8):
            for k in range(6):
                bx = x - 150 + k * 50 + (25 if r % 2 else 0)
                d += rounded_rect_d(min(bx + 3, x + 147), y - 250 + r * 31 + 3, 44 if bx + 47 < x + 150 else max(0, x + 147 - bx - 3), 25, 5)
        out.append(path(d, fill=dark(c, .12)))
    out.append(path(f'M{x - 90} {y}V{y - 120}Q{x - 90} {y - 170} {x} {y - 170}Q{x + 90} {y - 170} {x + 90} {y - 120}V{y}Z', fill='#4A3B3B', stroke=o, sw=s))
    out.append(path(f'M{x - 50} {y - 10}Q{x - 60} {y - 70} {x - 20} {y - 110}Q{x - 10} {y - 70} {x} {y - 80}Q{x + 20} {y - 120} {x + 50} {y - 60}Q{x + 60} {y - 30} {x + 50} {y - 10}Z', fill='#FF8A3D', stroke=o, sw=s * .8))
    out.append(path(f'M{x - 24} {y - 10}Q{x - 30} {y - 50} {x} {y - 70}Q{x + 30} {y - 50} {x + 24} {y - 10}Z', fill='#FFC145'))
    out.append(rect(x - 70, y - 20, 140, 18, 8, fill='#C58B5A', stroke=o, sw=s * .8))
    out.append(rect(x - 175, y - 270, 350, 30, 12, fill=mantel, stroke=o, sw=s))
    out.append(rect(x + 60, y - 320, 40, 50, 8, fill='#FFC145', stroke=o, sw=s * .8))
    out.append(rect(x + 68, y - 312, 24, 34, 4, fill='#BFE6FF'))
    out.append(path(heart_d(x - 100, y - 298, 20), fill='#FF6F91', stroke=o, sw=s * .7))
    crop = (x - 185, y - 340, 370, 350)
    return '', ''.join(out), crop, crop


# ---------------------------------------------------------------- bathroom pieces
TUB_X, TUB_Y = -170, FY + 82


def bathtub(p, gid):
    side, = p
    body = fu.bathtub(TUB_X, TUB_Y, 440, 200, WO, SW, side=side)
    crop = (TUB_X - 250, TUB_Y - 400, 500, 440)
    return '', body, crop, crop


WALL_X = 170


def bath_wall(p, gid):
    """Over the sink: a shelf, a cabinet or the mirror (whose glass holds the reflection clip)."""
    kind, c = p
    o, s = WO, SW
    x = WALL_X
    out = []
    if kind == 'shelf':
        out.append(rect(x - 120, -140, 240, 18, 8, fill=c, stroke=o, sw=s))
        for bx, bh, bc in ((-90, 60, '#FF6F91'), (-50, 80, '#4FC3F7'), (-12, 50, '#FFC145')):
            out.append(rect(x + bx - 16, -140 - bh, 32, bh, 8, fill=bc, stroke=o, sw=s * .8))
        out.append(rect(x + 30, -210, 80, 70, 14, fill='#FFFFFF', stroke=o, sw=s * .8))
        out.append(path(f'M{x + 30} -190H{x + 110}', stroke='#FF6F91', sw=s * 1.4))
        out.append(rect(x - 120, -40, 240, 18, 8, fill=c, stroke=o, sw=s))
        out.append(path(leaf_d(x - 60, -66, 50, 16, -20) + leaf_d(x - 60, -66, 50, 16, 20), fill='#7ED957', stroke=o, sw=s * .8))
        out.append(rect(x - 78, -66, 36, 28, 6, fill='#FF8A3D', stroke=o, sw=s * .8))
        crop = (x - 130, -230, 260, 230)
    elif kind == 'cabinet':
        out.append(rect(x - 110, -260, 220, 220, 20, fill=c, stroke=o, sw=s))
        for dx in (-100, 4):
            out.append(rect(x + dx, -248, 96, 196, 12, fill=light(c, .3), stroke=o, sw=s * .8))
            out.append(rect(x + dx + 14, -230, 68, 120, 8, fill='#D4F3F7', stroke=o, sw=s * .6))
        out.append(circle(x - 14, -140, 7, fill='#FFC145', stroke=o, sw=s * .6))
        out.append(circle(x + 14, -140, 7, fill='#FFC145', stroke=o, sw=s * .6))
        crop = (x - 120, -270, 240, 240)
    else:
        out.append(ellipse(x, -160, 130, 150, fill=c, stroke=o, sw=s))
        out.append(ellipse(x, -160, 108, 128, fill='#D4F3F7', stroke=o, sw=s * .8))
        crop = (x - 140, -320, 280, 320)
    return '', ''.join(out), crop, crop


def mirror_glare():
    x = WALL_X
    body = (path(f'M{x - 70} -150L{x - 10} -250M{x - 60} -100L{x + 20} -230', stroke='#FFFFFF', sw=SW * 2.2, op=.8) +
            ellipse(x, -160, 108, 128, stroke=WO, sw=SW * .8))
    return piece('bath_mirror_glare', x - 112, -292, 224, 264, body)


# ---------------------------------------------------------------- the slot groups
# class, slot m, art key, drawer, where its slot view stands ('room' or 'window'), one parameter set per item
SLOT_GROUPS = [
    ('元件155_419', 1, 'wall_kids', wallpaper, 'room', [
        ('#E3F1FB', 'stars', '#FFC145', '#FFFFFF', 120), ('#E6F5E1', 'dots', '#FFFFFF', '#C6E8B9', 90),
        ('#FBE3E8', 'stripes', '#FFFFFF', '#F6CAD6', 100), ('#EFE6FA', 'hearts', '#FFB3C6', '#D9C8F3', 110),
        ('#D6ECFB', 'clouds', '#F2F9FF', '#FFFFFF', 200)]),
    ('元件143_431', 2, 'curtain_kids', curtains, 'window', [
        ('#4FC3F7', 'plain', 'tied'), ('#FF6F91', 'dots', 'tied'), ('#7ED957', 'stripes', 'straight'),
        ('#FFC145', 'stars', 'valance'), ('#B388FF', 'hearts', 'tied')]),
    ('元件149_425', 3, 'floor_kids', floor, 'room', [
        ('boards', '#E8D5B5', '', 80, 1), ('boards', '#D9A96B', '', 70, 2), ('tiles', '#FFF0F5', '#F3C1D3', 90),
        ('carpet', '#B9DDF5', '#FFFFFF'), ('carpet', '#CDEBC3', '#FFF4D6')]),
    ('元件159_415', 4, 'rug_kids', rug, 'room', [
        ('#FFC145', '#FFFFFF', 'stars'), ('#FFFFFF', '#FF6F91', 'rainbow'), ('#8ECFF2', '#FFFFFF', 'rings')]),
    ('元件238_558', 6, 'fireplace', fireplace, 'room', [('#E07A5F', '#C58B5A'), ('#F4EEE6', '#E0B98A')]),
    ('元件244_563', 5, 'ceiling', ceiling_lamp, 'room', [
        ('bell', '#FF8A3D'), ('globe', '#FFF4D6'), ('chandelier', '#FFC145'), ('drum', '#4FC3F7'), ('cones', '#7ED957')]),
    ('元件247_569', 4, 'rug_home', rug, 'room', [('#FF8A3D', '#FFF4D6', 'rings'), ('#B388FF', '#FFFFFF', 'plain')]),
    ('客厅按钮地板_572', 3, 'floor_living', floor, 'room', [
        ('boards', '#D9A96B', '', 80, 3), ('boards', '#A86F45', '', 80, 4), ('tiles', '#F3E3C6', '#E0C79B', 90),
        ('tiles', '#E9A27A', '#D98A62', 70), ('tiles', '#D6E2EC', '#B9C7D6', 100), ('boards', '#E0B98A', '', 46, 5),
        ('carpet', '#F3E3C6', '#FFFFFF'), ('tiles', '#FFFFFF', '#E6E6EE', 120)]),
    ('客厅按钮墙纸_581', 1, 'wall_living', wallpaper, 'room', [
        ('#FFF4D6', 'stripes', '#FFFFFF', '#FBE9BE', 90, '#F6E1AE'), ('#E6F5E1', 'diamonds', '#FFFFFF', '#D3EDC9', 80),
        ('#FBE3E8', 'dots', '#FFFFFF', '#F6C9D5', 80, '#F7D1DB'), ('#E3F1FB', 'leaves', '#9BD6A0', '#7ED957', 120),
        ('#FFF4D6', 'waves', '#FFC145', '#FFB58A', 100), ('#EFE6FA', 'checks', '#FFFFFF', '#E2D5F6', 80, '#D9C8F3'),
        ('#FFF4D6', 'flowers', '#FFB3C6', '#FF8A3D', 110), ('#E3F1FB', 'zigzag', '#FFFFFF', '#A9D8F5', 90)]),
    ('衣帽间按钮地板_626', 3, 'floor_dressing', floor, 'room', [
        ('boards', '#F4EEE6', '', 70, 6), ('boards', '#F3C1D3', '', 70, 7), ('tiles', '#EFE6FA', '#D9C8F3', 90),
        ('carpet', '#FBE3E8', '#FFFFFF'), ('boards', '#C9CDD8', '', 60, 8), ('tiles', '#FFFFFF', '#FBE3E8', 110),
        ('carpet', '#E3D6FF', '#FFFFFF')]),
    ('元件283_634', 2, 'curtain_home', curtains, 'window', [
        ('#FF8A3D', 'plain', 'tied'), ('#FF6F91', 'stripes', 'tied'), ('#4FC3F7', 'dots', 'straight'),
        ('#B388FF', 'stars', 'valance'), ('#7ED957', 'plain', 'valance'), ('#FFC145', 'hearts', 'tied'),
        ('#FFB3C6', 'dots', 'valance'), ('#E07A5F', 'stripes', 'straight')]),
    ('衣帽间按钮墙纸花纹_643', 1, 'wall_dressing', wallpaper, 'room', [
        ('#EFE6FA', 'lattice', '#FFFFFF', '#E2D5F6', 90), ('#FBE3E8', 'quatrefoil', '#FFFFFF', '#F6C9D5', 100),
        ('#FFF4D6', 'bows', '#FF6F91', '#FFB3C6', 100), ('#E3F1FB', 'scallops', '#FFFFFF', '#C9E2F5', 80),
        ('#EFE6FA', 'flowers', '#B388FF', '#FFB3C6', 110), ('#FBE3E8', 'pinstripe', '#FFFFFF', '#F6C9D5', 60),
        ('#E6F5E1', 'hearts', '#FFFFFF', '#C6E8B9', 100)]),
    ('元件324_701', 1, 'wall_bath', wallpaper, 'room', [
        ('#FFFFFF', 'tiles', '#FFFFFF', '#CFEFF2', 64), ('#FFFFFF', 'diamondtiles', '#FFB3C6', '#FBE3E8', 80),
        ('#EFE6FA', 'fishscale', '#FFFFFF', '#E3D6FF', 60)]),
    ('元件331_705', 2, 'bathtub', bathtub, 'room', [('#8EE0E6',), ('#FFB3C6',), ('#FFE08A',)]),
    ('元件332_709', 3, 'bathwall', bath_wall, 'room', [('shelf', '#FFFFFF'), ('cabinet', '#8EE0E6'), ('mirror', '#FFC145')]),
]

# The rooms whose curtains take their own trim (the slot views of shared groups).
CURTAIN_ROOMS = {'curtain_kids': (1, 2, 5, 6), 'curtain_home': (3, 4, 7)}


def variant(key, room):
    return f'{key}@{room}'


# Room 7's slot 2 companion: the same numbers as its curtains.
VALANCE_OF = '元件283_634'


def item_art(key, n):
    return f'{key}_{n}'


def generate():
    """Draws every slot item and its swatch (inside lib.collect); returns {key: [(art, x, y), ...]} for the slot views."""
    placed = {}
    for cls, m, key, drawer, anchor, params in SLOT_GROUPS:
        placed[key] = []
        for n, p in enumerate(params, 1):
            defs, body, crop, sw_crop, *sw_body = drawer(p, f'{key}{n}')
            name = item_art(key, n)
            swatch(name + '_sw', sw_crop, sw_body[0] if sw_body else body, defs)
            if key in CURTAIN_ROOMS:
                # same colour and pattern as the swatch, each room's own rod and finials
                for room in CURTAIN_ROOMS[key]:
                    defs, body, crop, _ = drawer(p, f'{key}{n}', room)
                    art_name = f'{name}_r{room}'
                    placed.setdefault(variant(key, room), []).append((art_name,) + piece(art_name, *crop, body, defs))
                continue
            placed[key].append((name,) + piece(name, *crop, body, defs))
    params = next(g_[5] for g_ in SLOT_GROUPS if g_[0] == VALANCE_OF)
    placed['valance'] = []
    for n, p in enumerate(params, 1):
        defs, body, crop, _ = valance(p, f'val{n}')
        placed['valance'].append((f'valance_{n}',) + piece(f'valance_{n}', *crop, body, defs))
    placed['glare'] = [('bath_mirror_glare',) + mirror_glare()]
    return placed


def draw():
    generate()


if __name__ == '__main__':
    main(draw)
