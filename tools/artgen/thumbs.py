from lib import *
from roomviews import dressed_shell, ROOMS
from furniture import *
from scenes import floor_boards
S = 9.4  # stroke in room units for the 0.234 card scale

def furnish(n, o):
    """Only what the room offers: its slots' items and its decorations."""
    s = S; defs = ''; b = []
    if n == 1:
        b.append(rug(0, 300, 300, 50, '#8ECFF2', o, s))
        b.append(frame_pic(250, -250, 200, 150, '#FFB3C6', o, s))
        b.append(blocks(-330, 330, o, s))
        d, t = ball(-60, 330, 54, o, s); defs += d; b.append(t)
        b.append(teddy(200, 320, o, s, k=1.25))
    elif n == 2:
        b.append(rug(40, 300, 360, 60, '#7ED957', o, s))
        d, t = teepee(160, 270, 400, 470, o, s); defs += d; b.append(t)
        b.append(teddy(440, 330, o, s, c='#FF8A3D', k=.9, bow='#4FC3F7'))
        b.append(teddy(-200, 330, o, s, c='#FFFFFF', k=.8, bow='#FF6F91'))
    elif n == 3:
        b.append(frame_pic(-340, -290, 250, 180, '#FF8A3D', o, s))
        b.append(sofa(-220, 270, 520, 280, '#FF8A3D', o, s, cushion='#4FC3F7'))
        b.append(floor_lamp(110, 265, 470, '#FFC145', o, s))
        b.append(tea_table(330, 330, 220, 120, o, s, wood='#4FC3F7'))
    elif n == 4:
        b.append(wardrobe(-370, 250, 270, 540, o, s))
        b.append(dressing_table(-60, 250, 270, 190, o, s))
        b.append(pouf(-60, 330, 60, '#FF6F91', o, s))
        b.append(folding_screen(400, 270, 270, 420, o, s))
    elif n == 5:
        b.append(bed(60, 310, 640, 300, o, s))
        b.append(nightstand(460, 270, 130, 150, o, s))
        b.append(table_lamp(460, 120, 150, '#FFC145', '#FF6F91', o, s))
    elif n == 6:
        b.append(bookshelf(-400, 250, 250, 540, o, s))
        b.append(desk(260, 250, 420, 210, o, s))
        d, t = globe(370, 40, 58, o, s); defs += d; b.append(t)
        b.append(desk_lamp(110, 40, o, s))
        b.append(chair(150, 320, o, s, k=.95))
    elif n == 7:
        b.append(canopy_bed(-170, 300, 500, 560, o, s))
        b.append(pouf(350, 320, 70, '#B388FF', o, s))
        b.append(path(crown_d2(350, 180, 40), fill='#FFC145', stroke=o, sw=s))
    elif n == 8:
        b.append(bathtub(-220, 290, 480, 230, o, s))
        b.append(big_mirror(250, -300, 220, 320, o, s))
        b.append(sink(250, 280, o, s))
        b.append(plant(450, 310, 80, o, s, pot='#FF6F91'))
        b.append(plant(-100, -196, 40, o, s*.8, pot='#FFC145', shadow_on=False))
        b.append(rect(-165, -200, 130, 18, 8, fill='#FFFFFF', stroke=o, sw=s*.8))
    return defs, ''.join(b)

def draw():
    for n in range(1, 9):
        o = ROOMS[n]['o']
        sd, sb = dressed_shell(n, S)
        fd, fb = furnish(n, o)
        k = 180/768
        defs = sd + fd + clip('card', rect(-125, -90, 250, 180, 13))
        body = [rect(-133, -98, 266, 196, 20, fill='#FFFFFF'),
                g(g(sb + fb, tr=f'scale({k:.4f})'), extra='clip-path="url(#card)"'),
                rect(-125, -90, 250, 180, 13, stroke=o, sw=1.5, op=.5),
                rect(-133, -98, 266, 196, 20, stroke=o, sw=3)]
        svg(f'room_thumb_{n}', 270, 200, body, defs, center=True)


if __name__ == '__main__':
    main(draw)
