from lib import *

def pill(name, w, h, base, o):
    sw = 4
    hw, hh = w/2 - sw/2 - 1, h/2 - sw/2 - 1
    depth = round(h*.09)
    lt, dk = light(base, .32), dark(base, .3, o)
    defs = lg('face', lt, base) + clip('body', rect(-hw, -hh, 2*hw, 2*hh, hh))
    hl_h = hh*.3
    body = [rect(-hw, -hh, 2*hw, 2*hh, hh, fill=dk),
            rect(-hw, -hh-depth, 2*hw, 2*hh, hh, fill='url(#face)', extra='clip-path="url(#body)"'),
            rect(-hw+hh*.62, -hh+sw*1.1, 2*hw-hh*1.24, hl_h, hl_h/2, fill='#FFFFFF', op=.38),
            ellipse(-hw+hh*.42, -hh*.28, hh*.09, hh*.16, fill='#FFFFFF', op=.45, tr=f'rotate(30 {f(-hw+hh*.42)} {f(-hh*.28)})'),
            rect(-hw, -hh, 2*hw, 2*hh, hh, stroke=o, sw=sw)]
    svg(name, w, h, body, defs, center=True)

def round_btn(name, d, base, o, face=None, icon=''):
    sw = 4
    R = d/2 - sw/2 - 1
    depth = round(d*.07)
    face = face or base
    lt, dk = light(face, .32), dark(face, .3, o)
    defs = lg('face', lt, face) + clip('body', circle(0, 0, R))
    body = [circle(0, 0, R, fill=dk),
            circle(0, -depth, R, fill='url(#face)', extra='clip-path="url(#body)"'),
            ellipse(0, -R*.62, R*.5, R*.18, fill='#FFFFFF', op=.4),
            icon,
            circle(0, 0, R, stroke=o, sw=sw)]
    svg(name, d, d, body, defs, center=True)

# (name, width, height, base colour, outline)
PILLS = [
    ('btn_play', 340, 120, '#FF8A3D', WO),
    ('btn_more', 300, 105, '#4FC3F7', CO),  # scaled 0.8 beside the 240 x 84 label buttons
    ('btn_label_orange', 240, 84, '#FF8A3D', WO),
    ('btn_label_blue', 240, 84, '#4FC3F7', CO),
    ('btn_label_green', 240, 84, '#7ED957', CO),
    ('btn_label_pink', 240, 84, '#FF6F91', WO),
]
# (name, diameter, base colour, outline)
ROUND_BUTTONS = [
    ('btn_round_orange', 110, '#FF8A3D', WO),
    ('btn_round_blue', 110, '#4FC3F7', CO),
]

def buttons():
    for row in PILLS: pill(*row)
    for row in ROUND_BUTTONS: round_btn(*row)

# ---- music note, drawn as outline underlay + white top
def note(o, s=1.0, dx=0, dy=-2):
    def parts(extra, col):
        w = 2*extra
        T = lambda x, y: (dx + x*s, dy + y*s)
        h1, h2 = T(-11, 15), T(13, 11)
        out = [ellipse(h1[0], h1[1], 8.5*s + extra, 6.5*s + extra, fill=col, tr=f'rotate(-20 {f(h1[0])} {f(h1[1])})'),
               ellipse(h2[0], h2[1], 8.5*s + extra, 6.5*s + extra, fill=col, tr=f'rotate(-20 {f(h2[0])} {f(h2[1])})')]
        a, b = T(-4, 13), T(-4, -14); c, dd = T(20, 9), T(20, -18)
        out.append(line(*a, *b, stroke=col, sw=4.5*s + w))
        out.append(line(*c, *dd, stroke=col, sw=4.5*s + w))
        out.append(path(P([T(-6, -17), T(22, -23), T(22, -13), T(-6, -7)]), fill=col, stroke=col, sw=w if w else None))
        return ''.join(out)
    return parts(3, o) + parts(0, '#FFFFFF')

def music_toggle():
    round_btn('music_on', 96, '#FFC145', WO, icon=note(WO))
    slash = (line(-27, -27, 27, 27, stroke=WO, sw=16) + line(-27, -27, 27, 27, stroke='#FF4F7B', sw=9))
    round_btn('music_off', 96, '#FFC145', WO, face=mix('#FFC145', '#B8B0A6', .55), icon=g(note(WO), op=.8) + slash)

# ---- icons 64x64, white with a thin dark outline
IO = WO; IS = 3
def icon(name, body): svg(name, 64, 64, body, center=True)

def arc_arrow(R, t, a0, a1, head=1.15, hl=34):
    ro, ri = R+t/2, R-t/2
    def pt(r, a): a = math.radians(a); return (r*math.cos(a), r*math.sin(a))
    large = 1 if (a1-a0) > 180 else 0
    o0, o1, i0, i1 = pt(ro, a0), pt(ro, a1), pt(ri, a0), pt(ri, a1)
    ho, hi, tip = pt(R+t*head, a1), pt(R-t*head, a1), pt(R, a1+hl)
    return (f'M{f(o0[0])} {f(o0[1])}A{f(ro)} {f(ro)} 0 {large} 1 {f(o1[0])} {f(o1[1])}L{f(ho[0])} {f(ho[1])}L{f(tip[0])} {f(tip[1])}'
            f'L{f(hi[0])} {f(hi[1])}L{f(i1[0])} {f(i1[1])}A{f(ri)} {f(ri)} 0 {large} 0 {f(i0[0])} {f(i0[1])}Z')

def icons():
    icon('icon_grid', [rect(x, y, 24, 24, 7, fill='#FFFFFF', stroke=IO, sw=IS) for x in (-27, 3) for y in (-27, 3)])
    icon('icon_replay', [path(arc_arrow(19, 9, -60, 200), fill='#FFFFFF', stroke=IO, sw=IS, tr='translate(0 1)'),
                         path(rounded_poly([(-5, -8), (9, 1), (-5, 10)], .2), fill='#FFFFFF', stroke=IO, sw=IS)])
    icon('icon_reset', [path(arc_arrow(19, 9, -30, 230), fill='#FFFFFF', stroke=IO, sw=IS, tr='translate(0 1) scale(-1 1)')])

    icon('icon_print', [rect(-15, -28, 30, 20, 3, fill='#FFFFFF', stroke=IO, sw=IS),
                        rect(-28, -14, 56, 28, 8, fill='#FFFFFF', stroke=IO, sw=IS),
                        circle(19, -5, 3, fill=IO),
                        rect(-17, 2, 34, 26, 3, fill='#FFFFFF', stroke=IO, sw=IS),
                        line(-10, 11, 10, 11, stroke=IO, sw=IS), line(-10, 19, 5, 19, stroke=IO, sw=IS),
                        line(-22, 2, 22, 2, stroke=IO, sw=IS)])

    icon('icon_save', [rect(-29, -28, 46, 40, 6, fill='#FFFFFF', stroke=IO, sw=IS),
                       circle(5, -16, 4.5, stroke=IO, sw=IS),
                       path('M-23 6L-12 -7L-4 2L2 -3L11 6', stroke=IO, sw=IS),
                       path(rounded_poly([(12, -2), (22, -2), (22, 12), (29, 12), (17, 28), (5, 12), (12, 12)], .12), fill='#FFFFFF', stroke=IO, sw=IS)])

    icon('icon_show', [path('M-29 0Q0 -30 29 0Q0 30 -29 0Z', fill='#FFFFFF', stroke=IO, sw=IS),
                       circle(0, 0, 11, fill=IO), circle(-4, -4, 3.5, fill='#FFFFFF'),
                       path('M-18 -16L-22 -22M0 -22L0 -29M18 -16L22 -22', stroke=IO, sw=IS)])

# ---- loading bar
def loading_bar():
    svg('loadbar_frame', 640, 48, [
        rect(2, 2, 636, 44, 22, fill='#FFF9F0'),
        path('M24 9L616 9', stroke='#F0DCC6', sw=6),
        rect(2, 2, 636, 44, 22, stroke=WO, sw=4)],
        '')
    svg('loadbar_fill', 624, 32, [
        rect(0, 0, 624, 32, 16, fill='url(#fill)'),
        rect(0, 22, 624, 10, 5, fill='#C8463A', op=.18),
        rect(10, 5, 604, 8, 4, fill='#FFFFFF', op=.5)],
        lg('fill', '#FF6F91', '#FF8A3D', 0, 0, 1, 0))

# ---- show bar
def show_bar():
    svg('show_bar', 1100, 140, [
        rect(-546, -66, 1092, 132, 44, fill='#FFFFFF', fop=.85),
        rect(-520, -56, 1040, 16, 8, fill='#FFFFFF', op=.7),
        rect(-546, -66, 1092, 132, 44, stroke=WO, sw=4, op=.45)], center=True)

# ---- star
def star():
    pts = star_pts(0, 6, 92, 50)
    svg('wipe_star', 200, 200, [
        path(rounded_poly(pts, .22), fill='url(#st)', stroke=WO, sw=6),
        path(rounded_poly(star_pts(0, 6, 70, 38), .25), fill='#FFE08A', op=.6),
        ellipse(-22, -22, 12, 7, fill='#FFFFFF', op=.8, tr='rotate(-35 -22 -22)'),
        circle(-38, -8, 4.5, fill='#FFFFFF', op=.8)],
        lg('st', '#FFD466', '#FFB52E'), center=True)

# ---- curtain panel (left side; mirrored in game)
def curtain_panel():
    defs = lg('fa', '#E24F78', '#FF8DA9', 0, 0, 1, 0) + lg('fb', '#FF8DA9', '#E24F78', 0, 0, 1, 0) + lg('top', '#B8365E', '#B8365E', 0, 0, 0, 1, .55, 0)
    body = [rect(0, 0, 640, 768, 0, fill='#FF6F91')]
    widths = [96, 118, 104, 126, 98, 112]
    x0 = 0
    for i, fw in enumerate(widths):
        fw = fw*640/sum(widths)
        body.append(rect(x0, 0, fw*.45, 768, 0, fill='url(#fa)'))
        body.append(rect(x0+fw*.45, 0, fw*.55, 768, 0, fill='url(#fb)'))
        body.append(line(x0+fw*.45, 0, x0+fw*.45, 768, stroke='#FFB3C6', sw=3, op=.7))
        body.append(line(x0, 0, x0, 768, stroke='#C43A64', sw=3, op=.5))
        x0 += fw
    body.append(rect(0, 0, 640, 70, 0, fill='url(#top)'))
    # hem
    body.append(rect(0, 738, 640, 30, 0, fill='#E04870', op=.6))
    # gold scalloped trim
    trim = [rect(592, -10, 38, 790, 0, fill='#FFC145', stroke=WO, sw=4)]
    sc = 'M630 -10'
    r = 20; y = -10
    while y < 780:
        sc += f'A{r} {r} 0 0 1 630 {y+2*r}'; y += 2*r
    sc += 'L612 780L612 -10Z'
    trim.append(path(sc, fill='#FFC145', stroke=WO, sw=4))
    trim.append(rect(594, -10, 34, 790, 0, fill='#FFC145'))
    trim.append(line(630, -10, 630, 780, stroke='#E09E1C', sw=3))
    for yy in range(10, 770, 40):
        trim.append(circle(611, yy, 5, fill='#FFE3A0', stroke=WO, sw=2))
    trim.append(line(592, -10, 592, 780, stroke=WO, sw=4))
    body += trim
    svg('wipe_panel', 660, 768, body, defs)


def draw():
    buttons()
    music_toggle()
    icons()
    loading_bar()
    show_bar()
    star()
    curtain_panel()


if __name__ == '__main__':
    main(draw)
