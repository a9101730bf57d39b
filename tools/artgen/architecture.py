"""Each room's own architecture, drawn over whatever wallpaper and floor the player picks, so a
room reads as itself at a glance: window shape and trim, ceiling, mouldings and built-ins,
skirting, floor edge and the light that falls in.

Every piece is a function of the room's entry in ROOMS and a stroke width, returning (defs, body) in room
coordinates (origin at the room's middle, wall above FY); the room views write each part
cropped to its box (roomviews.py) and the room cards draw them all small (thumbs.py).
Curtains are drawn for the window box WIN_W x WIN_H, so every window fills that box.
"""
import math
import random

from lib import *

FY = 104            # wall meets floor: the floor keeps 104 units above an open palette (y 592)
WIN_W, WIN_H = 240, 250
WIN_Y = -222        # curtain rods (52 above the window) stand clear under the tab bar

SKIES = {
    'day': ('#9FDBFF', '#E3F6FF'), 'evening': ('#8FA4E8', '#E6D9FA'), 'rose': ('#FFC2D6', '#FFF0F5'),
    'sunset': ('#FFB48A', '#FFF1D6'), 'sea': ('#7FD3F5', '#DFF6FF'),
}

# window corner, style, frame, sky, trim (skirting and mouldings), the room's parts
ROOMS = {
    1: dict(o=CO, win=(-120, WIN_Y), style='arch', frame='#BDE5FA', sky='evening', trim='#BDE5FA',
            wall='#E3F1FB', floor='#E8D5B5'),
    2: dict(o=WO, win=(-440, WIN_Y), style='square', frame='#FFC145', sky='day', trim='#FFFFFF',
            wall='#E6F5E1', floor='#D9A96B'),
    3: dict(o=WO, win=(-20, WIN_Y), style='tall', frame='#FFFFFF', sky='day', trim='#FFFFFF',
            wall='#FFF4D6', floor='#C58B5A'),
    4: dict(o=CO, win=(-250, WIN_Y), style='fan', frame='#D7C2FF', sky='rose', trim='#E3D6FF',
            wall='#EFE6FA', floor='#E8D5B5'),
    5: dict(o=WO, win=(-170, WIN_Y), style='cross', frame='#FFB3C6', sky='sunset', trim='#FFD6E0',
            wall='#FBE3E8', floor='#D9A96B'),
    6: dict(o=WO, win=(-330, WIN_Y), style='grid', frame='#C58B5A', sky='day', trim='#8B5A3C',
            wall='#DDF3EA', floor='#C58B5A'),
    7: dict(o=WO, win=(-360, WIN_Y), style='gothic', frame='#FFC145', sky='rose', trim='#FFFFFF',
            wall='#F9D7E6', floor='#F3C1D3'),
    8: dict(o=CO, win=(-500, -250), style='porthole', frame='#CFE3EA', sky='sea', trim='#8EE0E6',
            wall='#EAFBFB', floor='#B9C7D6'),
}
GOLD = '#FFC145'


# ---------------------------------------------------------------- windows (window box coordinates)
def shape_d(style, x, y, w, h):
    if style in ('arch', 'fan'):
        r = w / 2
        return f'M{f(x)} {f(y + h)}L{f(x)} {f(y + r)}A{f(r)} {f(r)} 0 0 1 {f(x + w)} {f(y + r)}L{f(x + w)} {f(y + h)}Z'
    if style == 'gothic':
        r = w * .85
        return (f'M{f(x)} {f(y + h)}L{f(x)} {f(y + w * .5)}A{f(r)} {f(r)} 0 0 1 {f(x + w / 2)} {f(y)}'
                f'A{f(r)} {f(r)} 0 0 1 {f(x + w)} {f(y + w * .5)}L{f(x + w)} {f(y + h)}Z')
    if style == 'porthole':
        r = min(w, h) / 2
        return circle_d(x + w / 2, y + h / 2, r)
    return rounded_rect_d(x, y, w, h, min(w, h) * .06)


def window_body(n, sw):
    t = ROOMS[n]
    o, fr, style = t['o'], t['frame'], t['style']
    W, H = WIN_W, WIN_H
    if style == 'porthole':
        W = H = 200
    b = 16 if style != 'porthole' else 22
    gid = f'sky{n}'
    s1, s2 = SKIES[t['sky']]
    defs = lg(gid, s1, s2)
    ix, iy, iw, ih = b, b, W - 2 * b, H - 2 * b
    inner = shape_d(style, ix, iy, iw, ih)
    defs += clip(gid + 'c', path(inner))
    out = [rect(8, H - 6, W - 16, 10, 5, fill=o, op=.12)] if style != 'porthole' else []
    out.append(path(shape_d(style, 0, 0, W, H), fill=fr, stroke=o, sw=sw))
    view = [path(inner, fill=f'url(#{gid})')]
    if t['sky'] == 'evening':
        view.append(path('M{0} {1}a22 22 0 1 0 30 30a26 26 0 0 1 -30 -30Z'.format(f(ix + iw * .62), f(iy + 40)),
                         fill='#FFF3B0'))
        for sx, sy, r in ((.25, .3, 7), (.4, .5, 5), (.8, .62, 6), (.3, .68, 4)):
            view.append(path(rounded_poly(star_pts(ix + iw * sx, iy + ih * sy, r, r * .45), .2), fill='#FFFFFF'))
    elif t['sky'] == 'sunset':
        view.append(circle(ix + iw * .7, iy + ih * .62, 30, fill='#FFE08A', op=.95))
    elif t['sky'] != 'sea':
        view.append(cloud(ix + iw * .3, iy + ih * .3, iw * .22))
        view.append(cloud(ix + iw * .78, iy + ih * .52, iw * .15))
    if t['sky'] == 'sea':
        view.append(rect(ix - 5, iy + ih * .58, iw + 10, ih * .5, 0, fill='#4FB4E6'))
        view.append(path(f'M{f(ix)} {f(iy + ih * .7)}q15 -8 30 0t30 0t30 0t30 0t30 0t30 0', stroke='#FFFFFF', sw=sw * .8,
                         op=.8))
        view.append(cloud(ix + iw * .35, iy + ih * .3, iw * .25))
    else:
        view.append(path(f'M{f(ix - 5)} {f(iy + ih * .82)}Q{f(ix + iw * .35)} {f(iy + ih * .64)} {f(ix + iw * .7)} {f(iy + ih * .8)}'
                         f'Q{f(ix + iw * .85)} {f(iy + ih * .73)} {f(ix + iw + 5)} {f(iy + ih * .76)}L{f(ix + iw + 5)} {f(iy + ih + 5)}'
                         f'L{f(ix - 5)} {f(iy + ih + 5)}Z', fill='#A8E08E' if t['sky'] != 'evening' else '#7FB8A0'))
    if n == 7:  # a far castle on the hill
        cx, cy = ix + iw * .3, iy + ih * .8
        view.append(path(f'M{f(cx - 24)} {f(cy)}V{f(cy - 40)}h12v-14h6v14h12v-26l6 -12l6 12v26h12v-14h6v14h12V{f(cy)}Z',
                         fill='#E7B3D6'))
    out.append(g(view, extra=f'clip-path="url(#{gid}c)"'))
    bars = ''
    bw = 8

    def vbar(x):
        return rect(x - bw / 2, iy - 4, bw, ih + 8, 0, fill=fr, stroke=o, sw=sw * .7)

    def hbar(y):
        return rect(ix - 4, y - bw / 2, iw + 8, bw, 0, fill=fr, stroke=o, sw=sw * .7)
    if style == 'square':
        bars = vbar(W / 2) + hbar(iy + ih / 2)
    elif style == 'arch':
        bars = vbar(W / 2) + hbar(iy + ih * .58)
    elif style == 'tall':
        bars = vbar(W / 2) + hbar(iy + ih / 3) + hbar(iy + ih * 2 / 3)
    elif style == 'cross':
        bars = vbar(W / 2) + hbar(iy + ih * .45)
    elif style == 'grid':
        bars = vbar(ix + iw / 3) + vbar(ix + iw * 2 / 3) + hbar(iy + ih / 3) + hbar(iy + ih * 2 / 3)
    elif style == 'fan':
        cy = iy + iw / 2
        bars = hbar(cy) + rect(W / 2 - bw / 2, cy, bw, ih - iw / 2 + 4, 0, fill=fr, stroke=o, sw=sw * .7)
        for a in (-60, -30, 0, 30, 60):
            an = math.radians(a - 90)
            bars += line(W / 2, cy, W / 2 + math.cos(an) * iw / 2, cy + math.sin(an) * iw / 2, stroke=o, sw=bw + sw * 1.4)
            bars += line(W / 2, cy, W / 2 + math.cos(an) * iw / 2, cy + math.sin(an) * iw / 2, stroke=fr, sw=bw)
        bars += circle(W / 2, cy, 16, fill=fr, stroke=o, sw=sw * .7)
    elif style == 'gothic':
        d = ''
        for k in range(-6, 7):
            x0 = W / 2 + k * 34
            d += f'M{f(x0)} {f(iy)}L{f(x0 + 200)} {f(iy + 200 * 1.3)}M{f(x0)} {f(iy)}L{f(x0 - 200)} {f(iy + 200 * 1.3)}'
        bars = path(d, stroke=GOLD, sw=sw * .9) + vbar(W / 2)
    elif style == 'porthole':
        bars = ''
    out.append(g(bars, extra=f'clip-path="url(#{gid}c)"'))
    out.append(path(inner, stroke=o, sw=sw))
    # the window's trim, which is the room's
    if style == 'porthole':
        for k in range(8):
            a = math.radians(k * 45 + 22.5)
            out.append(circle(W / 2 + math.cos(a) * (W / 2 - b / 2), H / 2 + math.sin(a) * (H / 2 - b / 2), 4.5,
                              fill='#FFFFFF', stroke=o, sw=sw * .5))
        out.append(path(f'M{f(W * .28)} {f(H * .3)}Q{f(W * .38)} {f(H * .2)} {f(W * .5)} {f(H * .2)}', stroke='#FFFFFF',
                        sw=sw * 1.6, op=.8))
    else:
        out.append(rect(-14, H - 8, W + 28, 20, 8, fill=fr, stroke=o, sw=sw))
    if style == 'tall':  # keystone
        out.append(path(P([(W / 2 - 18, -10), (W / 2 + 18, -10), (W / 2 + 12, 22), (W / 2 - 12, 22)]), fill=fr, stroke=o, sw=sw))
    elif style == 'square':  # chunky toy corners
        for (cx, cy), c in zip(((8, 8), (W - 8, 8), (8, H - 8), (W - 8, H - 8)), ('#FF6F91', '#4FC3F7', '#7ED957', '#B388FF')):
            out.append(circle(cx, cy, 13, fill=c, stroke=o, sw=sw * .8))
    elif style == 'cross':  # flower box under the sill
        out.append(rect(10, H + 10, W - 20, 34, 10, fill='#C58B5A', stroke=o, sw=sw))
        for k in range(6):
            fx = 30 + k * 36
            out.append(circle(fx, H + 6, 11, fill=('#FF6F91', '#FFC145', '#FFFFFF')[k % 3], stroke=o, sw=sw * .6))
            out.append(circle(fx, H + 6, 4, fill='#FFC145' if k % 3 != 1 else '#FF8A3D'))
    elif style == 'gothic':
        out.append(path(heart_d(W / 2, -6, 15), fill='#FF6F91', stroke=o, sw=sw * .8))
    elif style == 'arch':
        out.append(path(rounded_poly(star_pts(W / 2, 4, 18, 8), .2), fill=GOLD, stroke=o, sw=sw * .8))
    elif style == 'fan':
        out.append(path(rounded_poly(star_pts(W / 2, 2, 12, 5, n=4, rot=-90), .2), fill='#FFFFFF', stroke=o, sw=sw * .7))
    return defs, ''.join(out), (W, H)


def window_crop(n):
    """The window drawing's box in window coordinates (trim and flower box included)."""
    if ROOMS[n]['style'] == 'porthole':
        return (-10, -10, 220, 220)
    return (-30, -30, WIN_W + 60, WIN_H + (62 if ROOMS[n]['style'] == 'cross' else 50))


# ---------------------------------------------------------------- the ceiling and upper wall
# Each part is written in boxes round what it draws, so mostly empty wall costs no raster.
TOP_CROPS = {
    1: [(-640, -384, 1280, 66), (-612, -336, 124, 160), (128, -336, 224, 152)],
    2: [(-640, -384, 1280, 30), (-104, -300, 488, 92)],
    3: [(-640, -384, 1280, 90)],
    4: [(-640, -384, 1280, 50), (56, -356, 360, 300)],
    5: [(-640, -384, 1280, 24), (-640, -384, 334, 352)],
    6: [(-640, -384, 1280, 70)], 7: [(-640, -384, 1280, 96)], 8: [(-640, -384, 1280, 70)],
}


def top_body(n, sw):
    t = ROOMS[n]
    o, trim = t['o'], t['trim']
    y0 = -384
    out = []
    if n == 1:  # a cloud fringe along the ceiling, stars hanging from it
        d = ''.join(circle_d(x, y0 + 30, 24 + 8 * ((x // 70) % 2)) for x in range(-640, 700, 70))
        out.append(path(d, fill='#FFFFFF', stroke=o, sw=sw * .8))
        out.append(rect(-660, y0, 1320, 30, 0, fill=trim))
        out.append(path(d, fill='#FFFFFF', extra='clip-path="url(#fringe1)"'))
        for x, l, c in ((-590, 120, GOLD), (-510, 84, '#FFB3C6'), (150, 100, GOLD), (240, 76, '#FFFFFF'), (330, 112, '#FFB3C6')):
            out.append(line(x, y0 + 52, x, y0 + 52 + l, stroke=o, sw=sw * .5))
            out.append(path(rounded_poly(star_pts(x, y0 + 66 + l, 17, 8), .2), fill=c, stroke=o, sw=sw * .7))
        return clip('fringe1', rect(-660, y0 + 30, 1320, 60)), ''.join(out)
    elif n == 2:  # a ceiling band and bunting strung clear of the curtain rod
        out.append(rect(-660, y0, 1320, 24, 0, fill='#FF8A3D'))
        out.append(line(-660, y0 + 24, 660, y0 + 24, stroke=o, sw=sw * .8))
        out.append(bunting(-90, y0 + 96, 370, y0 + 100, 18, 8, ['#FF6F91', '#FFC145', '#4FC3F7', '#7ED957', '#B388FF'], o, sw * .8, 36))
    elif n == 3:  # a classic cornice with dentils
        out.append(rect(-660, y0, 1320, 46, 0, fill='#FFFFFF', stroke=o, sw=sw * .8))
        out.append(rect(-660, y0 + 46, 1320, 12, 0, fill='#F6E7C8', stroke=o, sw=sw * .6))
        d = ''.join(round_rect_d(x, y0 + 58, 16, 14, 2) for x in range(-640, 650, 30))
        out.append(path(d, fill='#FFFFFF', stroke=o, sw=sw * .5))
        out.append(rect(-660, y0 + 72, 1320, 6, 0, fill='#F6E7C8', stroke=o, sw=sw * .5))
    elif n == 4:  # a spotlight track and its light
        out.append(rect(-660, y0, 1320, 30, 0, fill=trim, stroke=o, sw=sw * .8))
        d = ''.join(f'M{x - 30} {y0 + 30}a30 16 0 0 0 60 0Z' for x in range(-630, 660, 60))
        out.append(path(d, fill=trim, stroke=o, sw=sw * .7))
        ty = y0 + 104  # the track hangs below the tab bar, right of the curtain rod
        out.append(line(200, y0 + 30, 200, ty, stroke=o, sw=sw * .6))
        out.append(rect(110, ty, 250, 12, 6, fill='#FFFFFF', stroke=o, sw=sw * .8))
        for x in (140, 235, 330):
            out.append(path(f'M{x - 14} {ty + 30}L{x - 80} {ty + 220}L{x + 80} {ty + 220}L{x + 14} {ty + 30}Z', fill='url(#beam4)'))
            out.append(path(f'M{x - 9} {ty + 10}L{x - 17} {ty + 32}L{x + 17} {ty + 32}L{x + 9} {ty + 10}Z', fill='#FFFFFF', stroke=o, sw=sw * .7))
            out.append(ellipse(x, ty + 32, 17, 5, fill='#FFF3B0', stroke=o, sw=sw * .5))
        return lg('beam4', '#FFF3B0', '#FFF3B0', 0, 0, 0, 1, .5, 0), ''.join(out)
    elif n == 5:  # an attic slope with its beam, fairy lights along the ceiling
        slope = P([(-660, y0), (-330, y0), (-660, -40)])
        out.append(path(slope, fill='#F3DDBF'))
        planks = ''
        for k in range(1, 6):
            a = k / 6
            planks += f'M{f(-660)} {f(y0 + (344) * a)}L{f(-660 + 330 * (1 - a))} {y0}'
        out.append(path(planks, stroke=dark('#F3DDBF', .3, o), sw=sw * .6, op=.6))
        out.append(line(-330, y0, -660, -40, stroke=o, sw=sw * 6.5))
        out.append(line(-330, y0, -660, -40, stroke='#C58B5A', sw=sw * 5))
        out.append(rect(-660, y0, 1320, 20, 0, fill='#C58B5A', stroke=o, sw=sw * .8))
        # fairy lights along the beam
        for k in range(1, 9):
            u = k / 9
            x, y = -330 - 330 * u, y0 + 344 * u
            c = ('#FFC145', '#FF6F91', '#7ED957', '#4FC3F7')[k % 4]
            out.append(circle(x + 6, y + 18, 16, fill=c, op=.3))
            out.append(line(x, y + 4, x + 4, y + 12, stroke=o, sw=sw * .6))
            out.append(ellipse(x + 6, y + 18, 7, 9, fill=c, stroke=o, sw=sw * .5))
    elif n == 6:  # a wooden cornice
        out.append(rect(-660, y0, 1320, 34, 0, fill=trim, stroke=o, sw=sw * .8))
        out.append(rect(-660, y0 + 34, 1320, 12, 0, fill='#C58B5A', stroke=o, sw=sw * .6))
        out.append(path(''.join(f'M{x} {y0 + 8}v18' for x in range(-640, 660, 80)), stroke=dark(trim, .3, o), sw=sw * .6))
    elif n == 7:  # a gold scalloped cornice
        out.append(rect(-660, y0, 1320, 40, 0, fill=GOLD, stroke=o, sw=sw))
        sc = f'M-660 {y0 + 40}'
        for x in range(-640, 700, 40):
            sc += f'L{x - 20} {y0 + 40}A20 20 0 0 0 {x + 20} {y0 + 40}'
        sc += f'L660 {y0 + 36}L-660 {y0 + 36}Z'
        out.append(path(sc, fill=GOLD, stroke=o, sw=sw * .8))
        out.append(rect(-660, y0 + 30, 1320, 12, 0, fill=GOLD))
        out.append(path(''.join(circle_d(x, y0 + 20, 5) for x in range(-620, 660, 40)), fill='#FFFFFF', op=.85))
    elif n == 8:  # a tiled frieze
        out.append(rect(-660, y0, 1320, 30, 0, fill=trim, stroke=o, sw=sw * .8))
        d = ''.join(round_rect_d(x, y0 + 34, 26, 26, 4) for x in range(-640, 660, 32))
        out.append(path(d, fill='#FFFFFF', stroke=o, sw=sw * .5))
    return '', ''.join(out)


# ---------------------------------------------------------------- mid-wall built-ins
WALL_CROPS = {
    2: [(-624, -240, 70, FY + 240)], 3: [(-640, -318, 1280, 18), (-640, -28, 1280, 26)],
    4: [(-650, -300, 150, FY + 300)], 6: [(-640, 30, 1280, FY - 26), (-652, -330, 172, FY + 330)],
    7: [(-640, -350, 82, FY + 350), (284, -350, 64, FY + 350)], 8: [(-640, -52, 1280, 40)],
}


def wall_body(n, sw):
    t = ROOMS[n]
    o, trim = t['o'], t['trim']
    out = []
    if n == 2:  # a rainbow growth chart
        cols = ['#FF6F91', '#FF8A3D', '#FFC145', '#7ED957', '#4FC3F7', '#B388FF']
        h = (FY - 10 + 230) / len(cols)
        for k, c in enumerate(cols):
            out.append(rect(-610, -230 + k * h, 40, h + 1, 0, fill=c))
        out.append(rect(-610, -230, 40, FY - 10 + 230, 12, stroke=o, sw=sw))
        out.append(path(''.join(f'M-610 {f(-230 + k * 28)}h{14 if k % 2 else 22}' for k in range(1, 12)), stroke='#FFFFFF', sw=sw * .8))
    elif n == 3:  # picture rail and chair rail
        out.append(rect(-660, -314, 1320, 10, 4, fill='#FFFFFF', stroke=o, sw=sw * .6))
        out.append(rect(-660, -24, 1320, 16, 6, fill='#FFFFFF', stroke=o, sw=sw * .7))
        out.append(line(-660, -16, 660, -16, stroke=dark('#FFFFFF', .2, o), sw=sw * .4))
    elif n == 4:  # an arched niche of shelves
        x0, w = -640, 130
        d = f'M{x0} {FY - 10}V-230A{w / 2} {w / 2} 0 0 1 {x0 + w} -230V{FY - 10}Z'
        out.append(path(d, fill='#FFFFFF', stroke=o, sw=sw))
        d2 = f'M{x0 + 14} {FY - 10}V-226A{w / 2 - 14} {w / 2 - 14} 0 0 1 {x0 + w - 14} -226V{FY - 10}Z'
        out.append(path(d2, fill=trim, stroke=o, sw=sw * .7))
        for y in (-180, -90, 0):
            out.append(rect(x0 + 8, y, w - 16, 10, 4, fill='#FFFFFF', stroke=o, sw=sw * .6))
        items = [(-180, [('hat', '#FF6F91'), ('box', '#FFC145')]), (-90, [('shoe', '#B388FF'), ('shoe', '#B388FF')]),
                 (0, [('box', '#4FC3F7'), ('hat', '#FFB3C6')])]
        for y, row in items:
            for k, (kind, c) in enumerate(row):
                x = x0 + 36 + k * 56
                if kind == 'hat':
                    out.append(ellipse(x, y - 4, 24, 7, fill=c, stroke=o, sw=sw * .6))
                    out.append(path(f'M{x - 13} {y - 6}Q{x - 13} {y - 34} {x} {y - 34}Q{x + 13} {y - 34} {x + 13} {y - 6}Z', fill=c, stroke=o, sw=sw * .6))
                elif kind == 'box':
                    out.append(rect(x - 20, y - 36, 40, 36, 6, fill=c, stroke=o, sw=sw * .6))
                    out.append(rect(x - 22, y - 40, 44, 10, 4, fill=light(c, .3), stroke=o, sw=sw * .6))
                else:
                    out.append(path(f'M{x - 20} {y}V{y - 14}Q{x - 20} {y - 26} {x - 8} {y - 26}L{x} {y - 14}Q{x + 20} {y - 14} {x + 20} {y}Z', fill=c, stroke=o, sw=sw * .6))
    elif n == 6:  # wooden wainscot, and a bookcase built into the wall
        top = 44  # the rail carries the window's sill
        out.append(rect(-660, top, 1320, FY - top, 0, fill='#E0B98A'))
        x = -640
        while x < 640:
            out.append(rect(x + 14, top + 16, 132, FY - top - 34, 8, fill=light('#E0B98A', .18), stroke=dark('#E0B98A', .3, o), sw=sw * .6))
            x += 160
        out.append(rect(-660, top - 10, 1320, 18, 6, fill=trim, stroke=o, sw=sw * .8))
        bx, bw = -640, 150
        out.append(rect(bx - 10, -326, bw + 10, FY - 10 + 326, 0, fill=trim, stroke=o, sw=sw))
        out.append(rect(bx - 10, -326, bw + 20, 20, 6, fill=dark(trim, .1, o), stroke=o, sw=sw * .8))
        cols = ['#FF6F91', '#4FC3F7', '#FFC145', '#7ED957', '#B388FF', '#FF8A3D']
        rng = random.Random(6)
        for r in range(4):
            ry = -296 + r * 98
            out.append(rect(bx + 8, ry, bw - 24, 84, 4, fill=dark(trim, .35, o), stroke=o, sw=sw * .6))
            x = bx + 14
            while x < bx + bw - 40:
                w_ = rng.uniform(14, 22)
                h_ = rng.uniform(50, 74)
                c = rng.choice(cols)
                out.append(rect(x, ry + 84 - h_, w_, h_, 3, fill=c, stroke=o, sw=sw * .5))
                x += w_ + 2
            out.append(rect(bx + 4, ry + 84, bw - 16, 10, 3, fill=trim, stroke=o, sw=sw * .6))
    elif n == 7:  # pilasters with gold capitals
        for x in (-630, 296):
            out.append(rect(x, -320, 36, FY - 10 + 320, 4, fill='#FFFFFF', stroke=o, sw=sw))
            out.append(path(''.join(f'M{x + k} -300V{FY - 30}' for k in (10, 18, 26)), stroke='#F3C1D3', sw=sw * .7))
            out.append(rect(x - 8, -334, 52, 20, 6, fill=GOLD, stroke=o, sw=sw * .8))
            out.append(path(crown_pts(x + 18, -342, 14), fill=GOLD, stroke=o, sw=sw * .7))
            out.append(rect(x - 8, FY - 30, 52, 20, 6, fill=GOLD, stroke=o, sw=sw * .8))
    elif n == 8:  # a tile border at hand height
        out.append(rect(-660, -48, 1320, 30, 0, fill=trim, stroke=o, sw=sw * .7))
        d = ''.join(path(P([(x, -33 - 9), (x + 9, -33), (x, -33 + 9), (x - 9, -33)]), fill='#FFFFFF') for x in range(-640, 660, 40))
        out.append(d)
    return '', ''.join(out)


def crown_pts(cx, cy, s):
    return (f'M{f(cx - s)} {f(cy + s * .6)}L{f(cx - s)} {f(cy - s * .5)}L{f(cx - s * .5)} {f(cy)}L{f(cx)} {f(cy - s * .8)}'
            f'L{f(cx + s * .5)} {f(cy)}L{f(cx + s)} {f(cy - s * .5)}L{f(cx + s)} {f(cy + s * .6)}Z')


# ---------------------------------------------------------------- skirting, floor edge and window light
def skirting_body(n, sw):
    t = ROOMS[n]
    o, trim = t['o'], t['trim']
    out = []
    wx = t['win'][0]
    if n != 8:
        # the light the window throws on the floor
        c = '#DCE6FF' if t['sky'] == 'evening' else '#FFF8E0'
        defs = lg(f'sun{n}', c, c, 0, 0, 0, 1, .55, 0)
        out.append(path(P([(wx + 20, FY + 4), (wx + WIN_W - 20, FY + 4), (wx + WIN_W + 70, FY + 84), (wx - 50, FY + 84)]), fill=f'url(#sun{n})'))
    else:
        defs = ''
    h = {3: 34, 6: 36}.get(n, 26)
    top = FY - h + 4
    if n == 2:
        cols = ['#FF6F91', '#FFC145', '#4FC3F7', '#7ED957', '#B388FF']
        for k, x in enumerate(range(-660, 660, 80)):
            out.append(rect(x, top, 80, h, 0, fill=cols[k % 5]))
        out.append(rect(-660, top, 1320, h, 4, stroke=o, sw=sw * .8))
    elif n == 8:
        out.append(rect(-660, top, 1320, h, 0, fill=trim, stroke=o, sw=sw * .8))
        out.append(path(''.join(f'M{x} {top}v{h}' for x in range(-640, 660, 26)), stroke='#FFFFFF', sw=sw * .6))
    else:
        out.append(rect(-660, top, 1320, h, 4 if n != 1 else 12, fill=trim, stroke=o, sw=sw * .8))
        if n in (3, 6):
            out.append(line(-660, top + 10, 660, top + 10, stroke=dark(trim, .25, o), sw=sw * .5))
        if n == 4:
            out.append(line(-660, top + 8, 660, top + 8, stroke=GOLD, sw=sw * .8))
        if n == 7:
            out.append(rect(-660, top - 4, 1320, 8, 4, fill=GOLD, stroke=o, sw=sw * .6))
        if n == 1:
            out.append(path(''.join(circle_d(x, top + h / 2, 4) for x in range(-620, 660, 60)), fill='#FFFFFF'))
    # the floor's edge along the wall
    if n == 7:
        d = ''.join(path(P([(x, FY + 14), (x + 20, FY + 6), (x + 40, FY + 14), (x + 20, FY + 22)]), fill='#FFFFFF', op=.7)
                    for x in range(-660, 660, 40))
        out.append(rect(-660, FY + 4, 1320, 20, 0, fill=GOLD, op=.35) + d)
    elif n == 6:
        out.append(rect(-660, FY + 4, 1320, 12, 0, fill=trim, op=.35))
    elif n == 3:
        out.append(path(''.join(f'M{x} {FY + 4}l16 12l16 -12' for x in range(-660, 660, 32)), stroke=dark(t['floor'], .35, o), sw=sw * .5, op=.6))
    return defs, ''.join(out)


def skirt_crops(n):
    """The skirting with the floor's edge, and the window's light on the floor."""
    wx = ROOMS[n]['win'][0]
    return [(-640, FY - 40, 1280, 66)] + ([(wx - 52, FY + 2, WIN_W + 124, 84)] if n != 8 else [])


def parts(n, sw):
    """(name, crop, defs, body) of the room's parts in room coordinates, back to front; a
    part drawn in several boxes is written once per box."""
    out = []
    for stem, crops, draw in (('roomtop', TOP_CROPS[n], top_body), ('roomwall', WALL_CROPS.get(n, []), wall_body),
                              ('roomskirting', skirt_crops(n), skirting_body)):
        defs, body = draw(n, sw)
        for k, crop in enumerate(crops):
            out.append((f'{stem}_{n}' + (f'_{k + 1}' if k else ''), crop, defs, body))
    return out
