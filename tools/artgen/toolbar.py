"""The item toolbar: a strip with ten round buttons, one icon each."""
from lib import *
from ui import round_btn, arc_arrow

W = '#FFFFFF'; O = WO; S = 3


def arrow(up=True, bar=False, double=False):
    """A fat arrow, optionally with a bar at its tip (to top / to bottom)."""
    k = -1 if up else 1  # direction of the tip along y
    # with a bar the arrow steps back so the bar stays inside the button
    tip, base = (14 if bar else 22) * k, (-22 if bar else -16) * k
    neck = tip - 15 * k
    pts = [(0, tip), (15, neck), (6, neck), (6, base), (-6, base), (-6, neck), (-15, neck)]
    body = [path(rounded_poly(pts, .12), fill=W, stroke=O, sw=S)]
    if bar:
        y = tip + 6 * k
        body.append(rect(-17, y - 3, 34, 6, 3, fill=W, stroke=O, sw=S))
    return body


def magnifier(plus):
    body = [line(9, 9, 22, 22, stroke=O, sw=9), line(9, 9, 22, 22, stroke=W, sw=4),
            circle(-4, -4, 16, fill=W, stroke=O, sw=S),
            line(-12, -4, 4, -4, stroke=O, sw=S + 1)]
    if plus:
        body.append(line(-4, -12, -4, 4, stroke=O, sw=S + 1))
    return body


def flip():
    return [poly([(-4, -16), (-4, 16), (-24, 16)], fill=W, stroke=O, sw=S),
            poly([(4, -16), (4, 16), (24, 16)], fill='#FFC145', stroke=O, sw=S),
            line(0, -24, 0, 24, stroke=O, sw=2, extra='stroke-dasharray="4 4"')]


def bin_can():
    return [rect(-14, -10, 28, 30, 4, fill=W, stroke=O, sw=S),
            rect(-19, -18, 38, 8, 3, fill=W, stroke=O, sw=S),
            rect(-6, -23, 12, 6, 2, fill=W, stroke=O, sw=S),
            line(-6, -3, -6, 13, stroke=O, sw=S), line(0, -3, 0, 13, stroke=O, sw=S),
            line(6, -3, 6, 13, stroke=O, sw=S)]


def rotate(left):
    tr = 'scale(-1 1)' if left else ''
    return [path(arc_arrow(15, 8, -200, 40), fill=W, stroke=O, sw=S, tr=tr)]


def icon_group(body, s=0.72):
    return g(body, tr=f'scale({s})')


# Child name in the toolbar, button colour, icon.
BUTTONS = [
    ('zuo_mc', '#4FC3F7', lambda: rotate(True)),
    ('you_mc', '#4FC3F7', lambda: rotate(False)),
    ('zoomIn', '#7ED957', lambda: magnifier(True)),
    ('zoomOut', '#7ED957', lambda: magnifier(False)),
    ('flipClip', '#B388FF', flip),
    ('moveClipToTop', '#FFC145', lambda: arrow(True, bar=True)),
    ('moveClipToFront', '#FFC145', lambda: arrow(True)),
    ('moveClipToBack', '#FFC145', lambda: arrow(False)),
    ('moveClipToBottom', '#FFC145', lambda: arrow(False, bar=True)),
    ('removeClip', '#FF6F91', bin_can),
]
BUTTON = 54
STEP = 60


def strip():
    w, h = STEP * len(BUTTONS) + 20, 74
    body = [rect(-w / 2 + 2, -h / 2 + 6, w - 4, h - 4, h / 2 - 2, fill=O, op=.25),
            rect(-w / 2 + 2, -h / 2 + 2, w - 4, h - 4, h / 2 - 2, fill='#FFF8EC', op=.92, stroke=O, sw=S)]
    svg('toolbar_strip', w, h + 6, body, center=True)


def draw():
    strip()
    for name, colour, make in BUTTONS:
        round_btn(f'tool_{name}', BUTTON, colour, O, icon=icon_group(make()))


if __name__ == '__main__':
    main(draw)
