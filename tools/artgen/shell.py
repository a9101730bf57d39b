"""Loading screens before an interstitial and the rating prompt's panel."""
import random
from lib import *

# ---- loading screens: one layout, three palettes (bar and texts are separate nodes)
LOOKS = [('loading_bg', '#FFF4D6', '#FBE3E8', '#FF6F91', 11),
         ('loading_bg2', '#E6F6FF', '#EAF9E4', '#4FC3F7', 12),
         ('loading_bg3', '#F3E9FF', '#FFF1DC', '#FFC145', 13)]


def loading(name, top, bottom, accent, seed):
    defs = lg('bg', top, bottom) + rg('glow', '#FFFFFF', '#FFFFFF', .8, 0)
    o, sw = WO, 4
    b = [rect(0, 0, 1280, 768, 0, fill='url(#bg)'),
         circle(640, 290, 300, fill='url(#glow)'),
         cloud(180, 140, 120), cloud(1100, 120, 105), cloud(150, 470, 70, op=.8),
         cloud(1130, 450, 80, op=.8), cloud(420, 730, 90, op=.7), cloud(880, 735, 100, op=.7)]
    rng = random.Random(seed)

    def ok(x, y):
        return not (330 < x < 950 and 40 < y < 700)
    b += confetti(rng, 40, ok)
    # a gift box with a bow, the "something is coming" sign
    b.append(shadow(640, 408, 170, 16, .16))
    b.append(rect(500, 250, 280, 150, 14, fill=accent, stroke=o, sw=sw))
    b.append(rect(520, 262, 240, 18, 9, fill='#FFFFFF', op=.35))
    b.append(rect(480, 206, 320, 58, 14, fill=light(accent, .25), stroke=o, sw=sw))
    b.append(rect(618, 206, 44, 194, 6, fill='#FFC145' if accent != '#FFC145' else '#FF6F91',
                  stroke=o, sw=sw))
    bow = '#FFC145' if accent != '#FFC145' else '#FF6F91'
    b.append(path('M640 206C600 150 560 168 582 200C592 212 616 210 640 206Z', fill=bow, stroke=o, sw=sw))
    b.append(path('M640 206C680 150 720 168 698 200C688 212 664 210 640 206Z', fill=bow, stroke=o, sw=sw))
    b.append(circle(640, 204, 14, fill=light(bow, .3), stroke=o, sw=sw))
    b += [sparkle(455, 190, 22), sparkle(830, 230, 18, '#4FC3F7'), sparkle(800, 150, 13, '#FF6F91'),
          sparkle(470, 340, 14, '#7ED957')]
    # a soft card behind the two texts and the bar
    b.append(rect(300, 452, 680, 250, 36, fill='#FFFFFF', fop=.72))
    b.append(rect(300, 452, 680, 250, 36, stroke=o, sw=3, op=.35))
    svg(name, 1280, 768, b, defs)



# ---- rating prompt panel (centred), with five stars over its top edge
def rating_panel():
    o, sw = WO, 5
    w, h = 720, 470
    defs = lg('face', '#FFFDF6', '#FFF1DC')
    b = [rect(-w/2 + 6, -h/2 + 14, w, h, 40, fill=o, op=.25),
         rect(-w/2, -h/2, w, h, 40, fill='url(#face)', stroke=o, sw=sw),
         rect(-w/2 + 30, -h/2 + 18, w - 60, 14, 7, fill='#FFFFFF', op=.8),
         # title ribbon
         path(rounded_poly([(-300, -h/2 + 40), (300, -h/2 + 40), (280, -h/2 + 118), (-280, -h/2 + 118)], .1),
              fill='#FF6F91', stroke=o, sw=sw),
         rect(-270, -h/2 + 50, 540, 12, 6, fill='#FFFFFF', op=.35)]
    for i, dx in enumerate([-120, -60, 0, 60, 120]):
        s = 30 if i == 2 else 24
        y = -h/2 - (8 if i == 2 else 0)
        b.append(path(rounded_poly(star_pts(dx, y, s, s * .45), .18), fill='#FFC145', stroke=o, sw=4))
    svg('rating_panel', w + 20, h + 90, b, defs, center=True)



def draw():
    for look in LOOKS:
        loading(*look)
    rating_panel()


if __name__ == '__main__':
    main(draw)
