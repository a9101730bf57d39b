"""assets/symbols/promo.json: the clips of the cross-promotion client (the
more-games overlay and its rows, the carousel banner) and the banner placeholder."""
import math

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "artgen"))
import promo  # noqa: E402

WO, CO = "#5B4636", "#3E4A6B"
TALL = promo.TALL  # the overlay's drawings are stretched for its 1.0 x 0.8 scale


def row():
    """One row, 128 high in the design: every part centred on the card's face."""
    card_y = 7
    mid = card_y + (4 + (promo.ROW_CARD_H - 6) / 2) * TALL  # the face's middle
    icon_x, icon_y = 100 + promo.ICON_X, card_y + promo.ICON_Y * TALL
    # a field's text is centred 2 above its box's middle
    def centred(h, at):
        return round(at + 2 - h / 2, 2)
    badge_h, install_h = 40 * TALL, 64 * TALL
    return {"children": [
        art("promo_row_card", x=100, y=card_y),
        clip("McMoreGamesAppIco", name="ico", x=icon_x, y=round(icon_y, 2)),
        text(480, 56, 34, WO, "left", name="txtTitle", x=224, y=centred(56, mid)),
        clip("McMoreGamesAppNew", name="featured", x=740, y=round(mid - badge_h / 2 + 2, 2)),
        clip("McMoreGamesAppInstall", name="btnInstall", x=900, y=round(mid - install_h / 2 + 2, 2)),
        clip("McMoreGamesAppSpinner", name="loadingCircle", x=icon_x + promo.ICON / 2, y=round(mid, 2)),
    ]}


def pill_label(w, h_screen, field_w, field_h, size):
    """A text field centred on a flat pill's face (its face ends 6 above its foot)."""
    face_mid = (h_screen / 2 - 2) * TALL
    return text(field_w, field_h, size, name="txt", x=(w - field_w) / 2, y=round(face_mid + 2 - field_h / 2, 2))


def art(drawing, **kw):
    return {"art": drawing, **kw}


def clip(cls, **kw):
    return {"clip": cls, **kw}


def text(w, h, size, color="#FFFFFF", align="center", **kw):
    return {"text": {"width": w, "height": h, "size": size, "bold": True, "color": color,
                     "align": align}, **kw}


def chase(disc, dot, frames, dots, radius, scale, tall=1.0):
    """Dots round a disc, the brightest one a step further on every frame and the ones
    behind it fading: a spinner whose frames only change the dots' alpha."""
    children = [art(disc, scale=scale)]
    for k in range(dots):
        a = math.radians(k * 360 / dots - 90)
        keys = []
        for f in range(1, frames + 1):
            behind = ((f - 1) * dots / frames - k) % dots
            keys.append({"f": f, "alpha": round(1 - 0.9 * behind / dots, 3)})
        children.append(art(dot, x=round(radius * scale * math.cos(a), 2),
                            y=round(radius * scale * math.sin(a) * tall, 2), scale=scale, keys=keys))
    return {"frames": frames, "children": children}


def pulse(drawing, frames, scale_from, scale_to):
    """Grows and fades out once; the last frame shows nothing."""
    return {"frames": frames, "children": [
        art(drawing, frames=[1, frames - 1], scale=scale_from, alpha=1,
            keys=[{"f": 1, "scale": scale_from, "alpha": 1, "ease": "out"},
                  {"f": frames - 1, "scale": scale_to, "alpha": 0}])]}


def symbols():
    return {
        # The overlay, designed for 1280 x 960; the rows' holder goes in as its second child.
        "McMoreGamesAppSkin": {"children": [
            art("promo_skin_bg"),
            clip("McMoreGamesAppHead", name="mcHead"),
            # right of the rows' cards (x 100..1140)
            clip("McMoreGamesAppArrowUp", name="btnUp", x=1212, y=200),
            clip("McMoreGamesAppArrowDown", name="btnDown", x=1212, y=880),
        ]},
        "McMoreGamesAppHead": {"children": [
            art("promo_head"),
            text(480, 64, 40, CO, name="txt", x=400, y=round(41 * TALL + 2 - 32, 2)),
            clip("McMoreGamesAppClose", name="btnClose", x=1214, y=45),
        ]},
        "McMoreGamesAppClose": {"children": [art("promo_btn_close")]},
        "McMoreGamesAppArrowUp": {"children": [art("promo_arrow_up")]},
        "McMoreGamesAppArrowDown": {"children": [art("promo_arrow_down")]},
        "McMoreGamesAppBtn": row(),
        "McMoreGamesAppIco": {"children": [art("promo_skeleton", name="skeleton")]},
        "McMoreGamesAppNew": {"children": [art("promo_badge_new"), pill_label(120, 40, 104, 38, 24)]},
        "McMoreGamesAppInstall": {"children": [art("promo_btn_install"), pill_label(220, 64, 190, 56, 30)]},
        "McMoreGamesAppSpinner": chase("promo_spinner", "promo_spinner_dot", 20, 12, 24, 1, TALL),
        # The carousel banner: a 290 x 240 box with its origin at the top centre.
        "McOrbivantaBanner": {"children": [
            art("promo_banner_card", x=-145),
            text(190, 30, 20, name="txtMG", x=-95, y=1),
            clip("McOrbivantaIcoCont", name="icoCont", x=-70, y=45),
            text(250, 36, 15, WO, name="txt", x=-125, y=193),
            clip("McOrbivantaArrowLeft", name="btnLeft", x=-117, y=115),
            clip("McOrbivantaArrowRight", name="btnRight", x=117, y=115),
            clip("McOrbivantaFx", name="fx", x=-100, y=52),
            clip("McOrbivantaBee", name="bee", x=102, y=46),
        ]},
        "McOrbivantaIcoCont": {"children": [clip("McOrbivantaShine", name="osv", x=70, y=70)]},
        "McOrbivantaArrowLeft": {"children": [art("promo_banner_left")]},
        "McOrbivantaArrowRight": {"children": [art("promo_banner_right")]},
        "McOrbivantaShine": pulse("promo_shine", 12, 0.7, 1.15),
        "McOrbivantaFx": pulse("promo_fx", 16, 0.4, 1.3),
        "McOrbivantaBee": {"frames": 24, "children": [
            art("promo_bee", keys=[{"f": 1, "x": 0, "y": 8, "rotation": -8, "ease": "inout"},
                                   {"f": 12, "x": 4, "y": -8, "rotation": 8, "ease": "inout"},
                                   {"f": 24, "x": 0, "y": 8, "rotation": -8}])]},
        # The placeholder marks the banner's area where it is drawn.
        "Orbivanta": {"children": [clip("OrbivantaBtn", name="orbivanta_btn")]},
        "OrbivantaBtn": {"children": [art("promo_placeholder")]},
    }
