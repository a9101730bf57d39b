"""The undo button of the decoration screen: a round button with a curved arrow back."""
from lib import *
from ui import round_btn

D = 104  # at least 88 stage units, a thumb's width on a phone
W = '#FFFFFF'


def arrow(o):
    """A thick white hook: the tip points back left, the tail turns down and under."""
    hook = 'M-10 -12L6 -12A17 17 0 0 1 6 22L-8 22'
    head = rounded_poly([(-32, -12), (-10, -31), (-10, 7)], .18)
    return [path(hook, stroke=o, sw=20), path(head, fill=o, stroke=o, sw=7),
            path(hook, stroke=W, sw=12), path(head, fill=W)]


def draw():
    round_btn('undo_btn', D, '#FF8A3D', WO, icon=g(arrow(WO), tr='translate(3 -1)'))


if __name__ == '__main__':
    main(draw)
