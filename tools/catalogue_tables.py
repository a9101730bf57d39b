"""Reads game/CatalogueTables.def, the catalogue's rows that the game compiles in, so the
scene generator builds on the very same rows."""
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
DEF = os.path.join(HERE, '..', 'game', 'CatalogueTables.def')
CONSTANTS = {'NO_ADD_A': None, 'OPEN_ROOM': 0, 'ROOM_7_OR_8': 78}
ROW = re.compile(r'^(DECORATION_GROUP|SLOT_GROUP|ROOM_VIEW)\((.*)\)\s*$')


def _value(text):
    text = text.strip()
    if text.startswith('"'):
        return text[1:-1]
    return CONSTANTS[text] if text in CONSTANTS else int(text)


def rows(path=DEF):
    """{'DECORATION_GROUP': [(class, first, last, addA), ...], 'SLOT_GROUP': [(class, slot,
    items, room), ...], 'ROOM_VIEW': [(class, room, pressable), ...]}; the decoration rows
    leave out the room, which the pages give."""
    out = {'DECORATION_GROUP': [], 'SLOT_GROUP': [], 'ROOM_VIEW': []}
    with open(path, encoding='utf-8') as f:
        for line in f:
            m = ROW.match(line.strip())
            if not m:
                continue
            values = tuple(_value(v) for v in m.group(2).split(','))
            if m.group(1) == 'DECORATION_GROUP':
                values = values[:4]
            out[m.group(1)].append(values)
    return out
