from lib import *

def floor_boards(y0, y1, x0, x1, vpx, vpy, spacing, c, o, sw, shade=.08, joints=True, seed=1):
    """front-view floor: boards running away from the viewer toward a vanishing point"""
    out = [rect(x0, y0, x1-x0, y1-y0, 0, fill=c)]
    k0 = int((x0-vpx)//spacing) - 1; k1 = int((x1-vpx)//spacing) + 2
    sc = (y1-vpy)/(y0-vpy)
    alt = dark(c, shade, o)
    seams = ''
    rng = random.Random(seed)
    for k in range(k0, k1):
        xa, xb = vpx + k*spacing, vpx + (k+1)*spacing
        if k % 2 == 0:
            out.append(poly([(xa, y0), (xb, y0), (vpx+(xb-vpx)*sc, y1), (vpx+(xa-vpx)*sc, y1)], fill=alt))
        seams += f'M{f(xa)} {f(y0)}L{f(vpx+(xa-vpx)*sc)} {f(y1)}'
        if joints:
            t = rng.uniform(.25, .75); yy = y0 + (y1-y0)*t
            s2 = (yy-vpy)/(y0-vpy)
            seams += f'M{f(vpx+(xa-vpx)*s2)} {f(yy)}L{f(vpx+(xb-vpx)*s2)} {f(yy)}'
    out.append(path(seams, stroke=dark(c, .3, o), sw=sw*.7, op=.55))
    return ''.join(out)

def stripes(x0, y0, x1, y1, w, period, c, op=1):
    d = ''
    x = x0
    while x < x1:
        d += f'M{f(x)} {f(y0)}h{f(w)}V{f(y1)}h{f(-w)}Z'; x += period
    return path(d, fill=c, op=op)

def dots(x0, y0, x1, y1, step, r, c, op=1, offset=True):
    d = ''; row = 0; y = y0
    while y <= y1:
        x = x0 + (step/2 if (offset and row % 2) else 0)
        while x <= x1:
            d += circle_d(x, y, r); x += step
        y += step*.8; row += 1
    return path(d, fill=c, op=op)

# ================= preloader =================
def preloader():
    defs = lg('bg', '#FFF4D6', '#FBE3E8') + rg('glow', '#FFFFFF', '#FFFFFF', .75, 0)
    # The glow's radial gradient costs the most per pixel of anything here, so it leaves out
    # what the opaque doll house hides (body and roof, a few units inside their edges) and
    # skips antialiasing: its rim is transparent anyway and the hole's edge hidden.
    hidden = P([(451, 467), (451, 205), (640, 96), (829, 205), (829, 467)])
    b = [rect(0, 0, 1280, 768, 0, fill='url(#bg)'),
         path(circle_d(640, 300, 330) + hidden, fill='url(#glow)',
              extra='fill-rule="evenodd" shape-rendering="crispEdges"')]
    b += [cloud(170, 150, 130), cloud(1110, 120, 110), cloud(1120, 430, 80, op=.8), cloud(160, 440, 75, op=.8),
          cloud(420, 720, 90, op=.7), cloud(900, 730, 100, op=.7)]
    rng = random.Random(7)
    def ok(x, y):
        if 380 < x < 900 and 60 < y < 500: return False
        if 250 < x < 1030 and 500 < y < 680: return False
        return True
    b += confetti(rng, 46, ok)
    o, sw = WO, 4
    # doll house
    b.append(shadow(640, 478, 250, 18, .16))
    b.append(rect(748, 96, 44, 90, 6, fill='#FF8A3D', stroke=o, sw=sw))
    b.append(rect(740, 88, 60, 18, 6, fill=light('#FF8A3D', .2), stroke=o, sw=sw))
    b.append(rect(445, 205, 390, 268, 14, fill='#FFB58A', stroke=o, sw=sw))
    b.append(rect(465, 225, 350, 228, 8, fill='#E3F1FB', stroke=o, sw=sw))
    b.append(dots(480, 238, 805, 400, 36, 4, '#C9E2F5'))
    b.append(g(floor_boards(405, 453, 465, 815, 640, 250, 40, '#D9A96B', o, 3), extra='clip-path="url(#room)"'))
    defs += clip('room', rect(465, 225, 350, 228, 8))
    b.append(line(465, 405, 815, 405, stroke=o, sw=3))
    b.append(rect(465, 225, 350, 228, 8, stroke=o, sw=sw))
    b.append(frame_pic(583, 246, 110, 82, '#FFC145', o, 3))
    b.append(sofa(630, 440, 230, 116, '#FF6F91', o, 3, cushion='#FFC145'))
    b.append(floor_lamp(772, 440, 178, '#FFC145', o, 3))
    b.append(plant(502, 440, 36, o, 3, pot='#4FC3F7'))
    # roof
    roof = rounded_poly([(410, 222), (640, 78), (870, 222)], .08)
    b.append(path(roof, fill='#FF6F91', stroke=o, sw=sw))
    b.append(path(rounded_poly([(452, 208), (640, 100), (828, 208)], .08), fill=light('#FF6F91', .25)))
    b.append(circle(640, 168, 30, fill='#FFF4D6', stroke=o, sw=sw))
    b.append(path(heart_d(640, 170, 15), fill='#FF6F91', stroke=o, sw=3))
    b.append(path('M410 222L870 222', stroke=o, sw=sw))
    b += [sparkle(370, 150, 22), sparkle(925, 200, 18, '#4FC3F7'), sparkle(900, 95, 14, '#FF6F91'), sparkle(350, 330, 14, '#7ED957')]
    svg('preloader_bg', 1280, 768, b, defs)

# ================= title =================
def title():
    o, sw = WO, 4
    defs = lg('wall', '#FFF0F3', '#FBE3E8') + lg('fl', '#000000', '#000000', 0, 0, 0, 1, .14, 0)
    b = [rect(0, 0, 1280, 512, 0, fill='url(#wall)'),
         stripes(20, 0, 1280, 380, 36, 96, '#F9D5DE', .6),
         rect(0, 380, 1280, 132, 0, fill='#F7CFD9'),
         ]
    for x in range(30, 1280, 160):
        b.append(rect(x, 402, 120, 86, 12, fill='#FADCE3', stroke=dark('#F7CFD9', .25, o), sw=2.5))
    b.append(rect(-10, 372, 1300, 16, 6, fill='#FFFFFF', stroke=o, sw=3))
    b.append(floor_boards(512, 768, 0, 1280, 640, 180, 74, '#D9A96B', o, 3, seed=3))
    b.append(rect(0, 512, 1280, 40, 0, fill='url(#fl)'))
    b.append(rect(-10, 492, 1300, 24, 4, fill='#FFFFFF', stroke=o, sw=3))
    # rug under the buttons
    b.append(ellipse(640, 672, 380, 74, fill='#C9B3FF', stroke=o, sw=3))
    b.append(ellipse(640, 672, 330, 56, stroke='#FFFFFF', sw=5, op=.8))
    # window with curtains
    d, w = window(120, 128, 250, 232, o, 3.5, '#FFFFFF', 'square', gid='sky', curtain='#4FC3F7')
    defs += d; b.append(w)
    b.append(plant(70, 690, 62, o, 3.5, pot='#FF8A3D'))
    b.append(plant(348, 356, 26, o, 3, pot='#FF6F91', shadow_on=False))
    # pictures above the sofa
    b.append(frame_pic(900, 150, 128, 100, '#FFC145', o, 3.5))
    b.append(frame_pic(1058, 120, 100, 130, '#7ED957', o, 3.5, kind='flower', sky='#FFF4D6'))
    b.append(frame_pic(1180, 168, 78, 78, '#FF6F91', o, 3.5, kind='heart', sky='#FFFFFF'))
    b.append(sofa(1060, 620, 370, 210, '#4FC3F7', o, 3.5, cushion='#FF6F91'))
    # toys
    b.append(shadow(330, 724, 40, 8))
    b.append(circle(330, 690, 34, fill='#FFC145', stroke=o, sw=3.5))
    b.append(path('M298 680Q330 700 362 680M306 712Q330 690 356 713', stroke='#FF6F91', sw=7))
    b.append(circle(330, 690, 34, stroke=o, sw=3.5))
    b.append(shadow(1195, 735, 56, 8))
    for (bx, by, c) in [(1150, 680, '#FF6F91'), (1196, 680, '#7ED957'), (1173, 630, '#4FC3F7')]:
        b.append(rect(bx, by, 48, 50, 8, fill=c, stroke=o, sw=3.5))
        b.append(rect(bx+12, by+12, 24, 26, 5, fill=light(c, .4)))
    # bunting
    cols = ['#FF6F91', '#FFC145', '#4FC3F7', '#7ED957', '#B388FF']
    b.append(bunting(-20, 20, 640, 10, 26, 8, cols, o, 3, 44))
    b.append(bunting(640, 10, 1300, 20, 26, 8, cols[2:]+cols[:2], o, 3, 44))
    b.append(circle(640, 10, 7, fill='#FFC145', stroke=o, sw=3))
    svg('title_bg', 1280, 768, b, defs)

# ================= logo =================
def logo():
    o, sw = WO, 5
    b = []
    b += [sparkle(-250, -60, 26), sparkle(240, -80, 22, '#4FC3F7'), sparkle(-186, -106, 14, '#FF6F91'),
          sparkle(196, -112, 12, '#7ED957'), sparkle(272, 0, 12, '#FF6F91'), sparkle(-272, 10, 12, '#B388FF')]
    # badge
    b.append(circle(0, -30, 96, fill='#FFF4D6', stroke=o, sw=sw))
    b.append(circle(0, -30, 82, stroke='#FFC145', sw=6, extra='stroke-dasharray="2 16"'))
    # house
    b.append(rect(-58, -62, 116, 92, 10, fill='#FFFFFF', stroke=o, sw=sw))
    b.append(path(rounded_poly([(-80, -52), (0, -116), (80, -52)], .1), fill='#FF6F91', stroke=o, sw=sw))
    b.append(path(heart_d(0, -20, 24), fill='#FF6F91', stroke=o, sw=4))
    b.append(ellipse(-7, -28, 6, 4, fill='#FFFFFF', op=.7, tr='rotate(-30 -7 -28)'))
    # paintbrush leaning on the house
    b.append(g([rect(-8, -70, 16, 86, 6, fill='#FFC145', stroke=o, sw=4),
                rect(-10, 10, 20, 16, 3, fill='#B9C7D6', stroke=o, sw=4),
                path('M-10 26Q-12 46 0 60Q12 46 10 26Z', fill='#4FC3F7', stroke=o, sw=4)],
               tr='translate(88 -46) rotate(35)'))
    # ribbon
    rc, rd = '#FF8A3D', dark('#FF8A3D', .3, o)
    for s in (-1, 1):
        tail = [(s*205, 44), (s*292, 44), (s*262, 78), (s*292, 112), (s*205, 112)]
        b.append(path(rounded_poly(tail, .1), fill=rd, stroke=o, sw=sw))
        b.append(path(P([(s*240, 92), (s*240, 112), (s*208, 96)]), fill=dark('#FF8A3D', .5, o), stroke=o, sw=sw))
    b.append(path('M-240 18Q0 -6 240 18L240 94Q0 70 -240 94Z', fill=rc, stroke=o, sw=sw))
    b.append(path('M-226 30Q0 8 226 30', stroke=light(rc, .45), sw=6, op=.8))
    svg('title_logo', 600, 260, b, center=True)

# ================= room choice =================
def choice():
    o, sw = CO, 3
    defs = lg('wall', '#F4EEFC', '#EFE6FA') + lg('fl', '#000000', '#000000', 0, 0, 0, 1, .12, 0)
    b = [rect(0, 0, 1280, 700, 0, fill='url(#wall)'),
         stripes(0, 0, 1280, 700, 60, 120, '#E9DEF8', .7)]
    # tiny hearts down the light stripes
    d = ''
    for x in range(90, 1280, 120):
        for y in range(70, 690, 90):
            yy = y + (45 if (x//120) % 2 else 0)
            d += heart_d(x, yy, 7)
    b.append(path(d, fill='#E2D3F6'))
    sc = 'M-10 -5L1290 -5L1290 18'
    for x in range(1280, -40, -40):
        sc += f'L{x} 18A20 20 0 0 1 {x-40} 18'
    sc += 'Z'
    b.append(path(sc, fill='#DCCBF5', stroke=o, sw=3))
    for x in range(20, 1280, 40):
        b.append(circle(x, 26, 4, fill='#FFFFFF', op=.8))
    b.append(floor_boards(700, 768, 0, 1280, 640, 400, 64, '#E8D5B5', WO, 3, seed=5))
    b.append(rect(0, 700, 1280, 22, 0, fill='url(#fl)'))
    b.append(rect(-10, 686, 1300, 18, 4, fill='#FFFFFF', stroke=o, sw=3))
    cols = ['#FF6F91', '#FFC145', '#4FC3F7', '#7ED957', '#B388FF']
    b.append(bunting(-20, 34, 430, 30, 14, 6, cols, WO, 3, 34))
    b.append(bunting(850, 30, 1300, 34, 14, 6, cols[2:]+cols[:2], WO, 3, 34))
    b.append(plant(38, 752, 40, WO, 3, pot='#FF8A3D'))
    b.append(plant(1242, 752, 40, WO, 3, pot='#4FC3F7'))
    svg('choice_bg', 1280, 768, b, defs)

def draw():
    preloader(); title(); logo(); choice()


if __name__ == '__main__':
    main(draw)
