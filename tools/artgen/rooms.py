from lib import *
from scenes import floor_boards, stripes, dots

FY = 128  # wall/floor line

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

def wainscot(y, c, o, sw, panel_w=150, gap=40, rail='#FFFFFF'):
    out = [rect(-700, y, 1400, FY-y, 0, fill=c)]
    h = FY - y - 26 - 22
    if h > 30:
        x = -640 + gap/2
        while x < 640:
            out.append(rect(x, y+22, panel_w, h, 10, fill=light(c, .25), stroke=dark(c, .2, o), sw=sw*.6))
            x += panel_w + gap
    out.append(rect(-700, y-8, 1400, 16, 6, fill=rail, stroke=o, sw=sw*.8))
    return ''.join(out)

THEMES = {
    1: dict(wall='#E3F1FB', o=CO, floor='#E8D5B5'),
    2: dict(wall='#E6F5E1', o=WO, floor='#D9A96B'),
    3: dict(wall='#FFF4D6', o=WO, floor='#C58B5A'),
    4: dict(wall='#EFE6FA', o=CO, floor='#E8D5B5'),
    5: dict(wall='#FBE3E8', o=WO, floor='#D9A96B'),
    6: dict(wall='#DDF3EA', o=WO, floor='#C58B5A'),
    7: dict(wall='#F9D7E6', o=WO, floor='#F3C1D3'),
    8: dict(wall='#DDF4F4', o=CO, floor='#B9C7D6'),
}

def shell(n, sw=4):
    t = THEMES[n]; o = t['o']; wall = t['wall']
    defs = lg('fl', '#000000', '#000000', 0, 0, 0, 1, .13, 0)
    b = [rect(-700, -400, 1400, FY+400, 0, fill=wall)]
    if n == 1:
        d = ''
        for i, y in enumerate(range(-340, 60, 90)):
            for x in range(-620 + (60 if i % 2 else 0), 660, 120):
                d += P(star_pts(x, y, 14, 6.5))
        b.append(path(d, fill='#FFFFFF', op=.8))
        b.append(dots(-580, -300, 640, 40, 120, 5, '#C9E2F5'))
        b.append(wainscot(-20, '#CFE6F7', o, sw))
        dw, w = window(170, -330, 240, 280, o, sw, '#FFFFFF', 'arch', gid='sky', curtain=None)
    elif n == 2:
        cols = ['#CDEBC3', '#F3E6B5', '#CFE7F3']
        for i, c in enumerate(cols):
            b.append(dots(-640 + i*48, -350 + i*26, 660, 90, 144, 11, c, .9))
        dw, w = window(-440, -290, 250, 240, o, sw, '#FFC145', 'square', gid='sky', curtain=None)
    elif n == 3:
        b.append(stripes(-640, -400, 640, FY, 40, 90, '#FBE9BE'))
        b.append(wainscot(-30, '#F6E1AE', o, sw))
        dw, w = window(180, -290, 250, 230, o, sw, '#FFFFFF', 'square', gid='sky', curtain='#FF8A3D')
    elif n == 4:
        d = ''
        for k in range(-14, 15):
            x0 = k*90
            d += f'M{f(x0)} -400L{f(x0+528)} {FY}M{f(x0)} -400L{f(x0-528)} {FY}'
        b.append(path(d, stroke='#E2D5F6', sw=5))
        b.append(dots(-630, -355, 660, 110, 90, 6, '#D9C8F3', offset=True))
        dw, w = window(50, -300, 210, 310, o, sw, '#FFFFFF', 'arch', gid='sky', curtain=None)
    elif n == 5:
        d = ''
        for i, y in enumerate(range(-340, -10, 80)):
            for x in range(-600 + (50 if i % 2 else 0), 660, 100):
                d += heart_d(x, y, 11)
        b.append(path(d, fill='#F6C9D5'))
        b.append(wainscot(0, '#F7D1DB', o, sw))
        dw, w = window(-470, -280, 230, 230, o, sw, '#FFFFFF', 'square', gid='sky', curtain='#FF6F91')
    elif n == 6:
        b.append(stripes(-640, -400, 640, FY, 10, 60, '#CBEBDD'))
        b.append(wainscot(-60, '#E0B98A', WO, sw, panel_w=120, rail='#C58B5A'))
        dw, w = window(-170, -320, 220, 230, o, sw, '#FFFFFF', 'square', gid='sky', curtain=None)
    elif n == 7:
        d = ''
        for i, y in enumerate(range(-300, 60, 100)):
            for x in range(-600 + (70 if i % 2 else 0), 660, 140):
                d += crown_d(x, y, 16)
        b.append(path(d, fill='#F2C46B', op=.45))
        b.append(dots(-530, -250, 660, 80, 140, 5, '#FFFFFF', .7))
        b.append(rect(-700, -400, 1400, 44, 0, fill='#FFC145', stroke=o, sw=sw))
        sc = 'M-700 -356'
        for x in range(-680, 700, 40):
            sc += f'L{x-20} -356A20 20 0 0 0 {x+20} -356'
        sc += 'L700 -360L-700 -360Z'
        b.append(path(sc, fill='#FFC145', stroke=o, sw=sw*.8))
        b.append(rect(-700, -366, 1400, 14, 0, fill='#FFC145'))
        dw, w = window(270, -290, 210, 300, o, sw, '#FFC145', 'arch', gid='sky', curtain='#FF6F91')
    elif n == 8:
        d = ''
        for x in range(-640, 700, 64):
            d += f'M{x} -150L{x} {FY}'
        for y in range(-150, FY, 64):
            d += f'M-700 {y}L700 {y}'
        b.append(rect(-700, -150, 1400, FY+150, 0, fill='#EAFBFB'))
        b.append(path(d, stroke='#BCE2E6', sw=sw))
        b.append(rect(-700, -162, 1400, 20, 6, fill='#4FC3F7', stroke=o, sw=sw*.8))
        rng = random.Random(4)
        bub = ''
        for i in range(24):
            x, y, r = rng.uniform(-620, 620), rng.uniform(-360, -190), rng.uniform(6, 16)
            bub += f'M{f(x-r)} {f(y)}a{f(r)} {f(r)} 0 1 0 {f(2*r)} 0a{f(r)} {f(r)} 0 1 0 {f(-2*r)} 0Z'
        b.append(path(bub, stroke='#FFFFFF', sw=sw, op=.9))
        dw, w = window(-470, -345, 220, 220, o, sw, '#FFFFFF', 'round', gid='sky', curtain=None)
    defs += dw; b.append(w)
    # floor
    if n == 7:
        b.append(tiles_floor(FY, 384, -160, 90, '#FFF0F5', '#F3C1D3', o, sw))
    elif n == 8:
        b.append(tiles_floor(FY, 384, -160, 80, '#C9D5E1', '#B9C7D6', o, sw))
    else:
        sp = 60 if n == 4 else 80
        b.append(floor_boards(FY, 390, -700, 700, 0, -160, sp, t['floor'], WO, sw, seed=n))
    b.append(rect(-700, FY, 1400, 50, 0, fill='url(#fl)'))
    sk = '#FFFFFF' if n not in (6,) else '#C58B5A'
    b.append(rect(-700, FY-22, 1400, 28, 4, fill=sk, stroke=o, sw=sw*.8))
    return defs, ''.join(b)

def draw():
    for n in range(1, 9):
        d, b = shell(n)
        svg(f'room_{n}', 1280, 768, b, d, center=True)


if __name__ == '__main__':
    main(draw)
