#!/usr/bin/env python3
"""Writes the gallery: every screen and state of the game at 1x and 2x, from headless runs,
into one folder with an index page (index.html).

    gallery.py DIR [--game build/release/nestorine] [--service build/release/promo-service]
                   [--scales 1,2] [--jobs 8] [--only NAME...]

Each scene below is one scenario script, run once per scale; a scene whose script fails
still shows what it took before the failure, and the index says which line failed. Scenes
that show promotions run against the reference service on loopback.
"""
import argparse
import html
import json
import os
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, HERE)

import make_catalogue  # noqa: E402

START = ['tick 152', 'wait 1000']


class Scene:
    """One scenario; shot(name) marks a screenshot, the rest are scenario lines."""

    def __init__(self, name, title, settings='plain'):
        self.name, self.title, self.settings = name, title, settings
        self.lines, self.shots = [], []

    def add(self, *lines):
        self.lines += lines
        return self

    def shot(self, name, caption):
        self.shots.append((name, caption))
        self.lines.append(f'screenshot {{OUT}}/{self.name}-{name}{{SUFFIX}}.png')
        return self


def tab_of(room, group):
    """The first tab of the room whose page holds the group."""
    return next(t for t, groups in enumerate(make_catalogue.PAGES[room], 1) if group in groups)


def choose(scene, room, slot, item):
    group = make_catalogue.SLOTS[room][slot - 1]
    scene.add(f'click root.wp{room}.ctrl_mc{tab_of(room, group)}', 'tick 40',
              f'click root.wp_mc{room}.{group}.p{item}')


def close(scene):
    scene.add('click **.close_mc', 'tick 40')


def enter_room(scene, room):
    scene.add(*START, 'click root.play_btn', 'tick 20', f'click **.personSelect_mc{room}', 'tick 40')


def deco_items(room, count):
    """(tab, group, item) of `count` decorations, taken in turn from the room's pages."""
    cat = make_catalogue
    pages = [(t, gname) for t, groups in enumerate(cat.PAGES[room], 1) for gname in groups
             if gname in dict((r[0], r) for r in cat.DECO_GROUPS)]
    rows = {r[0]: r for r in cat.DECO_GROUPS}
    seen, queues = set(), []
    for t, gname in pages:
        if gname in seen:
            continue
        seen.add(gname)
        _, first, last, _ = rows[gname]
        queues.append([(t, gname, a) for a in range(first, last + 1)])
    out = []
    while len(out) < count and any(queues):
        for q in queues:
            if q and len(out) < count:
                out.append(q.pop(0))
    return out


# Where the gallery puts the dressed rooms' decorations: wall things up, floor things down,
# clear of the button column.
SPOTS = [(220, 300), (470, 300), (720, 300), (900, 460), (220, 470), (470, 470), (700, 470),
         (330, 200), (600, 200), (820, 230), (130, 380), (560, 390)]


def room_scene(room):
    cat = make_catalogue
    s = Scene(f'room{room}', f'Room {room}')
    enter_room(s, room)
    s.shot('1-undressed', 'undressed')
    for t in range(1, len(cat.PAGES[room]) + 1):
        s.add(f'click root.wp{room}.ctrl_mc{t}', 'tick 40')
        s.shot(f'2-tab{t:02d}', f'tab {t} open')
    close(s)
    # The same choice in every slot: item 1 of each slot's palette.
    for k in range(1, len(cat.SLOTS[room]) + 1):
        choose(s, room, k, 1)
    close(s)
    s.shot('3-same', 'item 1 in every slot')
    # Dressed: a different item in each slot.
    for k in range(1, len(cat.SLOTS[room]) + 1):
        group = cat.SLOTS[room][k - 1]
        n = len(next(r for r in cat.slots.SLOT_GROUPS if r[0] == group)[5])
        choose(s, room, k, 1 + (room + k) % n)
    close(s)
    s.shot('4-dressed', 'dressed')
    prefix = cat.PREFIX[room]
    for (t, gname, a), (x, y) in zip(deco_items(room, 12), SPOTS):
        addA = next(r[3] for r in cat.DECO_GROUPS if r[0] == gname)
        cls = (prefix[addA or 0] if isinstance(prefix, tuple) else prefix) + str(a - 1)
        s.add(f'click root.wp{room}.ctrl_mc{t}', 'tick 40', f'click root.wp_mc{room}.{gname}.p{a}', 'tick 35')
        close(s)
        s.add(f'down **.{cls}', f'move {x} {y}', f'up {x} {y}', 'tick 2')
    # a press on the bare floor takes the toolbar away
    s.add('down 1180 560', 'up 1180 560', 'tick 2')
    s.shot('5-decorated', 'dressed, 12 decorations')
    s.add('click root.show_btn', 'tick 40')
    s.shot('6-show', 'show screen')
    return s


def scenes():
    out = []
    s = Scene('start', 'Start, title, room choice')
    s.add('tick 60').shot('1-preloader', 'preloader')
    s.add('tick 92', 'wait 1000').shot('2-title', 'title')
    s.add('move 120 715', 'tick 2').shot('3-title-picker', 'language picker open (title)')
    s.add('move 640 300', 'tick 3', 'click root.play_btn', 'tick 20').shot('4-choice', 'room choice')
    s.add('move 640 722', 'tick 2').shot('5-choice-picker', 'language picker open (room choice)')
    out.append(s)
    out += [room_scene(k) for k in range(1, 9)]
    s = Scene('overlay', 'More-games overlay', 'promo')
    s.add(*START, 'net 10000', 'tick 30', 'net 10000', 'click root.more_btn', 'tick 5', 'net 10000', 'tick 60',
          'net 10000', 'tick 5')
    s.shot('1-top', 'at the top')
    s.add('down **.btnDown', 'tick 12', 'up 640 384', 'tick 40', 'net 10000', 'tick 5')
    s.shot('2-scrolled', 'scrolled')
    s.add('down **.btnDown', 'tick 60', 'up 640 384', 'tick 40')
    s.shot('3-end', 'at the end')
    out.append(s)
    s = Scene('dialogs', 'Dialogs with promotions', 'promo')
    s.add(*START, 'net 10000', 'tick 30', 'key back', 'tick 5', 'net 10000', 'tick 30', 'net 10000', 'tick 5')
    s.shot('1-leave', 'leave dialog, banner shown')
    s.add('click stage.leaveui.leave_ui.leaveui_no', 'tick 2', 'deactivate', 'activate', 'tick 5')
    s.shot('2-resume', 'resume dialog')
    out.append(s)
    s = Scene('offline', 'Dialogs without promotions')
    s.add(*START, 'key back', 'tick 10').shot('1-leave', 'leave dialog, no promotions')
    s.add('click stage.leaveui.leave_ui.leaveui_no', 'tick 2', 'deactivate', 'activate', 'tick 5')
    s.shot('2-resume', 'resume dialog')
    out.append(s)
    s = Scene('ads', 'Loading screen, test ads, rating prompt', 'ads')
    s.add('tick 152', 'deactivate', 'activate', 'click stage.leaveui.resume_ui', 'wait 4300',
          'click root.play_btn', 'tick 45').shot('1-loading', 'loading screen')
    s.add('wait 2000').shot('2-interstitial', 'test interstitial')
    s.add('click **.closeAd', 'wait 3000', 'click root.元件576_65.personSelect_mc1', 'tick 32',
          'click root.show_btn', 'tick 24').shot('3-second-network', 'show screen ad')
    s.add('click **.closeAd', 'tick 2', 'click root.btn_mc.replay_btn', 'tick 40').shot('4-rating', 'rating prompt')
    out.append(s)
    return out


def start_service(exe, tmp):
    ca, settings = os.path.join(tmp, 'ca.pem'), os.path.join(tmp, 'service.json')
    proc = subprocess.Popen([exe, '--fixtures', os.path.join(HERE, 'promo-service', 'fixtures'), '--ca-out', ca,
                             '--settings-out', settings, '--watch-pid', str(os.getpid())],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for _ in range(100):
        if os.path.exists(settings) and os.path.getsize(settings):
            break
        time.sleep(0.1)
    with open(settings, encoding='utf-8') as fh:
        return proc, json.load(fh)


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument('out')
    ap.add_argument('--game', default=os.path.join(ROOT, 'build', 'release', 'nestorine'))
    ap.add_argument('--service', default=None, help='promo-service binary (default: beside the game)')
    ap.add_argument('--scales', default='1,2')
    ap.add_argument('--jobs', type=int, default=8)
    ap.add_argument('--only', nargs='*', help='scene names')
    args = ap.parse_args(argv)
    out = os.path.abspath(args.out)
    args.game = os.path.abspath(args.game)
    os.makedirs(out, exist_ok=True)
    scales = [int(x) for x in args.scales.split(',')]
    todo = [s for s in scenes() if not args.only or s.name in args.only]
    tmp = tempfile.mkdtemp(prefix='gallery-')
    plain = {'ads.simulation': 'unsupported', 'secondNetwork.simulation': 'unsupported'}
    files = {'plain': plain, 'ads': {}}
    for kind, values in files.items():
        with open(os.path.join(tmp, kind + '.json'), 'w', encoding='utf-8') as fh:
            json.dump(values, fh)
    service_exe = args.service or os.path.join(os.path.dirname(args.game), 'promo-service')

    def run(job):
        scene, scale = job
        suffix = f'@{scale}x'
        script = os.path.join(tmp, f'{scene.name}{suffix}.txt')
        with open(script, 'w', encoding='utf-8') as fh:
            fh.write('\n'.join(l.replace('{OUT}', out).replace('{SUFFIX}', suffix) for l in scene.lines) + '\n')
        data = os.path.join(tmp, f'data-{scene.name}{suffix}')
        settings = os.path.join(tmp, scene.settings + '.json')
        service = None
        if scene.settings == 'promo':
            # a service of its own: runs side by side held each other's transfers up
            os.makedirs(data, exist_ok=True)
            service, values = start_service(service_exe, data)
            settings = os.path.join(data, 'promo.json')
            with open(settings, 'w', encoding='utf-8') as fh:
                json.dump(dict(values, **plain), fh)
        cmd = [args.game, '--headless', '--script', script, '--scale', str(scale), '--data-dir', data,
               '--lang', 'en', '--settings', settings]
        r = subprocess.run(cmd, capture_output=True, text=True, cwd=tmp)
        if service:
            service.terminate()
            service.wait()
        return job, r.returncode, (r.stderr or r.stdout).strip().splitlines()[-1:] if r.returncode else []

    jobs = [(s, k) for s in todo for k in scales]
    with ThreadPoolExecutor(args.jobs) as pool:
        results = list(pool.map(run, jobs))
    failed = {(s.name, k): msg for (s, k), rc, msg in results if rc}
    page = ['<!doctype html><meta charset="utf-8"><title>Nestorine gallery</title>',
            '<style>body{font:14px sans-serif;background:#f4efe8;margin:20px}figure{display:inline-block;margin:6px;'
            'vertical-align:top}img{width:426px;border:1px solid #bba;background:#fff}figcaption{margin-top:2px}'
            '.bad{color:#b00}</style>', '<h1>Nestorine gallery</h1>',
            '<p>Each picture links to its 2x image where there is one. Scales: ' + ', '.join(f'{k}x' for k in scales) + '</p>']
    for s in todo:
        page.append(f'<h2 id="{s.name}">{html.escape(s.title)}</h2>')
        for k in scales:
            if (s.name, k) in failed:
                page.append(f'<p class="bad">{k}x run failed: {html.escape(" ".join(failed[(s.name, k)]))}</p>')
        for name, caption in s.shots:
            small, big = f'{s.name}-{name}@{scales[0]}x.png', f'{s.name}-{name}@{scales[-1]}x.png'
            if not os.path.exists(os.path.join(out, small)):
                continue
            page.append(f'<figure><a href="{big}"><img src="{small}" loading="lazy"></a>'
                        f'<figcaption>{html.escape(caption)}</figcaption></figure>')
    with open(os.path.join(out, 'index.html'), 'w', encoding='utf-8') as fh:
        fh.write('\n'.join(page) + '\n')
    for (name, k), msg in sorted(failed.items()):
        print(f'gallery: {name} at {k}x failed: {" ".join(msg)}', file=sys.stderr)
    shots = sum(len(s.shots) for s in todo) * len(scales)
    print(f'gallery: {out}/index.html ({shots} pictures, {len(failed)} failed runs)')
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
