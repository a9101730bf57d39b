"""Loading screens before an interstitial, the rating prompt's panel, the leave and resume
dialog's two forms and the privacy-policy panel."""
import random
import math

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



# ---- leave and resume dialog: both forms fill the 1269 x 765 design box; the lower band
# (230..1030 x 459..729) is left plain for the promotion banner drawn over it
DW, DH = 1269, 765


BED = (218, 447, 824, 294)


def banner_bed(o):
    """A rainbow over hills, sun, clouds and flowers in the promotion banner's box. The banner
    covers its middle; its sides read on their own, and with no banner the picture is whole."""
    x, y, w, h = BED
    cx, bottom = x + w / 2, y + h
    out = [rect(x, y, w, h, 34, fill='url(#bedsky)')]
    for k, c in enumerate(('#FF6F91', '#FFC145', '#7ED957', '#4FC3F7', '#B388FF')):
        r = 190 - k * 20
        out.append(path(f'M{f(cx - r)} {f(bottom - 30)}A{r} {r} 0 0 1 {f(cx + r)} {f(bottom - 30)}', stroke=c, sw=20))
    out.append(path(f'M{x} {bottom - 60}Q{x + 150} {bottom - 110} {x + 330} {bottom - 50}Q{cx} {bottom - 20} {x + w - 300} {bottom - 60}'
                    f'Q{x + w - 140} {bottom - 100} {x + w} {bottom - 56}V{bottom}H{x}Z', fill='#A8E08E'))
    out.append(path(f'M{x} {bottom - 26}Q{x + 260} {bottom - 60} {cx} {bottom - 30}Q{x + w - 260} {bottom - 2} {x + w} {bottom - 34}V{bottom}H{x}Z',
                    fill='#7ED957'))
    out.append(cloud(cx - 190, bottom - 40, 64))
    out.append(cloud(cx + 190, bottom - 40, 64))
    out.append(circle(x + 92, y + 76, 34, fill='#FFC145', stroke=o, sw=3))
    out.append(path(''.join(f'M{f(x + 92 + math.cos(math.radians(a)) * 46)} {f(y + 76 + math.sin(math.radians(a)) * 46)}'
                            f'L{f(x + 92 + math.cos(math.radians(a)) * 60)} {f(y + 76 + math.sin(math.radians(a)) * 60)}'
                            for a in range(0, 360, 45)), stroke='#FFC145', sw=6))
    out.append(cloud(x + w - 120, y + 70, 70, fill='#FFFFFF', op=1))
    for fx, c in ((x + 70, '#FF6F91'), (x + 130, '#B388FF'), (x + w - 150, '#FFC145'), (x + w - 80, '#FF6F91')):
        fy = bottom - 70
        out.append(line(fx, fy, fx, fy + 34, stroke='#5CC18A', sw=5))
        out.append(''.join(circle(fx + math.cos(math.radians(a)) * 9, fy + math.sin(math.radians(a)) * 9, 8, fill=c) for a in range(0, 360, 72)))
        out.append(circle(fx, fy, 6, fill='#FFFFFF'))
    out += [sparkle(x + 200, y + 60, 16), sparkle(x + w - 230, y + 120, 13, '#4FC3F7')]
    return (f'<clipPath id="bed">{rect(x, y, w, h, 34)}</clipPath>' +
            g(out, extra='clip-path="url(#bed)"') + rect(x, y, w, h, 34, stroke=o, sw=3, op=.3))


def dialog_card(ribbon, face_top, face_bottom):
    o, sw = WO, 6
    defs = lg('face', face_top, face_bottom) + lg('bedsky', '#D9F1FF', '#FFFFFF')
    return defs, [
        rect(14, 22, DW - 24, DH - 28, 56, fill=o, op=.25),
        rect(6, 6, DW - 24, DH - 24, 56, fill='url(#face)', stroke=o, sw=sw),
        rect(50, 24, DW - 112, 16, 8, fill='#FFFFFF', op=.8),
        # the banner's bed: a little landscape, whole when no promotion covers its middle
        banner_bed(o),
        # title ribbon behind the question
        path(rounded_poly([(300, 60), (969, 60), (939, 214), (330, 214)], .08),
             fill=ribbon, stroke=o, sw=sw),
        rect(340, 74, 590, 14, 7, fill='#FFFFFF', op=.35),
    ]


def leave_panel():
    defs, b = dialog_card('#FF6F91', '#FFFDF6', '#FFF1DC')
    b += [sparkle(258, 110, 26), sparkle(1010, 150, 22, '#4FC3F7'), sparkle(1050, 80, 14, '#7ED957'),
          path(heart_d(214, 190, 26), fill='#FF6F91', stroke=WO, sw=3)]
    svg('leave_panel', DW, DH, b, defs)


def resume_panel():
    defs, b = dialog_card('#4FC3F7', '#F2FBFF', '#E6F6FF')
    b += [sparkle(258, 110, 26, '#FFC145'), sparkle(1010, 150, 22, '#FF6F91'),
          sparkle(1050, 80, 14, '#7ED957'), cloud(170, 330, 60), cloud(1100, 340, 70)]
    svg('resume_panel', DW, DH, b, defs)


def play_badge():
    # the resume form's round play sign; it has no action of its own
    o, sw = CO, 5
    b = [circle(0, 6, 58, fill=o, op=.25), circle(0, 0, 58, fill='#7ED957', stroke=o, sw=sw),
         circle(0, 0, 44, fill='#FFFFFF', op=.25),
         path(rounded_poly([(-16, -26), (28, 0), (-16, 26)], .2), fill='#FFFFFF', stroke=o, sw=4)]
    svg('resume_play', 130, 136, b, center=True)


# ---- privacy panel, centred on the stage: the card with the scroll track behind the
# text, and the card's top and bottom bands over it (the text's window is y -340..300).
# The thumb's origin runs from -260 to 295, so it is drawn above its origin and the track
# ends above the footer; the close button sits on the band's lower edge, inside the screen.
PW = 1040
HEADER_BOTTOM, FOOTER_TOP = -340, 300
THUMB_TOP, THUMB_BOTTOM = -58, -6        # from the thumb's origin
TRACK_X, TRACK_W = 425, 30
TRACK_TOP, TRACK_BOTTOM = -260 + THUMB_TOP - 4, 295 + THUMB_BOTTOM + 2
CLOSE_R = 24
assert HEADER_BOTTOM < TRACK_TOP and TRACK_BOTTOM < FOOTER_TOP - 5  # the bands' strokes
assert HEADER_BOTTOM - CLOSE_R > -384 + 10                          # inside the screen


def privacy_back():
    o = WO
    b = [rect(-PW/2, -384, PW, 768, 0, fill='#FFFDF6', stroke=o, sw=5),
         rect(TRACK_X, TRACK_TOP, TRACK_W, TRACK_BOTTOM - TRACK_TOP, TRACK_W/2, fill='#F3E4CF',
              stroke=o, sw=3, op=.8, apart=True)]
    svg('privacy_back', PW + 10, 768, b, center=True)


def privacy_bands():
    o = WO
    top = HEADER_BOTTOM + 384
    b = [rect(-PW/2, -384, PW, top, 0, fill='#FF6F91', stroke=o, sw=5),
         rect(-PW/2 + 30, -380, PW - 60, 4, 2, fill='#FFFFFF', op=.35),
         rect(-PW/2, FOOTER_TOP, PW, 384 - FOOTER_TOP, 0, fill='#FFF1DC', stroke=o, sw=5),
         sparkle(-PW/2 + 60, 342, 16), sparkle(PW/2 - 60, 342, 14, '#4FC3F7'),
         path(heart_d(0, 344, 16), fill='#FF6F91', stroke=o, sw=3)]
    svg('privacy_bands', PW + 10, 768, b, center=True)


def privacy_thumb():
    o = WO
    h = THUMB_BOTTOM - THUMB_TOP
    b = [rect(-20, THUMB_TOP, 40, h, 20, fill='#FFC145', stroke=o, sw=4),
         rect(-10, THUMB_TOP + 8, 8, h - 24, 4, fill='#FFFFFF', op=.45)]
    svg('privacy_thumb', 48, 2 * (-THUMB_TOP + 4), b, center=True)


def privacy_close():
    o = WO
    r = CLOSE_R
    b = [circle(0, 3, r, fill=o, op=.25), circle(0, 0, r, fill='#FF6F91', stroke=o, sw=4),
         line(-9, -9, 9, 9, stroke='#FFFFFF', sw=6), line(9, -9, -9, 9, stroke='#FFFFFF', sw=6)]
    svg('privacy_close', 2 * r + 8, 2 * r + 12, b, center=True)


def draw():
    for look in LOOKS:
        loading(*look)
    rating_panel()
    leave_panel()
    resume_panel()
    play_badge()
    privacy_back()
    privacy_bands()
    privacy_thumb()
    privacy_close()


if __name__ == '__main__':
    main(draw)
