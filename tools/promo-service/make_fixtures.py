#!/usr/bin/env python3
"""Writes the reference service's fixtures: the maker's games (fixtures/games.json) and
their drawn icons and banner backgrounds (fixtures/images/*.png). Standard library only."""
import json
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "fixtures")
PALETTE = [("#FF6F91", "#FFC145"), ("#4FC3F7", "#B388FF"), ("#7ED957", "#4FC3F7"),
           ("#FFC145", "#FF8A3D"), ("#B388FF", "#FF6F91"), ("#FF8A3D", "#FFC145")]
OUTLINE = (0x3E, 0x4A, 0x6B)

GAMES = [
    ("Bakery Dash", "cake"), ("Puppy Salon", "heart"), ("Star Ballet", "star"),
    ("Garden Party", "flower"), ("Ocean Friends", "fish"), ("Moon Nursery", "moon"),
    ("Castle Makeover", "house"), ("Gem Boutique", "diamond"), ("Rainbow Nails", "drop"),
    ("Snow Princess", "star"), ("Pizza Chef", "circle"), ("Kitty Hospital", "heart"),
    ("Balloon Pop", "circle"), ("Fairy Forest", "flower"), ("Ice Cream Truck", "drop"),
    ("Dream House", "house"), ("Pony Stables", "moon"), ("Candy Factory", "diamond"),
    ("Beach Resort", "fish"), ("Cupcake Wedding", "cake"), ("Space Pets", "star"),
    ("Music Band", "heart"),
]


def rgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def png(path, w, h, pixel):
    rows = bytearray()
    for y in range(h):
        rows.append(0)
        for x in range(w):
            rows.extend(pixel(x, y))
    raw = zlib.compress(bytes(rows), 9)

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", raw) + chunk(b"IEND", b""))


def rounded(x, y, w, h, r):
    dx = max(abs(x - w / 2) - (w / 2 - r), 0)
    dy = max(abs(y - h / 2) - (h / 2 - r), 0)
    return math.hypot(dx, dy) <= r


def glyph(kind, u, v):
    """True inside the white glyph; u, v in -1..1."""
    if kind == "circle":
        return u * u + v * v < 0.45
    if kind == "heart":
        v = -v + 0.15
        return (u * u + v * v - 0.35) ** 3 - u * u * v ** 3 * 0.9 < 0
    if kind == "star":
        a = math.atan2(v, u)
        r = math.hypot(u, v)
        k = math.cos(5 * (a + math.pi / 2) / 1) * 0.5 + 0.5
        return r < 0.32 + 0.38 * k ** 2.2
    if kind == "flower":
        a = math.atan2(v, u)
        r = math.hypot(u, v)
        return r < 0.45 + 0.25 * math.cos(6 * a) or r < 0.3
    if kind == "fish":
        body = (u + 0.1) ** 2 / 0.42 + v * v / 0.16 < 1
        tail = u > 0.45 and abs(v) < (u - 0.35) * 1.1 and u < 0.85
        return body or tail
    if kind == "moon":
        return u * u + v * v < 0.5 and (u - 0.3) ** 2 + (v + 0.15) ** 2 > 0.3
    if kind == "house":
        roof = v < -0.05 and abs(u) < (v + 0.75) * 0.95 and v > -0.75
        walls = abs(u) < 0.5 and -0.1 < v < 0.62
        door = abs(u) < 0.14 and 0.25 < v < 0.62
        return (roof or walls) and not door
    if kind == "diamond":
        return (abs(u) + abs(v + 0.1) * 0.8 < 0.7 and v > -0.45)
    if kind == "drop":
        if v > 0:
            return u * u + (v - 0.15) ** 2 < 0.3
        return abs(u) < (v + 0.8) * 0.62 and v > -0.8
    if kind == "cake":
        base = abs(u) < 0.6 and 0.0 < v < 0.55
        top = abs(u) < 0.45 and -0.35 < v <= 0.0
        candle = abs(u) < 0.06 and -0.62 < v <= -0.35
        flame = u * u + (v + 0.72) ** 2 < 0.012
        return base or top or candle or flame
    return False


def icon(path, kind, colours, size=128, ss=2):
    top, bottom = rgb(colours[0]), rgb(colours[1])

    def sample(px, py):
        if not rounded(px, py, size, size, size * 0.22):
            return None
        if not rounded(px, py, size, size, size * 0.22) or not rounded(px - 5, py - 5, size - 10, size - 10, size * 0.19):
            return OUTLINE
        u, v = (px - size / 2) / (size * 0.42), (py - size / 2) / (size * 0.42)
        if glyph(kind, u, v):
            return (255, 255, 255)
        if glyph(kind, u - 0.06, v - 0.08):
            return OUTLINE
        t = py / size
        return tuple(round(top[i] + (bottom[i] - top[i]) * t) for i in range(3))

    def pixel(x, y):
        acc, n = [0, 0, 0], 0
        for sy in range(ss):
            for sx in range(ss):
                c = sample(x + (sx + 0.5) / ss, y + (sy + 0.5) / ss)
                if c:
                    n += 1
                    for i in range(3):
                        acc[i] += c[i]
        if n == 0:
            return (0, 0, 0, 0)
        return (acc[0] // n, acc[1] // n, acc[2] // n, 255 * n // (ss * ss))

    png(path, size, size, pixel)


def background(path, w, h):
    a, b = rgb("#FFF4D6"), rgb("#FBE3E8")

    def pixel(x, y):
        if not rounded(x + 0.5, y + 0.5, w, h, 36):
            return (0, 0, 0, 0)
        if not rounded(x - 5.5, y - 5.5, w - 12, h - 12, 31):
            return OUTLINE + (255,)
        t = (x / w + y / h) / 2
        c = tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))
        stripe = ((x + y) // 24) % 2 == 0
        return tuple(min(255, v + (8 if stripe else 0)) for v in c) + (255,)

    png(path, w, h, pixel)


def game_entry(n, title, icon_name, key_digits=2):
    slug = title.lower().replace(" ", "")
    return {
        "id_game": 300 + n,
        "campaign_id": 40 + n,
        "key": f"{n:0{key_digits}d}" + "a1b2c3d4e5f6a7b8c9d0e1f2a3b4c5"[:32 - key_digits],
        "title": title,
        "icon": icon_name,
        "icon_last_update": str(1700000000 + n * 97),
        "market_url": (f"market://details?id=com.orbimaker.{slug}" if n % 3
                       else f"https://play.example/store/apps/details?id=com.orbimaker.{slug}"),
        "priority": 100 - n,
        "featured": 1 if n in (1, 4, 9, 15) else 0,
    }


def write(folder, fixture):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "games.json"), "w", encoding="utf-8") as f:
        json.dump(fixture, f, indent=1)
        f.write("\n")


# The other sets stand beside the default one and share its pictures. Each overrides a few
# fields of the default; see PromoService.h for what they mean.
VARIANTS = {
    # The three-thumbnail strip, over sets of three that the strip shows in turn.
    "v1": {"banner_version": 1, "bannerSets": [[1, 4, 7], [2, 5, 8], [3, 6, 9]]},
    "align-start": {"banner_align": -1},
    "align-end": {"banner_align": 1},
    # Thumbnails for the first two only; the carousel still cycles through all entries.
    "total-below": {"bannerTotals": [2, 1], "moreAppsTotal": 12},
    "total-zero": {"bannerTotals": [0, 0], "moreAppsTotal": 0},
    # Only what the client cannot do without.
    "sparse": {"omitAuth": ["banner_version", "banner_align"],
               "omitMoreApps": ["priority", "featured"]},
}


def main():
    images = os.path.join(OUT, "images")
    os.makedirs(images, exist_ok=True)
    games = []
    for i, (title, kind) in enumerate(GAMES):
        n = i + 1
        name = f"g{n:02d}.png"
        icon(os.path.join(images, name), kind, PALETTE[i % len(PALETTE)])
        games.append(game_entry(n, title, name))
    background(os.path.join(images, "banner_bg_h.png"), 780, 300)
    background(os.path.join(images, "banner_bg_v.png"), 300, 780)
    fixture = {
        "gameKeys": ["00000000000000000000000000000000", "0123456789abcdef0123456789abcdef"],
        "games": games,
        # Two banner sets, shown in turn: the first in the registration answer.
        "bannerSets": [[1, 4, 7, 10, 13], [2, 5, 8]],
        "image_h": "banner_bg_h.png",
        "image_v": "banner_bg_v.png",
    }
    write(OUT, fixture)
    for name, changes in VARIANTS.items():
        write(f"{OUT}-{name}", {**fixture, "images": "../fixtures/images", **changes})
    # A long more-apps list: 200 entries over the same 22 pictures.
    many = [game_entry(n, f"{GAMES[(n - 1) % len(GAMES)][0]} {n}", f"g{(n - 1) % len(GAMES) + 1:02d}.png", 3)
            for n in range(1, 201)]
    write(f"{OUT}-many", {**fixture, "games": many, "images": "../fixtures/images"})


if __name__ == "__main__":
    main()
