"""The undressed rooms (wall, floor, window, skirting) and the palette chrome (panel, tabs,
item spot, close button)."""
import random

from lib import *
from rooms import tiles_floor, crown_d
from scenes import floor_boards, dots
from slots import piece, FY, SW
import architecture as arch

ROOMS = arch.ROOMS


def base_body(n, sw=SW):
    """The bare wall and floor, shown where no wallpaper or floor is chosen."""
    t = ROOMS[n]
    b = [rect(-640, -384, 1280, FY + 384, 0, fill=t['wall'])]
    if n == 7:
        d = ''.join(crown_d(x, y, 14) for i, y in enumerate(range(-260, 60, 110))
                    for x in range(-590 + (70 if i % 2 else 0), 660, 140))
        b.append(path(d, fill='#F2C46B', op=.35))
    elif n == 8:
        d = ''.join(f'M{x} -150L{x} {FY}' for x in range(-640, 700, 64)) + ''.join(f'M-640 {y}L640 {y}' for y in range(-150, FY, 64))
        b.append(path(d, stroke='#BCE2E6', sw=sw))
    else:
        b.append(dots(-600, -330, 640, 60, 140, 5, '#FFFFFF', .6))
    if n == 8:
        b.append(tiles_floor(FY - 6, 384, -160, 80, '#C9D5E1', '#B9C7D6', t['o'], sw))
    else:
        b.append(floor_boards(FY - 6, 384, -640, 640, 0, -160, 80, t['floor'], WO, sw, seed=n))
    defs = lg('fl', '#000000', '#000000', 0, 0, 0, 1, .13, 0)
    b.append(rect(-640, FY, 1280, 50, 0, fill='url(#fl)'))
    return defs, ''.join(b)


def base(n):
    defs, body = base_body(n)
    defs += clip('room', rect(-640, -384, 1280, 768))
    svg(f'roombase_{n}', 1280, 768, g(body, extra='clip-path="url(#room)"'), defs, center=True)


def dressed_shell(n, sw):
    """The undressed room as one body (base, architecture, window), as the room cards show it."""
    defs, body = base_body(n, sw)
    out = [body]
    for name, _, d, b in arch.parts(n, sw):
        if name.count('_') > 1:
            continue  # the same part in a further box
        defs += d
        out.append(b)
    wd, wb, _ = arch.window_body(n, sw)
    x, y = ROOMS[n]['win']
    out.insert(len(out) - 1, g(wb, tr=f'translate({x} {y})'))
    return defs + wd, ''.join(out)


def window_art(n):
    x, y = ROOMS[n]['win']
    d, body, _ = arch.window_body(n, SW)
    cx, cy, cw, ch = arch.window_crop(n)
    piece(f'roomwindow_{n}', x + cx, y + cy, cw, ch, g(body, tr=f'translate({x} {y})'), d)
    return x, y


def window_at(n):
    """Where the window drawing's corner stands in the room."""
    x, y = ROOMS[n]['win']
    cx, cy, _, _ = arch.window_crop(n)
    return x + cx, y + cy


def room_parts(n):
    """The room's architecture pieces: {name: (x, y)} of each box's corner, back to front."""
    return {name: piece(name, *crop, body, defs) for name, crop, defs, body in arch.parts(n, SW)}


# ---------------------------------------------------------------- palette chrome
PANEL_H = 176


def panel():
    o = WO
    defs = lg('pf', '#FFFFFF', '#FFF4D6')
    body = [rect(6, 11, 1268, PANEL_H + 20, 34, fill=dark('#FFC145', .15), stroke=o, sw=SW),
            rect(6, 3, 1268, PANEL_H + 20, 34, fill='url(#pf)', stroke=o, sw=SW),
            rect(40, 15, 1200, 8, 4, fill='#FFFFFF', op=.9)]
    svg('palette_panel', 1280, PANEL_H + 30, body, defs)


def spot():
    svg('palette_spot', 112, 112, [rect(-52, -52, 104, 104, 26, fill='#FFE9C2'),
                                   rect(-52, -52, 104, 104, 26, stroke='#F3D49A', sw=2.5)], center=True)


def tabs():
    for name, base_c in (('tab_plain', '#FFFFFF'), ('tab_selected', '#FFC145')):
        lt = light(base_c, .35)
        defs = lg('tf', lt, base_c)
        body = [circle(0, 4, 37, fill=dark(base_c, .3)), circle(0, 0, 37, fill='url(#tf)'),
                circle(0, 0, 37, stroke=WO, sw=SW)]
        svg(name, 84, 86, body, defs, center=True)


def close_button():
    o = WO
    defs = lg('cf', light('#FF6F91', .35), '#FF6F91')
    body = [circle(0, 4, 28, fill=dark('#FF6F91', .3)), circle(0, 0, 28, fill='url(#cf)'), circle(0, 0, 28, stroke=o, sw=SW),
            path('M-10 -10L10 10M10 -10L-10 10', stroke=o, sw=11), path('M-10 -10L10 10M10 -10L-10 10', stroke='#FFFFFF', sw=6)]
    svg('btn_close', 64, 68, body, defs, center=True)


def suncatcher():
    o = WO
    body = [line(0, 0, 0, 60, stroke=o, sw=2.5)]
    for k, c in enumerate(('#FF6F91', '#FFC145', '#7ED957', '#4FC3F7', '#B388FF')):
        body.append(circle(0, 70 + k * 4, 34 - k * 6, fill=c, stroke=o, sw=2.5))
    body.append(sparkle(0, 90, 16, '#FFFFFF', o, 2.5))
    svg('suncatcher', 80, 130, g(body, tr='translate(40 0)'))


def generate():
    """Draws the rooms and the chrome (inside lib.collect); returns {room: {'window': (x, y), 'parts': {name: (x, y)}}}."""
    out = {}
    for n in ROOMS:
        base(n)
        out[n] = {'window': window_art(n), 'parts': room_parts(n)}
    panel(), spot(), tabs(), close_button(), suncatcher()
    return out


def draw():
    generate()


if __name__ == '__main__':
    main(draw)
