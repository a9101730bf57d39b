"""Small pieces that move over the screens: twinkles, clouds, motes, confetti, the chosen
item's mark and the icons that confirm Save and Print."""
from lib import *

ACCENTS = ['#FF6F91', '#FFC145', '#4FC3F7', '#7ED957', '#B388FF']


def tick_d(cx, cy, s):
    return f'M{f(cx-s*.5)} {f(cy)}L{f(cx-s*.12)} {f(cy+s*.38)}L{f(cx+s*.55)} {f(cy-s*.36)}'


def badge(cx, cy, r):
    return [circle(cx, cy, r, fill='#7ED957', stroke=CO, sw=3.5),
            path(tick_d(cx, cy + r*.04, r*1.1), stroke='#FFFFFF', sw=r*.3)]


def draw():
    for name, c in (('fx_twinkle', '#FFC145'), ('fx_twinkle_pink', '#FF6F91'),
                    ('fx_twinkle_blue', '#4FC3F7'), ('fx_twinkle_white', '#FFFFFF')):
        svg(name, 40, 40, [sparkle(0, 0, 17, fill=c, stroke=light(c, .5) if c != '#FFFFFF' else '#FFF4D6', sw=2)],
            center=True)
    svg('fx_cloud', 120, 60, [cloud(0, 6, 50, op=0.97)], center=True)
    svg('fx_mote', 16, 16, [circle(0, 0, 5, fill='#FFFFFF', op=.8), circle(0, 0, 7.5, fill='#FFFFFF', op=.25)],
        center=True)
    for i, c in enumerate(ACCENTS):
        shape = rect(-6, -10, 12, 20, 3, fill=c) if i % 2 == 0 else circle(0, 0, 8, fill=c)
        svg(f'fx_confetti_{i}', 24, 24, [shape], center=True)
    svg('fx_chosen', 48, 48, badge(0, 0, 19), center=True)
    # the photo album: a pink book with a picture on its cover
    album = [rect(-40, -34, 80, 68, 10, fill='#FF6F91', stroke=WO, sw=4),
             rect(-40, -34, 14, 68, 6, fill=dark('#FF6F91', .2)),
             rect(-18, -22, 48, 40, 5, fill='#FFFFFF', stroke=WO, sw=3),
             path('M-14 14L0 -2L10 8L18 0L26 14Z', fill='#7ED957'),
             circle(18, -11, 5, fill='#FFC145')]
    svg('fx_album', 100, 84, album, center=True)
    printer = [rect(-26, -40, 52, 26, 4, fill='#FFFFFF', stroke=CO, sw=3.5),
               rect(-44, -18, 88, 42, 10, fill='#4FC3F7', stroke=CO, sw=4),
               circle(30, -6, 4, fill='#7ED957'),
               rect(-28, 8, 56, 34, 3, fill='#FFFFFF', stroke=CO, sw=3.5),
               line(-18, 20, 18, 20, stroke='#B9C7D6', sw=3), line(-18, 30, 10, 30, stroke='#B9C7D6', sw=3)]
    svg('fx_printer', 100, 92, printer, center=True)
    photo = [rect(-56, -38, 112, 76, 8, fill='#FFFFFF', stroke=WO, sw=4),
             rect(-48, -30, 96, 60, 4, fill='#BFE6FF'),
             path('M-48 30L-14 -4L8 16L26 2L48 22L48 30Z', fill='#7ED957'),
             circle(28, -14, 7, fill='#FFC145')]
    svg('fx_photo', 120, 84, photo, center=True)
