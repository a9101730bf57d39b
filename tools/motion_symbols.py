"""The clips that move over the screens, drawn over a host node by the game's ambience
(never children of the scene's clips): loops of 3-8 s with small amplitudes, kept clear of
the buttons, and the short celebration, landing sparkle and confirmations."""
import math


def art(drawing, **kw):
    return {"art": drawing, **kw}


def twinkle(drawing, x, y, start, length, frames, size=1.0):
    """Grows, turns a little and fades once per loop, from frame `start` for `length` frames."""
    mid, end = start + length // 2, min(start + length, frames)
    return art(drawing, x=x, y=y, scale=0.01, alpha=0, keys=[
        {"f": start, "scale": 0.01, "alpha": 0, "rotation": 0, "ease": "out"},
        {"f": mid, "scale": size, "alpha": 1, "rotation": 20, "ease": "in"},
        {"f": end, "scale": 0.01, "alpha": 0, "rotation": 40}])


def drift(drawing, x, y, dx, dy, frames, scale=1.0, alpha=1.0):
    """Out and back along (dx, dy) over the whole loop."""
    return art(drawing, x=x, y=y, scale=scale, alpha=alpha, keys=[
        {"f": 1, "x": x, "y": y, "ease": "inout"},
        {"f": frames // 2, "x": x + dx, "y": y + dy, "ease": "inout"},
        {"f": frames, "x": x, "y": y}])


def mote(x, y, rise, start, length, frames):
    end = min(start + length, frames)
    return art("fx_mote", x=x, y=y, alpha=0, keys=[
        {"f": start, "y": y, "alpha": 0, "ease": "inout"},
        {"f": start + length // 2, "alpha": 0.9, "ease": "inout"},
        {"f": end, "y": y - rise, "alpha": 0}])


# Twinkles per screen, one row each: drawing, x, y, first frame, frames lit, size.
TITLE_TWINKLES = [
    ("fx_twinkle", 390, 118, 1, 70, 1.1), ("fx_twinkle_pink", 455, 72, 80, 70, 0.8),
    ("fx_twinkle_blue", 880, 98, 150, 70, 1.0), ("fx_twinkle", 1010, 300, 40, 60, 0.7),
    ("fx_twinkle_white", 180, 330, 120, 60, 0.7),
]
# the gaps between the two rows of cards and the wall above them
CHOICE_TWINKLES = [
    ("fx_twinkle", 350, 410, 1, 60, 0.8), ("fx_twinkle_pink", 640, 410, 60, 60, 0.8),
    ("fx_twinkle_blue", 930, 410, 120, 60, 0.8), ("fx_twinkle_white", 500, 118, 30, 60, 0.6),
    ("fx_twinkle_white", 790, 122, 100, 60, 0.6),
]


def twinkles(rows, frames):
    return [twinkle(d, x, y, start, length, frames, size) for d, x, y, start, length, size in rows]


def title():
    # stage units; the window's glass, the bunting and the wall above the frames
    n = 240
    return {"frames": n, "children": [
        drift("fx_cloud", 205, 200, 26, 0, n, scale=0.55, alpha=0.9),
        drift("fx_cloud", 300, 296, -22, 0, n, scale=0.4, alpha=0.85),
        *twinkles(TITLE_TWINKLES, n),
    ]}


def room_choice():
    return {"frames": 180, "children": twinkles(CHOICE_TWINKLES, 180)}


def window_light():
    # a 100 x 100 box the game fits to a room's window: glints on the glass, motes in the light
    n = 180
    return {"frames": n, "children": [
        twinkle("fx_twinkle_white", 26, 24, 1, 50, n, 0.9),
        twinkle("fx_twinkle_white", 70, 58, 90, 50, n, 0.7),
        mote(34, 112, 30, 20, 120, n),
        mote(66, 120, 36, 80, 100, n),
    ]}


def loading():
    n = 120
    return {"frames": n, "children": [
        twinkle("fx_twinkle", 420, 250, 1, 50, n, 1.0),
        twinkle("fx_twinkle_pink", 860, 230, 40, 50, n, 0.9),
        twinkle("fx_twinkle_blue", 640, 170, 80, 50, n, 0.8),
    ]}


def celebration():
    """Two seconds of confetti over the room picture (centred), then nothing."""
    n = 60
    kids = []
    for i in range(18):
        x = -600 + i * 70 + (i % 3) * 11
        y0 = -430 - (i % 4) * 40
        fall = 560 + (i % 5) * 60
        start = 1 + (i * 7) % 14
        kids.append(art(f"fx_confetti_{i % 5}", x=x, y=y0, rotation=0, keys=[
            {"f": start, "y": y0, "x": x, "rotation": 0, "alpha": 1, "ease": ""},
            {"f": n - 12, "alpha": 1},
            {"f": n, "y": y0 + fall, "x": x + (30 if i % 2 else -30),
             "rotation": 360 if i % 2 else -300, "alpha": 0}]))
    for i, (x, y) in enumerate([(-420, -220), (380, -250), (-120, -300), (180, -160)]):
        kids.append(twinkle(["fx_twinkle", "fx_twinkle_pink", "fx_twinkle_blue", "fx_twinkle"][i],
                            x, y, 1 + i * 8, 26, n, 1.6))
    return {"frames": n, "children": kids}


def landing():
    """0.4 s: twinkles burst out of a decoration's middle."""
    n = 12
    kids = []
    for i in range(6):
        a = math.radians(i * 60 - 90)
        kids.append(art(["fx_twinkle", "fx_twinkle_pink", "fx_twinkle_blue"][i % 3], x=0, y=0,
                        scale=0.4, keys=[
                            {"f": 1, "x": 0, "y": 0, "scale": 0.4, "alpha": 1, "ease": "out"},
                            {"f": n - 3, "alpha": 1},
                            {"f": n, "x": round(140 * math.cos(a)), "y": round(140 * math.sin(a)),
                             "scale": 1.8, "alpha": 0}]))
    return {"frames": n, "children": kids}


def pop(drawing, x, y, start, end, size=1.0):
    """Pops in at `start`, rests, fades out by `end`."""
    return art(drawing, x=x, y=y, scale=0.01, alpha=1, keys=[
        {"f": start, "scale": 0.01, "ease": "out"}, {"f": start + 4, "scale": size * 1.15, "ease": "inout"},
        {"f": start + 7, "scale": size},
        {"f": end - 6, "alpha": 1}, {"f": end, "alpha": 0}])


def save_confirm():
    # over the Save button's holder: the picture flies from the room's middle into the album
    n = 34
    return {"frames": n, "children": [
        pop("fx_album", 0, -130, 1, n),
        art("fx_photo", x=-413, y=-306, scale=0.9, alpha=0, keys=[
            {"f": 3, "x": -413, "y": -306, "scale": 0.9, "alpha": 1, "ease": "in"},
            {"f": 15, "x": 0, "y": -134, "scale": 0.25, "alpha": 1},
            {"f": 16, "alpha": 0}]),
        pop("fx_chosen", 34, -160, 16, n, 0.9),
    ]}


def print_confirm():
    # over the result bar, above its Print button
    n = 34
    return {"frames": n, "children": [
        pop("fx_printer", -157, -130, 1, n),
        pop("fx_chosen", -120, -164, 10, n, 0.9),
    ]}


def symbols():
    return {
        "TitleMotion": title(),
        "RoomChoiceMotion": room_choice(),
        "WindowLight": window_light(),
        "LoadingMotion": loading(),
        "ShowCelebration": celebration(),
        "LandingSparkle": landing(),
        "SaveConfirm": save_confirm(),
        "PrintConfirm": print_confirm(),
        "ChosenMark": {"children": [art("fx_chosen")]},
    }
