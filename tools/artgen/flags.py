from lib import *

# Flags are 48x32, top-left origin; the picker shows them at 0.75 scale, so
# emblems stay bold and simple (no lettering, mottos or fine heraldry).
W, H = 48, 32
INK = '#222222'  # flag black; outlines elsewhere stay CO/WO


def hstripes(cols, weights=None):
    weights = weights or [1]*len(cols)
    tot, y, out = sum(weights), 0, []
    for i, (c, k) in enumerate(zip(cols, weights)):
        h = H*k/tot
        out.append(rect(0, y, W, h + (.3 if i < len(cols)-1 else 0), fill=c))  # overlap hides seams
        y += h
    return out

def vstripes(cols):
    w = W/len(cols)
    return [rect(i*w, 0, w + (.3 if i < len(cols)-1 else 0), H, fill=c) for i, c in enumerate(cols)]

def nordic(bg, cross, inner=None, hoist=None, bar=None, ibar=None):
    hoist = hoist if hoist is not None else H*12/28
    bar = bar or H*4/28
    out = [rect(0, 0, W, H, fill=bg),
           rect(hoist, 0, bar, H, fill=cross), rect(0, H/2-bar/2, W, bar, fill=cross)]
    if inner:
        cx = hoist + bar/2
        out += [rect(cx-ibar/2, 0, ibar, H, fill=inner), rect(0, H/2-ibar/2, W, ibar, fill=inner)]
    return out

def band(p, q, a, b):
    """strip along p->q between perpendicular offsets a and b, run past both ends"""
    dx, dy = q[0]-p[0], q[1]-p[1]; L = math.hypot(dx, dy)
    ux, uy = dx/L, dy/L; nx, ny = -uy, ux
    p = (p[0]-ux*4, p[1]-uy*4); q = (q[0]+ux*4, q[1]+uy*4)
    return [(p[0]+nx*a, p[1]+ny*a), (q[0]+nx*a, q[1]+ny*a), (q[0]+nx*b, q[1]+ny*b), (p[0]+nx*b, p[1]+ny*b)]

def star(cx, cy, R, fill, rot=-90, n=5, k=.382):
    return poly(star_pts(cx, cy, R, R*k, n, rot), fill=fill)

def crescent(cx, cy, r, dx, r2, fg, bg):
    return circle(cx, cy, r, fill=fg) + circle(cx+dx, cy, r2, fill=bg)


# ---------- the flags ----------
def us():
    red, blue = '#B22234', '#3C3B6E'
    out = [rect(0, 0, W, H, fill='#FFFFFF')]
    sh = H/13
    for i in range(0, 13, 2):
        out.append(rect(0, i*sh, W, sh, fill=red))
    cw, ch = W*.4, sh*7
    out.append(rect(0, 0, cw, ch, fill=blue))
    dx, dy = cw/12, ch/10
    for r in range(9):
        for c in range(6 if r % 2 == 0 else 5):
            out.append(circle(dx*(1 + 2*c + r % 2), dy*(1 + r), .55, fill='#FFFFFF'))
    return out

def uk():
    blue, red, white = '#012169', '#C8102E', '#FFFFFF'
    u = H/30
    c = (W/2, H/2)
    out = [rect(0, 0, W, H, fill=blue)]
    for p, q in (((0, 0), (W, H)), ((0, H), (W, 0))):
        out.append(poly(band(p, q, -3*u, 3*u), fill=white))
    # red saltire counterchanged: each arm from the centre sits on the same rotational side,
    # so the broad white is uppermost at the hoist
    for corner in ((0, 0), (W, 0), (W, H), (0, H)):
        dx, dy = corner[0]-c[0], corner[1]-c[1]; L = math.hypot(dx, dy)
        px, py = dy/L, -dx/L  # (y, -x): lower side of the top-left arm
        a = (c[0], c[1]); b = (corner[0]+dx/L*4, corner[1]+dy/L*4)
        out.append(poly([a, b, (b[0]+px*2*u, b[1]+py*2*u), (a[0]+px*2*u, a[1]+py*2*u)], fill=red))
    out += [rect(W/2-5*u, 0, 10*u, H, fill=white), rect(0, H/2-5*u, W, 10*u, fill=white),
            rect(W/2-3*u, 0, 6*u, H, fill=red), rect(0, H/2-3*u, W, 6*u, fill=red)]
    return out

def spain():
    red, yel = '#C60B1E', '#FFC400'
    out = hstripes([red, yel, red], [1, 2, 1])
    # coat of arms reduced to a crowned shield
    x, y = 15, 16.5
    out.append(path(f'M{f(x-3.4)} {f(y-3.6)}L{f(x+3.4)} {f(y-3.6)}L{f(x+3.4)} {f(y+1)}Q{f(x+3.4)} {f(y+4.4)} {f(x)} {f(y+4.6)}'
                    f'Q{f(x-3.4)} {f(y+4.4)} {f(x-3.4)} {f(y+1)}Z', fill='#C8102E', stroke='#8C5A2B', sw=.7))
    out.append(path(f'M{f(x)} {f(y-3.6)}L{f(x)} {f(y+4.4)}M{f(x-3.4)} {f(y+.4)}L{f(x+3.4)} {f(y+.4)}', stroke='#FFC400', sw=.7))
    out.append(path(f'M{f(x-3)} {f(y-4.2)}L{f(x-3)} {f(y-6.6)}L{f(x-1.5)} {f(y-5.4)}L{f(x)} {f(y-7.2)}L{f(x+1.5)} {f(y-5.4)}'
                    f'L{f(x+3)} {f(y-6.6)}L{f(x+3)} {f(y-4.2)}Z', fill='#FFC400', stroke='#8C5A2B', sw=.6))
    for px in (x-5.6, x+5.6):
        out.append(rect(px-.8, y-3.2, 1.6, 7.4, .4, fill='#E8E0D0', stroke='#8C5A2B', sw=.5))
    return out

def argentina():
    sky = '#74ACDF'
    out = hstripes([sky, '#FFFFFF', sky])
    sun = '#F6B40E'; cx, cy = W/2, H/2
    rays = []
    for i in range(16):
        a = math.radians(i*22.5 - 90); R = 4.8 if i % 2 == 0 else 4.1
        s = math.radians(6)
        rays += [(cx+2.4*math.cos(a-s*2), cy+2.4*math.sin(a-s*2)), (cx+R*math.cos(a), cy+R*math.sin(a)),
                 (cx+2.4*math.cos(a+s*2), cy+2.4*math.sin(a+s*2))]
    out.append(poly(rays, fill=sun, stroke='#85340A', sw=.3))
    out.append(circle(cx, cy, 2.6, fill=sun, stroke='#85340A', sw=.45))
    return out

def mexico():
    out = vstripes(['#006847', '#FFFFFF', '#CE1126'])
    cx, cy = W/2, H/2
    # wreath, cactus and eagle as three blobs
    out.append(path(f'M{f(cx-5)} {f(cy+.5)}Q{f(cx-5)} {f(cy+5)} {f(cx)} {f(cy+5.2)}Q{f(cx+5)} {f(cy+5)} {f(cx+5)} {f(cy+.5)}',
                    stroke='#3D7A2A', sw=1.3))
    out.append(ellipse(cx, cy+3, 3, 1.4, fill='#4E8B3A'))
    out.append(path(f'M{f(cx-3.2)} {f(cy+1.6)}Q{f(cx-3.6)} {f(cy-3.4)} {f(cx)} {f(cy-3.6)}Q{f(cx+3.4)} {f(cy-3.2)} {f(cx+3)} {f(cy+1.8)}'
                    f'Q{f(cx)} {f(cy+3)} {f(cx-3.2)} {f(cy+1.6)}Z', fill='#8C5A2B'))
    out.append(circle(cx-1.6, cy-3.8, 1.3, fill='#6B4221'))
    out.append(path(f'M{f(cx-2.8)} {f(cy-3.8)}L{f(cx-3.9)} {f(cy-3.3)}L{f(cx-2.7)} {f(cy-3.1)}Z', fill='#F6B40E'))
    return out

def brazil():
    green, yel, blue = '#009C3B', '#FFDF00', '#002776'
    cx, cy = W/2, H/2
    out = [rect(0, 0, W, H, fill=green),
           poly([(cx, 3.4), (W-4.2, cy), (cx, H-3.4), (4.2, cy)], fill=yel),
           circle(cx, cy, 7, fill=blue)]
    out.append(clip('bd', circle(cx, cy, 7)))
    # the band, curving up toward the fly
    arc = (f'M{f(cx-8)} {f(cy-1.2)}Q{f(cx)} {f(cy-3.4)} {f(cx+8)} {f(cy+1.8)}'
            f'L{f(cx+8)} {f(cy+3.6)}Q{f(cx)} {f(cy-1.6)} {f(cx-8)} {f(cy+.6)}Z')
    out.append(path(arc, fill='#FFFFFF', extra='clip-path="url(#bd)"'))
    for x, y, r in ((-3, 3, .55), (-1, 4.5, .45), (1.5, 3.3, .5), (3.5, 4.8, .45), (0.5, 5.6, .4), (2.2, 1.5, .4), (-4.2, 1.1, .4)):
        out.append(circle(cx+x, cy+y, r, fill='#FFFFFF'))
    out.append(circle(cx+3, cy-3.3, .55, fill='#FFFFFF'))
    return out

def portugal():
    out = [rect(0, 0, W, H, fill='#DA291C'), rect(0, 0, W*.4+.2, H, fill='#046A38')]
    cx, cy = W*.4, H/2
    out.append(circle(cx, cy, 7, fill='#FFE000', stroke='#B8860B', sw=.5))
    out.append(circle(cx, cy, 5.2, stroke='#B8860B', sw=.4))
    out.append(path(f'M{f(cx-3)} {f(cy-3.4)}L{f(cx+3)} {f(cy-3.4)}L{f(cx+3)} {f(cy+.8)}Q{f(cx+3)} {f(cy+3.8)} {f(cx)} {f(cy+4)}'
                    f'Q{f(cx-3)} {f(cy+3.8)} {f(cx-3)} {f(cy+.8)}Z', fill='#DA291C', stroke='#FFFFFF', sw=.5))
    out.append(path(f'M{f(cx-1.7)} {f(cy-2.1)}L{f(cx+1.7)} {f(cy-2.1)}L{f(cx+1.7)} {f(cy+.6)}Q{f(cx+1.7)} {f(cy+2.4)} {f(cx)} {f(cy+2.5)}'
                    f'Q{f(cx-1.7)} {f(cy+2.4)} {f(cx-1.7)} {f(cy+.6)}Z', fill='#FFFFFF'))
    for dx, dy in ((0, -1), (0, .6), (-1, -.2), (1, -.2), (0, -.2)):
        out.append(circle(cx+dx, cy+dy, .36, fill='#002D72'))
    return out

def turkey():
    red = '#E30A17'
    G = H
    out = [rect(0, 0, W, H, fill=red),
           crescent(G/2, H/2, G/4, G/16, G*.2, '#FFFFFF', red),
           star(G/2 + G/3 + G/8 - 1.2, H/2, G/8, '#FFFFFF', rot=180)]
    return out

def malaysia():
    red, blue, yel = '#CC0001', '#010066', '#FFCC00'
    sh = H/14
    out = [rect(0, 0, W, H, fill='#FFFFFF')]
    for i in range(0, 14, 2):
        out.append(rect(0, i*sh, W, sh, fill=red))
    cw, ch = W/2, sh*8
    out.append(rect(0, 0, cw, ch, fill=blue))
    cy = ch/2
    out.append(crescent(9.6, cy, 6.2, 1.7, 5.2, yel, blue))
    out.append(star(17.4, cy, 4.6, yel, n=14, k=.45))
    return out

def china():
    red, yel = '#EE1C25', '#FFDE00'
    u = W/30
    bx, by = 5*u, 5*u
    out = [rect(0, 0, W, H, fill=red), star(bx, by, 3*u, yel)]
    for x, y in ((10, 2), (12, 4), (12, 7), (10, 9)):
        sx, sy = x*u, y*u
        a = math.degrees(math.atan2(by-sy, bx-sx))
        out.append(star(sx, sy, u, yel, rot=a))
    return out

def japan():
    return [rect(0, 0, W, H, fill='#FFFFFF'), circle(W/2, H/2, H*.3, fill='#BC002D')]

def korea():
    red, blue = '#CD2E3A', '#0047A0'
    R = H/4; ang = math.degrees(math.atan2(H, W))
    tr = f'translate({f(W/2)} {f(H/2)}) rotate({f(ang)})'
    # red keeps its round head toward the hoist, blue toward the fly
    red_d = (f'M{f(-R)} 0A{f(R)} {f(R)} 0 0 1 {f(R)} 0A{f(R/2)} {f(R/2)} 0 0 0 0 0A{f(R/2)} {f(R/2)} 0 0 1 {f(-R)} 0Z')
    out = [rect(0, 0, W, H, fill='#FFFFFF'),
           g([circle(0, 0, R, fill=blue), path(red_d, fill=red)], tr=tr)]
    D = 2*R; bl, bt, gap = D/2, D/12, D/24
    dist = R + D/4 + (3*bt + 2*gap)/2
    # bars from the centre outward; True = solid
    tri = {(-1, -1): (1, 1, 1), (1, -1): (0, 1, 0), (-1, 1): (1, 0, 1), (1, 1): (0, 0, 0)}
    a = math.atan2(H, W)
    for (sx, sy), bars in tri.items():
        dx, dy = sx*math.cos(a), sy*math.sin(a)
        cx, cy = W/2 + dx*dist, H/2 + dy*dist
        rot = math.degrees(math.atan2(dy, dx)) - 90
        parts = []
        for k, solid in enumerate(bars):
            y = (k-1)*(bt+gap) - bt/2
            if solid:
                parts.append(rect(-bl/2, y, bl, bt, fill=INK))
            else:
                hw = (bl-gap)/2
                parts += [rect(-bl/2, y, hw, bt, fill=INK), rect(gap/2, y, hw, bt, fill=INK)]
        out.append(g(parts, tr=f'translate({f(cx)} {f(cy)}) rotate({f(rot)})'))
    return out

def india():
    out = hstripes(['#FF9933', '#FFFFFF', '#138808'])
    cx, cy, r = W/2, H/2, H/3*.4
    navy = '#000080'
    spokes = ''.join(f'M{f(cx)} {f(cy)}L{f(cx+r*math.cos(math.radians(i*15)))} {f(cy+r*math.sin(math.radians(i*15)))}' for i in range(24))
    out += [path(spokes, stroke=navy, sw=.35), circle(cx, cy, r, stroke=navy, sw=.8), circle(cx, cy, .9, fill=navy)]
    return out

def czech():
    return [rect(0, 0, W, H/2+.3, fill='#FFFFFF'), rect(0, H/2, W, H/2, fill='#D7141A'),
            poly([(0, 0), (W/2, H/2), (0, H)], fill='#11457E')]

def arabic():
    return hstripes(['#CE1126', '#FFFFFF', INK]) + [poly([(0, 0), (W/3, H/2), (0, H)], fill='#007A3D')]

def thailand():
    red, blue = '#A51931', '#2D2A4A'
    return hstripes([red, '#FFFFFF', blue, '#FFFFFF', red], [1, 1, 2, 1, 1])

def globe():
    out = [rect(0, 0, W, H, fill='#3E8EDE')]
    cx, cy, r = W/2, H/2, 11
    wt = '#FFFFFF'
    out += [circle(cx, cy, r, fill='#FFFFFF', fop=.18, stroke=wt, sw=1.6),
            ellipse(cx, cy, r*.45, r, stroke=wt, sw=1.2),
            line(cx, cy-r, cx, cy+r, stroke=wt, sw=1.2),
            line(cx-r, cy, cx+r, cy, stroke=wt, sw=1.2)]
    for t in (-.55, .55):
        hw = r*math.sqrt(1-t*t)
        out.append(line(cx-hw, cy+t*r, cx+hw, cy+t*r, stroke=wt, sw=1))
    return out

FLAGS = {
    'en_us': us,
    'da': lambda: nordic('#C8102E', '#FFFFFF'),
    'de': lambda: hstripes([INK, '#DD0000', '#FFCE00']),
    'en_uk': uk,
    'es': spain,
    'es_ar': argentina,
    'es_mx': mexico,
    'fr': lambda: vstripes(['#0055A4', '#FFFFFF', '#EF4135']),
    'it': lambda: vstripes(['#009246', '#FFFFFF', '#CE2B37']),
    'pl': lambda: hstripes(['#FFFFFF', '#DC143C']),
    'hu': lambda: hstripes(['#CD2A3E', '#FFFFFF', '#436F4D']),
    'nl': lambda: hstripes(['#AE1C28', '#FFFFFF', '#21468B']),
    'nb': lambda: nordic('#BA0C2F', '#FFFFFF', '#00205B', hoist=12, bar=8, ibar=4),
    'br': brazil,
    'pt': portugal,
    'ru': lambda: hstripes(['#FFFFFF', '#0039A6', '#D52B1E']),
    'sv': lambda: nordic('#006AA7', '#FECC02', hoist=H*5/10, bar=H*2/10),
    'fi': lambda: nordic('#FFFFFF', '#002F6C', hoist=H*5/11, bar=H*3/11),
    'tr': turkey,
    'ms': malaysia,
    'zh': china,
    'ja': japan,
    'ko': korea,
    'ar': arabic,
    'th': thailand,
    'hi': india,
    'cs': czech,
    'gg': globe,
}

def write_flag(label, draw):
    defs = clip('fc', rect(0, 0, W, H, 3)) + lg('sheen', '#FFFFFF', '#FFFFFF', 0, 0, 0, 1, .15, 0)
    parts = draw()
    inner = [p for p in parts if not p.startswith('<clipPath')]
    defs += ''.join(p for p in parts if p.startswith('<clipPath'))
    body = [g(inner + [rect(0, 0, W, H*.5, fill='url(#sheen)')], extra='clip-path="url(#fc)"'),
            rect(.5, .5, W-1, H-1, 2.5, stroke=CO, sw=1, op=.35)]
    svg('flag_' + label, W, H, body, defs)



# ---------- language picker ----------
# The list of language rows is centred on x = 75 of the picker (half the 150 the list is
# centred on) and grows upward from y = -26 in 30-unit rows, so the pill is drawn centred
# under it and each row cell fills its 30 units. The screens read these to place the
# flags, names and hit areas, so drawing and layout never disagree.
PICKER_W, PICKER_H = 200, 40
PICKER_X, PICKER_Y = 75, 18             # pill centre in the picker
PICKER_FLAG_SCALE, PICKER_FLAG_X = .75, -15
PICKER_SEP = PICKER_W/2 - 28            # separator before the arrow, from the pill centre
PICKER_NAME_X = PICKER_FLAG_X + W*PICKER_FLAG_SCALE + 4
PICKER_NAME_W = PICKER_X + PICKER_SEP - 5 - PICKER_NAME_X
PICKER_NAME_H = 34                      # capitals centre just below its middle: the pill's
ROW_W, ROW_H = 110, 30                  # one language's cell: the column and row step
ROW_TOP = -23                           # cell top from the row's y
ROW_FLAG_SCALE, ROW_FLAG_X = .5, 7
ROW_NAME_X = ROW_FLAG_X + W*ROW_FLAG_SCALE + 4
ROW_NAME_W = ROW_W - 3 - ROW_NAME_X
LIST_BOTTOM = -26 + ROW_TOP + ROW_H     # bottom of the lowest row's cell

def caret(cx, cy, up, s=5.5):
    k = -1 if up else 1
    pts = [(cx-s, cy-k*s*.45), (cx+s, cy-k*s*.45), (cx, cy+k*s*.6)]
    return path(rounded_poly(pts, .2), fill=CO, stroke=CO, sw=1.5)

def picker(name, face, up):
    sw = 2
    hw, hh = PICKER_W/2 - sw/2, PICKER_H/2 - sw/2  # stroke's outer edge lands on the pill
    defs = lg('face', light(face, .6), face) + clip('body', rect(-hw, -hh, 2*hw, 2*hh, hh))
    shade = mix(face, CO, .16)
    body = [rect(-hw, -hh, 2*hw, 2*hh, hh, fill=shade),
            rect(-hw, -hh-2.5, 2*hw, 2*hh, hh, fill='url(#face)', extra='clip-path="url(#body)"'),
            rect(-hw+14, -hh+3, 2*hw-28, 5, 2.5, fill='#FFFFFF', op=.6),
            line(PICKER_SEP, -10, PICKER_SEP, 9, stroke=CO, sw=1.2, op=.25),
            caret(PICKER_SEP + 14, 0, up),
            rect(-hw, -hh, 2*hw, 2*hh, hh, stroke=CO, sw=sw)]
    svg(name, PICKER_W, PICKER_H, body, defs, center=True)


def langbtn(name, top, bottom, op):
    # The face leaves a little of the cell free all round, so neighbours read apart while
    # the hit area covers the whole cell.
    x, y, w, h = 1.5, 1.5, ROW_W - 3, ROW_H - 3
    defs = lg('face', top, bottom)
    body = [rect(x, y, w, h, 8, fill='url(#face)'),
            rect(x+6, y+2.5, w-12, 4, 2, fill='#FFFFFF', op=.55),
            rect(x, y, w, h, 8, stroke=CO, sw=1.5, op=op)]
    svg(name, ROW_W, ROW_H, body, defs)

# The picker's closed and open looks, and its row button's normal and hover looks.
PICKERS = [('picker_closed', '#FFFFFF', False), ('picker_open', '#FFF4D6', True)]
LANG_BUTTONS = [('langbtn_normal', '#FFFFFF', '#F1F4F9', .5),
                ('langbtn_over', light('#FFC145', .55), light('#FFC145', .2), .7)]


def draw():
    for label, flag in FLAGS.items():
        write_flag(label, flag)
    for row in PICKERS: picker(*row)
    for row in LANG_BUTTONS: langbtn(*row)


if __name__ == '__main__':
    main(draw)
