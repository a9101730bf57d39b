from lib import *

def crib(x, y, w, H, o, s, acc='#8ECFF2', blanket='#BDE5FA'):
    out = [shadow(x, y, w*.55, 26)]
    out.append(rect(x-w*.42, y-H*.55, w*.84, H*.3, 20, fill=blanket, stroke=o, sw=s))
    out.append(rect(x-w*.4, y-H*.68, w*.22, H*.16, 26, fill='#FFFFFF', stroke=o, sw=s))
    top, bot = y-H*.82+26, y-H*.32
    d = ''
    xx = x-w/2+58
    while xx < x+w/2-50:
        d += rounded_rect_d(xx, top, 20, bot-top, 8); xx += 50
    out.append(path(d, fill='#FFFFFF', stroke=o, sw=s*.8))
    out.append(rect(x-w/2+20, y-H*.82, w-40, 30, 14, fill='#FFFFFF', stroke=o, sw=s))
    out.append(rect(x-w/2+20, bot, w-40, H*.16, 16, fill=acc, stroke=o, sw=s))
    out.append(path(rounded_poly(star_pts(x, bot+H*.08, 28, 13), .2), fill='#FFC145', stroke=o, sw=s*.7))
    for px in (x-w/2, x+w/2-36):
        out.append(rect(px, y-H, 36, H, 14, fill=acc, stroke=o, sw=s))
        out.append(circle(px+18, y-H-6, 24, fill='#FFC145', stroke=o, sw=s))
    return ''.join(out)

def crescent_d(cx, cy, r):
    return f'M{f(cx)} {f(cy-r)}A{f(r)} {f(r)} 0 1 0 {f(cx)} {f(cy+r)}A{f(r*.55)} {f(r)} 0 1 1 {f(cx)} {f(cy-r)}Z'

def mobile(x, y0, o, s, span=150):
    out = [line(x, -400, x, y0, stroke=o, sw=s*.7)]
    arm = f'M{f(x-span)} {f(y0+34)}Q{f(x)} {f(y0-30)} {f(x+span)} {f(y0+34)}'
    out.append(path(arm, stroke=o, sw=s*2.6))
    out.append(path(arm, stroke='#FFFFFF', sw=s*1.1))
    out.append(circle(x, y0, 16, fill='#FF6F91', stroke=o, sw=s*.8))
    items = [(x-span+6, y0+34, 80, 'star'), (x, y0+4, 130, 'moon'), (x+span-6, y0+34, 90, 'cloud')]
    for ix, iy, drop, kind in items:
        out.append(line(ix, iy, ix, iy+drop, stroke=o, sw=s*.6))
        cy = iy + drop + 30
        if kind == 'star':
            out.append(path(rounded_poly(star_pts(ix, cy, 44, 22), .2), fill='#FFC145', stroke=o, sw=s*.8))
        elif kind == 'moon':
            out.append(path(crescent_d(ix+8, cy, 40), fill='#FFE08A', stroke=o, sw=s*.8))
        else:
            cd = (f'M{f(ix-42)} {f(cy+18)}A22 22 0 0 1 {f(ix-30)} {f(cy-12)}A28 28 0 0 1 {f(ix+22)} {f(cy-14)}'
                  f'A22 22 0 0 1 {f(ix+42)} {f(cy+18)}Z')
            out.append(path(cd, fill='#FFFFFF', stroke=o, sw=s*.8))
    return ''.join(out)

def teddy(x, y, o, s, c='#D9A96B', k=1.0, bow='#FF6F91'):
    cl = light(c, .45)
    K = lambda v: v*k
    out = [shadow(x, y, K(80), K(14))]
    out.append(ellipse(x, y-K(70), K(62), K(64), fill=c, stroke=o, sw=s))
    out.append(ellipse(x, y-K(62), K(36), K(38), fill=cl))
    for sx in (-1, 1):
        out.append(ellipse(x+sx*K(62), y-K(82), K(20), K(34), fill=c, stroke=o, sw=s, tr=f'rotate({sx*-25} {f(x+sx*K(62))} {f(y-K(82))})'))
        out.append(ellipse(x+sx*K(36), y-K(14), K(28), K(20), fill=c, stroke=o, sw=s))
        out.append(circle(x+sx*K(40), y-K(176), K(22), fill=c, stroke=o, sw=s))
        out.append(circle(x+sx*K(40), y-K(176), K(10), fill=cl))
    out.append(circle(x, y-K(150), K(54), fill=c, stroke=o, sw=s))
    out.append(ellipse(x, y-K(132), K(24), K(18), fill=cl))
    out.append(ellipse(x, y-K(140), K(8), K(6), fill=o))
    for sx in (-1, 1):
        out.append(circle(x+sx*K(20), y-K(162), K(6), fill=o))
    out.append(path(rounded_poly([(x, y-K(100)), (x-K(28), y-K(114)), (x-K(28), y-K(86))], .2) +
                    rounded_poly([(x, y-K(100)), (x+K(28), y-K(114)), (x+K(28), y-K(86))], .2), fill=bow, stroke=o, sw=s*.8))
    return ''.join(out)

def rug(x, y, rx, ry, c, o, s):
    return (ellipse(x, y, rx, ry, fill=c, stroke=o, sw=s) +
            ellipse(x, y, rx*.8, ry*.72, stroke=light(c, .5), sw=s*1.2, extra=f'stroke-dasharray="{f(s*2.5)} {f(s*2)}"'))

def teepee(x, y, w, H, o, s, cid='tp'):
    canvas, band = '#FFF4D6', '#7ED957'
    ax, ay = x, y-H*.86
    defs = clip(cid, path(P([(ax, ay), (x+w/2, y), (x-w/2, y)])))
    out = [shadow(x, y, w*.56, 24)]
    for ex, ey in ((x-w*.16, y-H*1.04), (x+w*.16, y-H*1.04), (x+w*.02, y-H*1.08)):
        out.append(line(ax+(ax-ex)*.2, ay+(ay-ey)*.2, ex, ey, stroke=o, sw=s*2.6))
        out.append(line(ax+(ax-ex)*.2, ay+(ay-ey)*.2, ex, ey, stroke='#C58B5A', sw=s*1.2))
    out.append(path(P([(x+w*.02, y-H*1.08), (x+w*.16, y-H*1.04), (x+w*.04, y-H*.99)]), fill='#FF6F91', stroke=o, sw=s*.7))
    tri = rounded_poly([(ax, ay), (x+w/2, y), (x-w/2, y)], .05)
    out.append(path(tri, fill=canvas))
    bands = [rect(x-w, y-H*.22, 2*w, H*.1, 0, fill=band), rect(x-w, y-H*.5, 2*w, H*.05, 0, fill=band),
             path(''.join(P([(x-w/2+i*w/7, y-H*.36), (x-w/2+(i+1)*w/7, y-H*.36), (x-w/2+(i+.5)*w/7, y-H*.29)]) for i in range(7)), fill='#FF6F91')]
    out.append(g(bands, extra=f'clip-path="url(#{cid})"'))
    door = P([(x, y-H*.48), (x+w*.17, y), (x-w*.17, y)])
    out.append(path(door, fill=dark(canvas, .45, o)))
    out.append(path(f'M{f(x)} {f(y-H*.48)}Q{f(x-w*.02)} {f(y-H*.2)} {f(x-w*.26)} {f(y)}L{f(x-w*.14)} {f(y)}Z', fill=light(canvas, .3), stroke=o, sw=s*.8))
    out.append(path(f'M{f(x)} {f(y-H*.48)}Q{f(x+w*.02)} {f(y-H*.2)} {f(x+w*.26)} {f(y)}L{f(x+w*.14)} {f(y)}Z', fill=light(canvas, .3), stroke=o, sw=s*.8))
    out.append(path(tri, stroke=o, sw=s))
    return defs, ''.join(out)

def blocks(x, y, o, s, k=1.0):
    out = [shadow(x, y+4, 120*k, 16*k)]
    a = 90*k
    for bx, by, c in [(x-a, y-a, '#FF6F91'), (x, y-a, '#4FC3F7'), (x-a/2, y-2*a, '#FFC145')]:
        out.append(rect(bx+4, by+4, a-8, a-8, 14*k, fill=c, stroke=o, sw=s))
        out.append(rect(bx+a*.28, by+a*.28, a*.44, a*.44, 6*k, fill=light(c, .45)))
    return ''.join(out)

def ball(x, y, r, o, s, cid='bc'):
    defs = clip(cid, circle(x, y-r, r))
    out = [shadow(x, y, r*1.1, r*.2), circle(x, y-r, r, fill='#FF6F91')]
    out.append(g([path(f'M{f(x-r*.3)} {f(y-2*r)}Q{f(x-r*.75)} {f(y-r)} {f(x-r*.3)} {f(y)}L{f(x+r*.3)} {f(y)}Q{f(x-r*.1)} {f(y-r)} {f(x+r*.3)} {f(y-2*r)}Z', fill='#FFFFFF'),
                  path(f'M{f(x+r*.55)} {f(y-2*r)}Q{f(x+r*.2)} {f(y-r)} {f(x+r*.55)} {f(y)}L{f(x+r*1.2)} {f(y)}L{f(x+r*1.2)} {f(y-2*r)}Z', fill='#FFC145')],
                 extra=f'clip-path="url(#{cid})"'))
    out.append(circle(x, y-r, r, stroke=o, sw=s))
    out.append(ellipse(x-r*.4, y-r*1.45, r*.18, r*.1, fill='#FFFFFF', op=.7, tr=f'rotate(-35 {f(x-r*.4)} {f(y-r*1.45)})'))
    return defs, ''.join(out)

def tea_table(x, y, w, H, o, s, wood='#FF8A3D'):
    out = [shadow(x, y, w*.55, 18)]
    for lx in (x-w*.36, x-10, x+w*.36-20):
        out.append(rect(lx, y-H*.85, 20, H*.85, 8, fill=dark(wood, .35, o), stroke=o, sw=s))
    out.append(rect(x-w/2, y-H, w, 34, 17, fill=wood, stroke=o, sw=s))
    # teapot + cup
    ty = y-H
    out.append(path(f'M{f(x-30)} {f(ty-40)}Q{f(x-70)} {f(ty-60)} {f(x-76)} {f(ty-84)}', stroke=o, sw=s*2.4))
    out.append(path(f'M{f(x-30)} {f(ty-40)}Q{f(x-70)} {f(ty-60)} {f(x-76)} {f(ty-84)}', stroke='#4FC3F7', sw=s))
    out.append(path(f'M{f(x+40)} {f(ty-70)}Q{f(x+84)} {f(ty-60)} {f(x+40)} {f(ty-24)}', stroke=o, sw=s*2.4))
    out.append(path(f'M{f(x+40)} {f(ty-70)}Q{f(x+84)} {f(ty-60)} {f(x+40)} {f(ty-24)}', stroke='#4FC3F7', sw=s))
    out.append(path(f'M{f(x-50)} {f(ty)}Q{f(x-56)} {f(ty-90)} {f(x)} {f(ty-90)}Q{f(x+56)} {f(ty-90)} {f(x+50)} {f(ty)}Z', fill='#4FC3F7', stroke=o, sw=s))
    out.append(ellipse(x, ty-92, 26, 10, fill='#FFFFFF', stroke=o, sw=s*.8))
    out.append(circle(x, ty-106, 9, fill='#FF6F91', stroke=o, sw=s*.8))
    out.append(path(heart_d(x, ty-48, 14), fill='#FFFFFF'))
    return ''.join(out)

def wardrobe(x, y, w, H, o, s, c='#B9A0F5'):
    cl, cd = light(c, .35), dark(c, .2, o)
    out = [shadow(x, y, w*.58, 22)]
    for lx in (x-w*.42, x+w*.42-26):
        out.append(rect(lx, y-30, 26, 30, 8, fill=cd, stroke=o, sw=s))
    out.append(rect(x-w/2, y-H+24, w, H-46, 16, fill=c, stroke=o, sw=s))
    out.append(rect(x-w/2-16, y-H, w+32, 44, 18, fill=cd, stroke=o, sw=s))
    dh = H*.62
    for dx in (x-w/2+22, x+8):
        out.append(rect(dx, y-H+86, w/2-30, dh, 14, fill=cl, stroke=o, sw=s*.8))
        out.append(path(heart_d(dx+(w/2-30)/2, y-H+86+dh*.3, 22), fill='#FFB3C6', stroke=o, sw=s*.6))
    for kx in (x-16, x+16):
        out.append(circle(kx, y-H+86+dh*.55, 10, fill='#FFC145', stroke=o, sw=s*.7))
    out.append(rect(x-w/2+22, y-H+86+dh+16, w-44, y-(y-H+86+dh+16)-38, 12, fill=cl, stroke=o, sw=s*.8))
    out.append(rect(x-30, y-H+86+dh+16+ (y-(y-H+86+dh+16)-38)/2-6, 60, 12, 6, fill='#FFC145', stroke=o, sw=s*.6))
    return ''.join(out)

def dressing_table(x, y, w, H, o, s, c='#FFFFFF', acc='#D7C2FF'):
    out = [shadow(x, y, w*.58, 20)]
    # mirror on stand
    my = y-H-150
    out.append(rect(x-12, my+60, 24, 100, 6, fill='#FFC145', stroke=o, sw=s*.8))
    out.append(ellipse(x, my, 100, 124, fill='#FFC145', stroke=o, sw=s))
    out.append(ellipse(x, my, 78, 102, fill='#CFEFFB', stroke=o, sw=s*.8))
    out.append(path(f'M{f(x-40)} {f(my+10)}L{f(x+10)} {f(my-60)}M{f(x-30)} {f(my+50)}L{f(x+34)} {f(my-40)}', stroke='#FFFFFF', sw=s*1.6))
    for lx in (x-w/2+14, x+w/2-40):
        out.append(rect(lx, y-H+30, 26, H-30, 10, fill=acc, stroke=o, sw=s))
    out.append(rect(x-w/2, y-H, w, 38, 14, fill=c, stroke=o, sw=s))
    out.append(rect(x-w*.34, y-H+38, w*.68, 64, 12, fill=acc, stroke=o, sw=s))
    out.append(circle(x, y-H+70, 9, fill='#FFC145', stroke=o, sw=s*.6))
    # bottles
    out.append(rect(x+w*.24, y-H-62, 40, 62, 12, fill='#FF6F91', stroke=o, sw=s*.8))
    out.append(rect(x+w*.24+10, y-H-84, 20, 24, 5, fill='#FFC145', stroke=o, sw=s*.7))
    out.append(rect(x-w*.4, y-H-46, 30, 46, 8, fill='#4FC3F7', stroke=o, sw=s*.8))
    return ''.join(out)

def pouf(x, y, r, c, o, s):
    return (shadow(x, y, r*1.1, 16) + rect(x-r, y-r*1.1, 2*r, r*1.1, r*.45, fill=c, stroke=o, sw=s) +
            ellipse(x, y-r*1.05, r*.98, r*.3, fill=light(c, .3), stroke=o, sw=s))

def folding_screen(x, y, w, H, o, s, cols=('#FFB3C6', '#D7C2FF')):
    out = [shadow(x, y, w*.56, 20)]
    pw = w/3
    for i in range(3):
        px = x-w/2 + i*pw
        c = cols[i % 2]
        top = y-H + (30 if i != 1 else 0)
        d = f'M{f(px+4)} {f(y-24)}L{f(px+4)} {f(top+pw*.45)}Q{f(px+pw/2)} {f(top-pw*.2)} {f(px+pw-4)} {f(top+pw*.45)}L{f(px+pw-4)} {f(y-24)}Z'
        out.append(path(d, fill=c, stroke=o, sw=s))
        out.append(rect(px+pw*.2, top+pw*.55, pw*.6, (y-24)-(top+pw*.55)-30, 14, fill=light(c, .4), stroke=dark(c, .25, o), sw=s*.6))
        cx, cy = px+pw/2, top+pw*.55+90
        for a in range(5):
            an = math.radians(a*72-90)
            out.append(circle(cx+math.cos(an)*16, cy+math.sin(an)*16, 12, fill='#FFFFFF'))
        out.append(circle(cx, cy, 9, fill='#FFC145'))
        out.append(rect(px+pw*.3, y-30, 20, 30, 6, fill=dark(c, .4, o), stroke=o, sw=s*.7))
    return ''.join(out)

def bed(x, y, w, H, o, s, c='#FF6F91', blanket='#FFB3C6'):
    cd = dark(c, .25, o)
    out = [shadow(x, y, w*.56, 24)]
    for lx in (x-w/2+10, x+w/2-40):
        out.append(rect(lx, y-30, 30, 30, 8, fill=cd, stroke=o, sw=s))
    out.append(rect(x-w/2+16, y-H*.4, w-32, H*.3, 16, fill=cd, stroke=o, sw=s))
    out.append(rect(x-w/2+30, y-H*.58, w-60, H*.22, 20, fill='#FFFFFF', stroke=o, sw=s))
    out.append(rect(x-w/2+70, y-H*.8, w*.2, H*.26, 30, fill='#FFFFFF', stroke=o, sw=s))
    out.append(path(f'M{f(x-w/2+96)} {f(y-H*.7)}Q{f(x-w/2+70+w*.1)} {f(y-H*.64)} {f(x-w/2+44+w*.2)} {f(y-H*.7)}', stroke=light(c, .6), sw=s))
    bx = x-w*.14
    out.append(path(f'M{f(bx)} {f(y-H*.66)}Q{f(bx-30)} {f(y-H*.42)} {f(bx-10)} {f(y-H*.18)}L{f(x+w/2-40)} {f(y-H*.18)}L{f(x+w/2-40)} {f(y-H*.66)}Z', fill=blanket, stroke=o, sw=s))
    out.append(path(f'M{f(bx+10)} {f(y-H*.6)}L{f(x+w/2-40)} {f(y-H*.6)}', stroke='#FFFFFF', sw=s*1.4, op=.8))
    d = ''
    for i, hxp in enumerate((.12, .36, .6)):
        d += heart_d(bx + (x+w/2-40-bx)*hxp + 30, y-H*.38 + (i % 2)*24, 16)
    out.append(path(d, fill='#FFFFFF', op=.9))
    out.append(path(f'M{f(x-w/2)} {f(y)}L{f(x-w/2)} {f(y-H*.8)}Q{f(x-w/2)} {f(y-H*1.1)} {f(x-w/2+50)} {f(y-H*1.1)}Q{f(x-w/2+80)} {f(y-H*1.1)} {f(x-w/2+80)} {f(y-H*.8)}L{f(x-w/2+80)} {f(y)}Z', fill=c, stroke=o, sw=s))
    out.append(path(heart_d(x-w/2+40, y-H*.8, 18), fill='#FFFFFF', op=.85))
    out.append(rect(x+w/2-58, y-H*.72, 58, H*.72, 22, fill=c, stroke=o, sw=s))
    return ''.join(out)

def nightstand(x, y, w, H, o, s, c='#FFFFFF', acc='#FF6F91'):
    out = [shadow(x, y, w*.6, 14)]
    for lx in (x-w/2+8, x+w/2-28):
        out.append(rect(lx, y-26, 20, 26, 6, fill=dark(acc, .3, o), stroke=o, sw=s*.9))
    out.append(rect(x-w/2, y-H, w, H-20, 14, fill=c, stroke=o, sw=s))
    out.append(rect(x-w/2+14, y-H+20, w-28, (H-20)*.38, 8, fill=light(acc, .5), stroke=o, sw=s*.7))
    out.append(circle(x, y-H+20+(H-20)*.19, 7, fill='#FFC145', stroke=o, sw=s*.5))
    out.append(table_lamp(x, y-H, 150, '#FFC145', acc, o, s))
    return ''.join(out)

def bookshelf(x, y, w, H, o, s, wood='#C58B5A', seed=11):
    inner = dark(wood, .35, o)
    out = [shadow(x, y, w*.58, 20)]
    out.append(rect(x-w/2, y-H, w, H, 16, fill=wood, stroke=o, sw=s))
    rows = 4; ih = (H-40)/rows
    rng = random.Random(seed)
    cols = ['#FF6F91', '#4FC3F7', '#FFC145', '#7ED957', '#B388FF', '#FF8A3D']
    for r in range(rows):
        ry = y-H+20+r*ih
        out.append(rect(x-w/2+20, ry, w-40, ih-16, 6, fill=inner, stroke=o, sw=s*.7))
        bx = x-w/2+26; end = x+w/2-26
        while bx < end-20:
            bw = rng.uniform(24, 38)
            if bx+bw > end: break
            bh = rng.uniform(.6, .88)*(ih-16)
            c = rng.choice(cols)
            if r == 2 and bx > x: # a globe-ish ball on one shelf
                out.append(circle(bx+34, ry+ih-16-34, 32, fill='#4FC3F7', stroke=o, sw=s*.7)); break
            out.append(rect(bx, ry+ih-16-bh, bw, bh, 5, fill=c, stroke=o, sw=s*.7))
            out.append(line(bx+6, ry+ih-16-bh+14, bx+bw-6, ry+ih-16-bh+14, stroke=light(c, .5), sw=s*.6))
            bx += bw + 2
    return ''.join(out)

def globe(x, y, r, o, s, cid='gl'):
    defs = clip(cid, circle(x, y-r-30, r))
    out = [ellipse(x, y-6, r*.6, 12, fill='#C58B5A', stroke=o, sw=s*.8),
           rect(x-8, y-34, 16, 30, 4, fill='#C58B5A', stroke=o, sw=s*.7),
           circle(x, y-r-30, r, fill='#4FC3F7')]
    out.append(g([path(f'M{f(x-r*.7)} {f(y-r*1.6-30)}Q{f(x-r*.1)} {f(y-r*1.4-30)} {f(x-r*.2)} {f(y-r-30)}Q{f(x-r*.5)} {f(y-r*.7-30)} {f(x-r*.9)} {f(y-r*.8-30)}Z', fill='#7ED957'),
                  ellipse(x+r*.45, y-r*.8-30, r*.35, r*.45, fill='#7ED957')], extra=f'clip-path="url(#{cid})"'))
    out.append(circle(x, y-r-30, r, stroke=o, sw=s))
    out.append(path(f'M{f(x-r*1.2)} {f(y-r-30)}A{f(r*1.2)} {f(r*1.2)} 0 0 1 {f(x+r*.2)} {f(y-r*2.2-30)}', stroke='#FFC145', sw=s*1.2))
    return defs, ''.join(out)

def desk(x, y, w, H, o, s, wood='#E0B98A'):
    wd = dark(wood, .25, o)
    out = [shadow(x, y, w*.56, 22)]
    out.append(rect(x-w/2+16, y-H+30, 30, H-30, 8, fill=wd, stroke=o, sw=s))
    out.append(rect(x+w/2-150, y-H+30, 134, H-30, 12, fill=wood, stroke=o, sw=s))
    for i in range(2):
        dy = y-H+48+i*(H-60)/2
        out.append(rect(x+w/2-136, dy, 106, (H-60)/2-14, 8, fill=light(wood, .3), stroke=o, sw=s*.7))
        out.append(rect(x+w/2-100, dy+(H-60)/4-12, 34, 10, 5, fill=wd))
    out.append(rect(x-w/2, y-H, w, 36, 14, fill=wood, stroke=o, sw=s))
    return ''.join(out)

def desk_lamp(x, y, o, s, c='#FF8A3D'):
    return (ellipse(x, y-8, 40, 12, fill=c, stroke=o, sw=s*.8) +
            path(f'M{f(x)} {f(y-12)}L{f(x-30)} {f(y-90)}L{f(x+30)} {f(y-150)}', stroke=o, sw=s*2.4) +
            path(f'M{f(x)} {f(y-12)}L{f(x-30)} {f(y-90)}L{f(x+30)} {f(y-150)}', stroke=c, sw=s) +
            path(f'M{f(x+10)} {f(y-170)}L{f(x+80)} {f(y-120)}L{f(x+60)} {f(y-96)}Q{f(x+20)} {f(y-100)} {f(x+10)} {f(y-170)}Z', fill=c, stroke=o, sw=s*.8))

def chair(x, y, o, s, c='#FF8A3D', k=1.0):
    cd = dark(c, .25, o)
    out = [shadow(x, y, 80*k, 12*k)]
    for lx in (x-60*k, x+44*k):
        out.append(rect(lx, y-110*k, 16*k, 110*k, 6, fill=cd, stroke=o, sw=s*.8))
    out.append(rect(x-70*k, y-240*k, 140*k, 110*k, 30*k, fill=c, stroke=o, sw=s))
    out.append(rect(x-76*k, y-140*k, 152*k, 36*k, 14*k, fill=light(c, .2), stroke=o, sw=s))
    return ''.join(out)

def canopy_bed(x, y, w, H, o, s, pink='#FF6F91', gold='#FFC145'):
    pl = light(pink, .5)
    out = [shadow(x, y, w*.58, 26)]
    top = y-H
    # headboard with crown
    out.append(path(f'M{f(x-w*.4)} {f(y-H*.25)}L{f(x-w*.4)} {f(y-H*.5)}Q{f(x)} {f(y-H*.78)} {f(x+w*.4)} {f(y-H*.5)}L{f(x+w*.4)} {f(y-H*.25)}Z', fill=pl, stroke=o, sw=s))
    out.append(path(crown_d2(x, y-H*.5, 46), fill=gold, stroke=o, sw=s*.8))
    # pillows
    for px in (x-w*.18, x+w*.18):
        out.append(rect(px-w*.14, y-H*.42, w*.28, H*.13, 30, fill='#FFFFFF', stroke=o, sw=s))
    # blanket with scalloped hem
    by0, by1 = y-H*.32, y-H*.1
    sc = f'M{f(x-w*.44)} {f(by0)}L{f(x+w*.44)} {f(by0)}L{f(x+w*.44)} {f(by1)}'
    n = 7; step = w*.88/n
    for i in range(n):
        xa = x+w*.44 - i*step
        sc += f'A{f(step/2)} {f(step/2.4)} 0 0 1 {f(xa-step)} {f(by1)}'
    sc += 'Z'
    out.append(path(sc, fill=pink, stroke=o, sw=s))
    out.append(line(x-w*.42, by0+26, x+w*.42, by0+26, stroke=gold, sw=s*1.3))
    out.append(path(heart_d(x, y-H*.2, 22), fill='#FFFFFF', op=.9))
    # posts
    for px in (x-w/2, x+w/2-30):
        out.append(rect(px, top+30, 30, H-30, 12, fill=gold, stroke=o, sw=s))
        out.append(circle(px+15, y-H*.36, 20, fill=light(gold, .3), stroke=o, sw=s*.8))
    # drapes
    for sd in (-1, 1):
        ex = x + sd*(w/2)
        d = (f'M{f(ex)} {f(top+40)}L{f(ex - sd*w*.2)} {f(top+40)}Q{f(ex - sd*w*.12)} {f(y-H*.55)} {f(ex - sd*w*.01)} {f(y-H*.45)}'
             f'Q{f(ex - sd*w*.06)} {f(y-H*.3)} {f(ex - sd*w*.08)} {f(y-H*.12)}L{f(ex+sd*8)} {f(y-H*.12)}Z')
        out.append(path(d, fill=light(pink, .2), stroke=o, sw=s))
        out.append(ellipse(ex - sd*w*.02, y-H*.45, 26, 14, fill=gold, stroke=o, sw=s*.8))
    # canopy pelmet
    pe0, pe1 = top, top+70
    sc = f'M{f(x-w*.55)} {f(pe0)}L{f(x+w*.55)} {f(pe0)}L{f(x+w*.55)} {f(pe1)}'
    n = 8; step = w*1.1/n
    for i in range(n):
        xa = x+w*.55 - i*step
        sc += f'A{f(step/2)} {f(step/2.2)} 0 0 1 {f(xa-step)} {f(pe1)}'
    sc += 'Z'
    out.append(path(sc, fill=pink, stroke=o, sw=s))
    out.append(rect(x-w*.57, pe0-20, w*1.14, 30, 15, fill=gold, stroke=o, sw=s))
    out.append(path(crown_d2(x, pe0-58, 60), fill=gold, stroke=o, sw=s))
    for cx in (x-w*.3, x+w*.3):
        out.append(circle(cx, pe0+40, 12, fill=gold, stroke=o, sw=s*.6))
    return ''.join(out)

def crown_d2(cx, cy, s):
    # chubby crown with ball tips
    return (f'M{f(cx-s)} {f(cy+s*.55)}L{f(cx-s*1.05)} {f(cy-s*.45)}L{f(cx-s*.5)} {f(cy)}L{f(cx)} {f(cy-s*.7)}'
            f'L{f(cx+s*.5)} {f(cy)}L{f(cx+s*1.05)} {f(cy-s*.45)}L{f(cx+s)} {f(cy+s*.55)}Z')

def bathtub(x, y, w, H, o, s, side='#8EE0E6'):
    out = [shadow(x, y, w*.56, 22)]
    for fx in (x-w*.34, x+w*.34):
        out.append(path(f'M{f(fx-24)} {f(y)}Q{f(fx-20)} {f(y-40)} {f(fx)} {f(y-50)}Q{f(fx+20)} {f(y-40)} {f(fx+24)} {f(y)}Z', fill='#FFC145', stroke=o, sw=s*.8))
    # foam: one outlined cloud of bubbles, plus a few loose ones
    rng = random.Random(3)
    foam = []
    for i in range(9):
        bx = x-w*.34 + i*w*.085 + rng.uniform(-8, 8); by = y-H+6 - rng.uniform(10, 40)
        foam.append((bx, by, rng.uniform(34, 48)))
    out.append(''.join(circle(bx, by, r+s/2, fill=o) for bx, by, r in foam))
    out.append(''.join(circle(bx, by, r-s/2, fill='#FFFFFF') for bx, by, r in foam))
    for bx, by, r in foam[1::3]:
        out.append(circle(bx-r*.3, by-r*.3, r*.2, fill='#D4F3F7'))
    for bx, by, r in ((x-w*.1, y-H-130, 20), (x+w*.12, y-H-170, 14), (x+w*.28, y-H-110, 17)):
        out.append(circle(bx, by, r, fill='#FFFFFF', fop=.6, stroke=o, sw=s*.7))
    # faucet
    out.append(path(f'M{f(x-w*.42)} {f(y-H+10)}L{f(x-w*.42)} {f(y-H-80)}Q{f(x-w*.42)} {f(y-H-120)} {f(x-w*.32)} {f(y-H-110)}', stroke=o, sw=s*3))
    out.append(path(f'M{f(x-w*.42)} {f(y-H+10)}L{f(x-w*.42)} {f(y-H-80)}Q{f(x-w*.42)} {f(y-H-120)} {f(x-w*.32)} {f(y-H-110)}', stroke='#FFC145', sw=s*1.3))
    body = f'M{f(x-w/2+20)} {f(y-H+20)}L{f(x+w/2-20)} {f(y-H+20)}Q{f(x+w/2-10)} {f(y-40)} {f(x+w*.3)} {f(y-34)}L{f(x-w*.3)} {f(y-34)}Q{f(x-w/2+10)} {f(y-40)} {f(x-w/2+20)} {f(y-H+20)}Z'
    out.append(path(body, fill=side, stroke=o, sw=s))
    out.append(path(f'M{f(x-w*.36)} {f(y-H*.55)}Q{f(x)} {f(y-H*.45)} {f(x+w*.36)} {f(y-H*.55)}', stroke='#FFFFFF', sw=s*1.4, op=.7))
    out.append(rect(x-w/2, y-H, w, 40, 20, fill='#FFFFFF', stroke=o, sw=s))
    return ''.join(out)

def big_mirror(x, top, w, h, o, s, frame='#FFC145'):
    r = w/2
    d = f'M{f(x-r)} {f(top+h)}L{f(x-r)} {f(top+r)}A{f(r)} {f(r)} 0 0 1 {f(x+r)} {f(top+r)}L{f(x+r)} {f(top+h)}Z'
    r2 = r-24
    d2 = f'M{f(x-r2)} {f(top+h-24)}L{f(x-r2)} {f(top+r)}A{f(r2)} {f(r2)} 0 0 1 {f(x+r2)} {f(top+r)}L{f(x+r2)} {f(top+h-24)}Z'
    return (path(d, fill=frame, stroke=o, sw=s) + path(d2, fill='#D4F3F7', stroke=o, sw=s*.8) +
            path(f'M{f(x-r2*.6)} {f(top+h*.55)}L{f(x+r2*.2)} {f(top+h*.25)}M{f(x-r2*.5)} {f(top+h*.75)}L{f(x+r2*.55)} {f(top+h*.35)}', stroke='#FFFFFF', sw=s*2))

def sink(x, y, o, s):
    return (shadow(x, y, 90, 14) +
            path(f'M{f(x-40)} {f(y)}L{f(x-26)} {f(y-150)}L{f(x+26)} {f(y-150)}L{f(x+40)} {f(y)}Z', fill='#FFFFFF', stroke=o, sw=s) +
            path(f'M{f(x-110)} {f(y-200)}L{f(x+110)} {f(y-200)}Q{f(x+100)} {f(y-140)} {f(x)} {f(y-140)}Q{f(x-100)} {f(y-140)} {f(x-110)} {f(y-200)}Z', fill='#FFFFFF', stroke=o, sw=s) +
            rect(x-120, y-220, 240, 30, 15, fill='#8EE0E6', stroke=o, sw=s))
