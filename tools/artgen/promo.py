"""Art of the cross-promotion client: the more-games overlay, its rows, the carousel
banner and the banner placeholder."""
from lib import *

PINK, GOLD, BLUE, GREEN, LILAC = '#FF6F91', '#FFC145', '#4FC3F7', '#7ED957', '#B388FF'
# The overlay's skin is shown at 1.0 x 0.8 of its 1280 x 960 design, so its drawings are made
# as they should look on screen and stretched by this much: circles come out round.
TALL = 1.25


def tall(name, w, h, body, defs='', center=False):
    """A drawing w x h as seen on screen, written w x h*TALL for the overlay's scale."""
    svg(name, w, round(h * TALL), g(body, tr=f'scale(1 {TALL})'), defs, center=center)


def chevron(d, s, col='#FFFFFF'):
    """An arrow head pointing up (d=-1) or down (d=1), outline under a white top."""
    pts = [(-s, -d * s * .45), (0, d * s * .55), (s, -d * s * .45)]
    return (path(P(pts, False), stroke=CO, sw=s * .62) + path(P(pts, False), stroke=col, sw=s * .36))


def round_icon_btn(name, dia, base, icon, write=svg):
    R = dia / 2 - 3
    defs = lg('face', light(base, .35), base)
    body = [circle(0, 3, R, fill=dark(base, .35, CO)), circle(0, 0, R, fill='url(#face)'),
            ellipse(0, -R * .58, R * .52, R * .18, fill='#FFFFFF', op=.42), icon,
            circle(0, 0, R, stroke=CO, sw=4)]
    write(name, dia, dia + 4, body, defs, center=True)


def skin_bg():
    rng = random.Random(7)
    defs = lg('wall', '#EFE6FA', '#E3F1FB')
    body = [rect(0, 0, 1280, 768, fill='url(#wall)')]
    for i in range(26):
        x, y = rng.uniform(20, 1260), rng.uniform(100, 750)
        c = rng.choice([PINK, GOLD, BLUE, GREEN, LILAC])
        if i % 3 == 0:
            body.append(path(heart_d(x, y, rng.uniform(10, 16)), fill=c, op=.16))
        else:
            body.append(circle(x, y, rng.uniform(5, 11), fill=c, op=.15))
    tall('promo_skin_bg', 1280, 768, body, defs)


# The head ends above the first row's top (116 in the design), its bunting included.
def head():
    defs = lg('band', light(BLUE, .2), BLUE)
    body = [rect(0, 0, 1280, 72, fill='url(#band)'),
            rect(0, 66, 1280, 7, fill=dark(BLUE, .35, CO)),
            rect(0, 6, 1280, 8, fill='#FFFFFF', op=.25)]
    for k in range(17):
        x = k * 80
        body.append(poly([(x + 4, 72), (x + 36, 72), (x + 20, 86)], fill=[PINK, GOLD, GREEN, LILAC][k % 4],
                         stroke=WO, sw=2.5))
    body.append(rect(380, 12, 520, 58, 29, fill='#FFFFFF', op=.9, stroke=CO, sw=4))
    tall('promo_head', 1280, 88, body, defs)


# One row as seen on screen (128 design units are 102.4): the card, and the one frame of
# the icon, which the placeholder and the downloaded icon both sit in.
ROW_CARD_W, ROW_CARD_H = 1040, 92
ICON = 68
ICON_X = 28                                  # the icon's left in the card
ICON_Y = 4 + (ROW_CARD_H - 6) / 2 - ICON / 2  # centred on the card's face


def row_card():
    defs = lg('card', '#FFFFFF', '#FFF4D6')
    body = [rect(4, 8, ROW_CARD_W - 8, ROW_CARD_H - 6, 26, fill=dark('#FFF4D6', .25)),
            rect(4, 4, ROW_CARD_W - 8, ROW_CARD_H - 6, 26, fill='url(#card)', stroke=WO, sw=4),
            rect(ICON_X - 4, ICON_Y - 4, ICON + 8, ICON + 8, 20, fill=light(BLUE, .75), stroke=light(WO, .5), sw=2)]
    tall('promo_row_card', ROW_CARD_W, ROW_CARD_H + 4, body, defs)


def skeleton():
    k = ICON / 100
    body = g([rect(2, 2, 96, 96, 20, fill='#E8E2F2'),
              path(rounded_rect_d(22, 38, 56, 30, 14), fill='#D2C8E6'),
              circle(36, 53, 5, fill='#EFE6FA'), circle(64, 50, 3.5, fill='#EFE6FA'),
              circle(70, 57, 3.5, fill='#EFE6FA')], tr=f'scale({k})')
    tall('promo_skeleton', ICON, ICON, body)


def pill_flat(name, w, h, base, outline):
    defs = lg('face', light(base, .3), base)
    body = [rect(2, 6, w - 4, h - 8, (h - 8) / 2, fill=dark(base, .3, outline)),
            rect(2, 2, w - 4, h - 8, (h - 8) / 2, fill='url(#face)', stroke=outline, sw=3.5),
            rect(h * .35, 5, w - h * .7, (h - 8) * .24, (h - 8) * .12, fill='#FFFFFF', op=.4)]
    tall(name, w, h, body, defs)


def spinner():
    # A pale disc that lifts the spinner off the placeholder, and the one dot the spinner
    # clip sets round it twelve times; the clip fades the dots in turn rather than turning
    # a drawing, so every frame is drawn from the same few rasters.
    tall('promo_spinner', 64, 64, [circle(0, 0, 31, fill='#FFFFFF', fop=.75)], center=True)
    tall('promo_spinner_dot', 12, 12, [circle(0, 0, 5, fill=CO)], center=True)


def banner_card():
    # The 290 x 240 box; the banner clip places it so that its origin is the top centre.
    defs = lg('card', '#FFFFFF', '#FBE3E8')
    body = [rect(4, 8, 282, 230, 34, fill=dark('#FBE3E8', .3)),
            rect(4, 2, 282, 230, 34, fill='url(#card)', stroke=WO, sw=4),
            rect(45, -2, 200, 34, 17, fill=PINK, stroke=WO, sw=3.5),
            rect(65, 40, 160, 150, 26, fill=light(GOLD, .6), stroke=light(WO, .35), sw=3)]
    for k, c in enumerate([GOLD, BLUE, GREEN]):
        body.append(sparkle(27 + k * 10, 200 - k * 68, 7 + k, fill=c))
    svg('promo_banner_card', 290, 240, body, defs)


def side_arrow(name, d):
    pts = [(-d * 7, -13), (d * 8, 0), (-d * 7, 13)]
    icon = path(P(pts, False), stroke=CO, sw=11) + path(P(pts, False), stroke='#FFFFFF', sw=6)
    round_icon_btn(name, 58, BLUE, icon)


def shine():
    body = [circle(0, 0, 66, stroke='#FFFFFF', sw=10, op=.85), circle(0, 0, 74, stroke=GOLD, sw=4, op=.7)]
    svg('promo_shine', 160, 160, body, center=True)


def bee():
    body = [ellipse(-8, -14, 12, 9, fill='#FFFFFF', op=.85, stroke=CO, sw=2.5, tr='rotate(-25 -8 -14)'),
            ellipse(7, -15, 12, 9, fill='#FFFFFF', op=.85, stroke=CO, sw=2.5, tr='rotate(25 7 -15)'),
            ellipse(0, 0, 20, 15, fill=GOLD, stroke=WO, sw=3),
            path('M-6 -13 Q-9 0 -6 13', stroke=WO, sw=4.5), path('M5 -14 Q2 0 5 14', stroke=WO, sw=4.5),
            circle(15, -3, 2.6, fill=WO), path('M12 5 Q15 8 18 5', stroke=WO, sw=2),
            path('M-20 0 L-27 2', stroke=WO, sw=3)]
    svg('promo_bee', 64, 56, body, center=True)


def sparkles():
    body = [sparkle(-22, -8, 9, fill=GOLD), sparkle(18, -16, 7, fill=PINK), sparkle(8, 16, 6, fill=BLUE)]
    svg('promo_fx', 72, 60, body, center=True)


def placeholder_btn():
    body = [rect(3, 3, 794, 264, 30, fill='#FFFFFF', op=.35, stroke=CO, sw=4, extra='stroke-dasharray="18 12"')]
    svg('promo_placeholder', 800, 270, body)


def close_btn():
    x = line(-13, -13, 13, 13, stroke=WO, sw=13) + line(13, -13, -13, 13, stroke=WO, sw=13)
    x += line(-13, -13, 13, 13, stroke='#FFFFFF', sw=7) + line(13, -13, -13, 13, stroke='#FFFFFF', sw=7)
    round_icon_btn('promo_btn_close', 72, PINK, x, write=tall)



def draw():
    skin_bg()
    head()
    row_card()
    skeleton()
    pill_flat('promo_badge_new', 120, 40, PINK, WO)
    pill_flat('promo_btn_install', 220, 64, GREEN, CO)
    spinner()
    round_icon_btn('promo_arrow_up', 80, BLUE, chevron(-1, 14), write=tall)
    round_icon_btn('promo_arrow_down', 80, BLUE, chevron(1, 14), write=tall)
    close_btn()
    banner_card()
    side_arrow('promo_banner_left', -1)
    side_arrow('promo_banner_right', 1)
    shine()
    bee()
    sparkles()
    placeholder_btn()
