"""Builds the scene data of the decoration catalogue (assets/symbols/catalogue.json, written
by make_screens.py): the eight room views with their slot views, the tab bars and palette
holders with their pages, every palette group and every decoration class. The art it names
comes from tools/artgen (decor, slots, roomviews); sizes and places are read from there.

A palette group is one row of DECO_GROUPS or slots.SLOT_GROUPS; PAGES says which groups
stand on which page of which room.
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, 'artgen'))

import catalogue_tables  # noqa: E402
import decor      # noqa: E402
import lib        # noqa: E402
import roomviews  # noqa: E402
import slots      # noqa: E402

PREFIX = {1: 'p1c', 2: 'p1s', 3: 'p1a', 4: 'p1m', 5: 'p1e', 6: 'p1d', 7: ('gzC', 'pdd'), 8: ('mfC', 'pAd')}

TABLES = catalogue_tables.rows()
# class, first and last item number, addA (None where the group sets none)
DECO_GROUPS = TABLES['DECORATION_GROUP']
# room -> how many of its first slot views take presses, for the scripted room views
PRESSABLE = {room: pressable for _, room, pressable in TABLES['ROOM_VIEW']}

# The groups on each page of each room's holder, tab by tab.
PAGES = {
    1: [['元件155_419'], ['元件143_431'], ['元件149_425'], ['元件159_415'], ['元件137_437'], ['元件115_395'],
        ['元件130_407'], ['元件107_387'], ['元件103_383'], ['元件131_411']],
    2: [['元件155_419'], ['元件143_431'], ['元件149_425'], ['元件159_415'], ['元件24_472'], ['元件28_480'],
        ['元件39_488'], ['元件40_492'], ['元件32_484'], ['元件80_530']],
    3: [['客厅按钮墙纸_581'], ['客厅按钮地板_572'], ['元件283_634', '元件247_569'], ['元件244_563', '元件238_558'],
        ['客厅按钮沙发_549', '元件235_561'], ['客厅按钮茶几_554'], ['客厅按钮灯具_555'], ['客厅按钮装饰画_556'],
        ['客厅按钮植物_599'], ['元件294_550', '元件295_552', '元件296_600']],
    4: [['衣帽间按钮墙纸花纹_643'], ['元件283_634'], ['衣帽间按钮地板_626'], ['元件247_569'], ['衣帽间按钮灯_615'],
        ['元件227_624', '元件226_623'], ['衣帽间按钮植物_651'], ['衣帽间按钮梳妆台屏风_625'], ['元件229_617'],
        ['元件230_618']],
    # Rooms 5 and 6 have fewer groups than tabs: their last pages gather sets shown singly before.
    5: [['元件155_419'], ['元件143_431'], ['元件149_425'], ['元件354_693'], ['元件19_457'], ['元件20_461'],
        ['元件297_477'], ['元件299_467'], ['元件155_419', '元件149_425'], ['元件354_693', '元件19_457', '元件20_461']],
    6: [['元件155_419'], ['元件143_431'], ['元件149_425'], ['元件123_403'], ['元件114_391'], ['元件122_399'],
        ['元件459_673'], ['元件155_419', '元件149_425'], ['元件123_403', '元件114_391']],
    7: [['元件155_419'], ['元件283_634'], ['元件149_425'], ['元件572_828'], ['元件479_912'], ['元件552_837'],
        ['元件484_939'], ['元件547_842'], ['元件529_852'], ['元件635_873'], ['元件642_880']],
    8: [['元件324_701'], ['元件331_705'], ['元件332_709'], ['元件494_949'], ['元件516_970'], ['元件498_955'],
        ['元件489_944'], ['元件495_952'], ['元件606_977'], ['元件613_984'], ['元件620_991']],
}

OPEN_Y = {1: 697.6, 2: 697.6, 3: 697.6, 4: 697.6, 5: 568.85, 6: 582.4, 7: 641.8, 8: 641.8}
PANEL_TOP = 592          # stage y of an open page's panel, whatever the room's open value
ROOM_VIEW = {1: '元件301_89', 2: 'RoomView2', 3: '客厅_98', 4: 'RoomView4', 5: '_5卧室_204', 6: 'RoomView6',
             7: '公主_293', 8: 'RoomView8'}
# slot k of each room: the slot group that fills it
SLOTS = {
    1: ['元件155_419', '元件143_431', '元件149_425', '元件159_415'],
    2: ['元件155_419', '元件143_431', '元件149_425', '元件159_415'],
    3: ['客厅按钮墙纸_581', '元件283_634', '客厅按钮地板_572', '元件247_569', '元件244_563', '元件238_558'],
    4: ['衣帽间按钮墙纸花纹_643', '元件283_634', '衣帽间按钮地板_626', '元件247_569'],
    5: ['元件155_419', '元件143_431', '元件149_425'],
    6: ['元件155_419', '元件143_431', '元件149_425'],
    7: ['元件155_419', '元件283_634', '元件149_425'],
    8: ['元件324_701', '元件331_705', '元件332_709'],
}
CELL = 108


def art(drawing, **kw):
    return {'art': drawing, **kw}


def clip(cls, **kw):
    return {'clip': cls, **kw}


class Catalogue:
    def __init__(self):
        # The drawings themselves are make_art.py's; only their sizes and places are kept.
        got = {}
        lib.collect(lambda: got.update(sizes=decor.generate(), slots=slots.generate(), rooms=roomviews.generate()))
        self.sizes, self.slot_art, self.rooms = got['sizes'], got['slots'], got['rooms']
        self.slot_rows = {row[0]: row for row in slots.SLOT_GROUPS}
        drawn = {row[0]: (row[1], len(row[5])) for row in slots.SLOT_GROUPS}
        listed = {cls: (m, items) for cls, m, items, _ in TABLES['SLOT_GROUP']}
        if drawn != listed:
            raise SystemExit('slots.SLOT_GROUPS and game/CatalogueTables.def differ: '
                             f'{sorted(set(drawn.items()) ^ set(listed.items()))}')
        self.deco_rows = {row[0]: row for row in DECO_GROUPS}
        self.symbols = {}
        self.group_room = {}

    # -- decorations and their palettes
    def deco_class(self, room, addA, i):
        p = PREFIX[room]
        return (p[addA or 0] if isinstance(p, tuple) else p) + str(i)

    def decorations(self):
        for cls in self.sizes:
            self.symbols[cls] = {'children': [art(decor.art_name(cls))]}

    def item_scale(self, cls):
        w, h = self.sizes[cls]
        return round(min(1.0, (CELL - 12) / max(w, h)), 4)

    def deco_group(self, name, room):
        _, first, last, addA = self.deco_rows[name]
        kids, width = [], (last - first + 1) * CELL
        for k, a in enumerate(range(first, last + 1)):
            cls = self.deco_class(room, addA, a - 1)
            x = k * CELL + CELL / 2
            kids.append(art('palette_spot', x=x, y=0))
            kids.append(clip(cls, name=f'p{a}', x=x, y=0, scale=self.item_scale(cls)))
        self.symbols[name] = {'children': kids}
        return width

    # -- slot items
    def slot_group(self, name):
        _, m, key, _, _, params = self.slot_rows[name]
        kids = []
        for n in range(1, len(params) + 1):
            item = f'{key}_{n}_item'
            self.symbols[item] = {'children': [art(f'{key}_{n}_sw')]}
            kids.append(clip(item, name=f'p{n}', x=(n - 1) * CELL + CELL / 2, y=0))
        self.symbols[name] = {'children': kids}
        return len(params) * CELL

    def slot_view(self, key, extra_on=None, room=None):
        """Frame n shows item n, the last frame nothing; a room's own variant where it has one."""
        own = slots.variant(key, room) if room else None
        pieces = self.slot_art[own if own in self.slot_art else key]
        kids = [art(a, x=x, y=y, frames=n) for n, (a, x, y) in enumerate(pieces, 1)]
        for frame, more in (extra_on or {}).items():
            kids += [dict(k, frames=frame) for k in more]
        name = f'Slot_{key}' + (f'_r{room}' if own in self.slot_art else '')
        self.symbols[name] = {'frames': len(pieces) + 1, 'children': kids}
        return name

    def mirror(self):
        """Room 8's mirror: the bathtub of slot 2, small and mirrored, on the same frame numbers."""
        x, y = slots.WALL_X, -160
        kids = [art(a, x=x + (slots.TUB_X - ax) * .34, y=y + (ay - slots.TUB_Y) * .34 + 60, scaleX=-.34, scaleY=.34,
                    frames=n) for n, (a, ax, ay) in enumerate(self.slot_art['bathtub'], 1)]
        self.symbols['EL_018_2984_338'] = {'frames': len(kids) + 1, 'children': kids}

    # -- rooms
    def room_view(self, room):
        kids = [art(f'roombase_{room}')]
        win = self.rooms[room]['window']
        keys = {g: self.slot_rows[g][2] for g in SLOTS[room]}
        anchor = {g: self.slot_rows[g][4] for g in SLOTS[room]}

        def slot(k):
            g = SLOTS[room][k - 1]
            extra = None
            if keys[g] == 'bathwall':
                glare = self.slot_art['glare'][0]
                extra = {3: [clip('EL_018_2984_338', name='p'), art(glare[0], x=glare[1], y=glare[2])]}
            at = win if anchor[g] == 'window' else (0, 0)
            return clip(self.slot_view(keys[g], extra, room), name=f'p{k}', x=at[0], y=at[1])

        n = len(SLOTS[room])
        back = [k for k in range(1, n + 1) if keys[SLOTS[room][k - 1]].startswith(('wall', 'floor'))]
        # Presses on the bare room land on the click-catcher and take the toolbar away. In a
        # scripted room the wall and floor take presses themselves, so it lies under them.
        catcher = clip('元件170_86', name='bg_mc')
        if room in PRESSABLE:
            kids.append(catcher)
        kids += [slot(k) for k in back]
        # The room's own architecture stands over whatever wallpaper and floor are chosen.
        parts = self.rooms[room]['parts']
        kids += [art(name, x=x, y=y) for name, (x, y) in parts.items() if name != f'roomskirting_{room}']
        wx, wy = roomviews.window_at(room)
        kids.append(art(f'roomwindow_{room}', x=wx, y=wy))
        sk = parts[f'roomskirting_{room}']
        kids.append(art(f'roomskirting_{room}', x=sk[0], y=sk[1]))
        if room not in PRESSABLE:
            kids.append(catcher)
        kids += [slot(k) for k in range(1, n + 1) if k not in back]
        if room == 7:
            kids.append(clip(self.slot_view('valance'), name='p2kk', x=win[0], y=win[1]))
        if room == 2:
            # the sun-catcher hangs in the middle of the window
            kids.append(clip('元件579_37', name='sun_mc', x=win[0] + slots.WIN_W / 2 - 40, y=win[1] + 18))
        kids.append(clip('Layer', name='p9'))
        kids.append(clip('Layer', name='p10'))
        self.symbols[ROOM_VIEW[room]] = {'children': kids}

    # -- tab bars and holders
    def page(self, room, groups):
        widths = []
        for gname in groups:
            if gname in self.deco_rows:
                widths.append(self.deco_group(gname, room))
            else:
                widths.append(self.slot_group(gname))
        gap = 40
        total = sum(widths) + gap * (len(widths) - 1)
        x = (1180 - total) / 2
        top = PANEL_TOP - OPEN_Y[room]
        kids = [art('palette_panel', x=0, y=top)]
        for gname, w in zip(groups, widths):
            kids.append(clip(gname, name=gname, x=round(x, 1), y=round(top + 96, 1)))
            x += w + gap
        kids.append(clip('元件4_456', name='close_mc', x=1230, y=round(top + 40, 1)))
        return kids

    def tab_icon(self, room, groups):
        gname = groups[0]
        if gname in self.deco_rows:
            _, first, _, addA = self.deco_rows[gname]
            cls = self.deco_class(room, addA, first - 1)
            w, h = self.sizes[cls]
            return art(decor.art_name(cls), scale=round(50 / max(w, h), 4))
        key = self.slot_rows[gname][2]
        return art(f'{key}_1_sw', scale=0.5)

    def holder_and_tabs(self, room):
        pages = PAGES[room]
        frames = len(pages) + 1
        kids = []
        for t, groups in enumerate(pages, 1):
            kids += [dict(k, frames=t) for k in self.page(room, groups)]
        self.symbols[f'PaletteHolder{room}'] = {'frames': frames, 'children': kids}
        tabs, step = [], 84
        x0 = 560 - (len(pages) - 1) * step / 2
        for t, groups in enumerate(pages, 1):
            cls = f'Tab{room}_{t}'
            self.symbols[cls] = {'frames': 2, 'children': [
                art('tab_plain', frames=1), art('tab_selected', frames=2), self.tab_icon(room, groups)]}
            tabs.append(clip(cls, name=f'ctrl_mc{t}', x=x0 + (t - 1) * step, y=0))
        self.symbols[f'TabBar{room}'] = {'children': tabs}

    def fixed(self):
        self.symbols['Layer'] = {'children': []}
        self.symbols['元件170_86'] = {'children': [{'rect': [-640, -384, 1280, 768], 'color': '#FFFFFF', 'fillAlpha': 0}]}
        self.symbols['元件4_456'] = {'children': [art('btn_close')]}
        # a window sun-catcher; the clip it names stays on the frame zFlag gives
        self.symbols['元件579_37'] = {'children': [clip('SunCatcher', name='p')]}
        self.symbols['SunCatcher'] = {'children': [art('suncatcher')]}

    def build(self):
        self.decorations()
        self.fixed()
        self.mirror()
        for room in range(1, 9):
            self.room_view(room)
            self.holder_and_tabs(room)
        return self.symbols


def symbols():
    return Catalogue().build()
