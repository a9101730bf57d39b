"""The adult check in front of every way out of the app: a card with a padlock button to
hold, a ring that fills while it is held (one drawing per step), and a close button. No
text: the padlock and the filling ring say it."""
from lib import *
from ui import round_btn

W = '#FFFFFF'
HOLD = 200         # the padlock button's diameter
RING_R = 128       # the progress ring's radius around it
RING_W = 20
STEPS = 24         # ring drawings, one a step of the hold
PANEL_W, PANEL_H = 560, 470
RING_TONE, TRACK_TONE = '#FFC145', '#EFE2CC'


def padlock(o):
    shackle = 'M-22 -8L-22 -26A22 22 0 0 1 22 -26L22 -8'
    return [path(shackle, stroke=o, sw=20), path(shackle, stroke=W, sw=11),
            rect(-36, -12, 72, 58, 12, fill=W, stroke=o, sw=5),
            circle(0, 10, 8, fill=o), rect(-3.5, 12, 7, 18, 3, fill=o)]


def panel():
    w, h = PANEL_W, PANEL_H
    svg('gate_panel', w + 12, h + 16, [
        rect(-w / 2, -h / 2 + 10, w, h, 44, fill=WO, op=.25),
        rect(-w / 2, -h / 2, w, h, 44, fill='#FFF8EC', stroke=WO, sw=5),
        rect(-w / 2 + 30, -h / 2 + 18, w - 60, 14, 7, fill=W, op=.8),
        # a few sparkles in the corners, as the other dialogs have
        path(rounded_poly(star_pts(-w / 2 + 58, -h / 2 + 70, 18, 7, 4), .2), fill='#FFC145', stroke=WO, sw=3),
        path(rounded_poly(star_pts(w / 2 - 70, h / 2 - 64, 14, 6, 4), .2), fill='#4FC3F7', stroke=WO, sw=3),
        circle(-w / 2 + 70, h / 2 - 60, 7, fill='#FF6F91', stroke=WO, sw=3),
    ], center=True)


def ring_step(k):
    """The track, and the ring filled clockwise from the top for k of STEPS."""
    d = 2 * (RING_R + RING_W)
    body = [circle(0, 0, RING_R, stroke=WO, sw=RING_W + 8),
            circle(0, 0, RING_R, stroke=TRACK_TONE, sw=RING_W)]
    if k >= STEPS:
        body.append(circle(0, 0, RING_R, stroke=RING_TONE, sw=RING_W))
    elif k > 0:
        a = 2 * math.pi * k / STEPS
        x, y = RING_R * math.sin(a), -RING_R * math.cos(a)
        large = 1 if k * 2 > STEPS else 0
        body.append(path(f'M0 {f(-RING_R)}A{RING_R} {RING_R} 0 {large} 1 {f2(x)} {f2(y)}',
                         stroke=RING_TONE, sw=RING_W))
    svg(f'gate_ring_{k:02d}', d, d, body, center=True)


def close_btn():
    x = line(-13, -13, 13, 13, stroke=WO, sw=15) + line(13, -13, -13, 13, stroke=WO, sw=15) + \
        line(-13, -13, 13, 13, stroke=W, sw=8) + line(13, -13, -13, 13, stroke=W, sw=8)
    round_btn('gate_close', 76, '#FF6F91', WO, icon=x)


def draw():
    panel()
    for k in range(STEPS + 1):
        ring_step(k)
    round_btn('gate_hold', HOLD, '#B388FF', WO, icon=g(padlock(WO), tr='translate(0 -4) scale(1.35)'))
    close_btn()


if __name__ == '__main__':
    main(draw)
