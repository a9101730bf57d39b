#!/usr/bin/env python3
"""Writes every drawing of the game into assets/art (or --out DIR).

    make_art.py [--out DIR] [GROUP...]     # groups: the keys of GENERATORS; default all

A new family of drawings is a module with a draw() function and one row below.
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import decor  # noqa: E402
import flags  # noqa: E402
import gate  # noqa: E402
import lib  # noqa: E402
import motion  # noqa: E402
import promo  # noqa: E402
import roomviews  # noqa: E402
import scenes  # noqa: E402
import slots  # noqa: E402
import shell  # noqa: E402
import thumbs  # noqa: E402
import toolbar  # noqa: E402
import ui  # noqa: E402
import undo  # noqa: E402

GENERATORS = {
    'scenes': scenes.draw,  # backgrounds, logo
    'ui': ui.draw,  # buttons, music toggle, icons, bars, transitions
    'thumbs': thumbs.draw,  # the eight room cards of the room choice
    'flags': flags.draw,  # language flags and the language picker's looks
    'toolbar': toolbar.draw,  # the item toolbar's strip and buttons
    'decor': decor.draw,  # one drawing per decoration class
    'slots': slots.draw,  # slot items (wallpapers, floors, curtains ...) and their palette swatches
    'roomviews': roomviews.draw,  # the undressed rooms of the decoration screen, palette chrome
    'shell': shell.draw,  # loading screens before an interstitial, the rating prompt's panel
    'promo': promo.draw,  # the more-games overlay, the promotion banner and its placeholder
    'motion': motion.draw,  # what moves over the screens, marks and confirmations
    'undo': undo.draw,  # the decoration screen's undo button
    'gate': gate.draw,  # the adult check before a way out of the app
}


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument('--out', default=lib.ART, help='output folder (default: assets/art)')
    ap.add_argument('groups', nargs='*', metavar='GROUP', help=', '.join(GENERATORS))
    args = ap.parse_args(argv)
    unknown = [g for g in args.groups if g not in GENERATORS]
    if unknown:
        ap.error('unknown group ' + ', '.join(unknown))
    groups = args.groups or list(GENERATORS)
    lib.write(lib.collect(*(GENERATORS[g] for g in groups)), args.out)


if __name__ == '__main__':
    main()
