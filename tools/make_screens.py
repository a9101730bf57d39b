#!/usr/bin/env python3
"""Writes assets/symbols/screens.json: the root scene and the clips of its screens.

    make_screens.py [--out DIR]

The scene is data; this script only keeps the families (room cards, transitions,
label buttons) in tables instead of hand-copied JSON.
"""
import argparse
import json
import os

import make_catalogue
import motion_symbols
import flags  # noqa: E402  (on the path make_catalogue sets)
import shell_screens
import promo_symbols

W, H = 1280, 768
OUTLINE = "#5B4636"
# The product name on the title ribbon is not translated.
TITLE = {"width": 440, "height": 64, "size": 44, "bold": True, "color": "#FFFFFF", "align": "center"}


def art(drawing, **kw):
    return {"art": drawing, **kw}


def clip(cls, **kw):
    return {"clip": cls, **kw}


def text(w, h, size, color="#FFFFFF", **kw):
    return {"text": {"width": w, "height": h, "size": size, "bold": True, "color": color,
                     "align": "center"}, **kw}


def marker(name, frames):
    return {"rect": [0, 0, 1, 1], "name": name, "frames": frames}


def label_button(skin, w, h, size):
    """A pill button with its text field `txt` centred on the skin."""
    return {"frames": 1, "children": [
        art(skin),
        text(w, h, size, name="txt", x=-w / 2, y=-h / 2),
    ]}


def curtain_close(frames, close_from=2):
    """Two curtain panels that meet in the middle by the clip's last frame."""
    shut = frames - 2
    return {"frames": frames, "children": [
        art("wipe_panel", x=-660, keys=[{"f": close_from, "x": -660, "ease": "out"}, {"f": shut, "x": 0}]),
        art("wipe_panel", x=W + 660, scaleX=-1,
            keys=[{"f": close_from, "x": W + 660, "ease": "out"}, {"f": shut, "x": W}]),
    ]}


def room_choice_curtain():
    """Opens from frame 2 to 17, rests; from 18 a star burst reveals the next screen."""
    return {"frames": 30, "children": [
        art("wipe_panel", x=0, frames=[1, 17], keys=[{"f": 2, "x": 0, "ease": "inout"}, {"f": 17, "x": -700}]),
        art("wipe_panel", x=W, scaleX=-1, frames=[1, 17],
            keys=[{"f": 2, "x": W, "ease": "inout"}, {"f": 17, "x": W + 700}]),
        art("wipe_star", x=640, y=384, frames=[18, 29], scale=0.6, rotation=0,
            keys=[{"f": 18, "scale": 0.6, "rotation": 0, "alpha": 1, "ease": "out"},
                  {"f": 29, "scale": 6, "rotation": 90, "alpha": 0}]),
    ]}


CARD_X = [205, 495, 785, 1075]
CARD_Y = [260, 560]


def room_group(first):
    kids = []
    for i in range(4):
        n = first + i
        kids.append(clip(f"RoomCard{n}", name=f"personSelect_mc{n}",
                         x=CARD_X[i], y=CARD_Y[0 if first == 1 else 1]))
    return {"frames": 1, "children": kids}


def click_star():
    # Seven looks, one per frame; the show screen picks one at random.
    tints = [(1.0, 0), (1.15, 18), (0.9, -14), (1.25, 36), (1.05, -30), (0.95, 54), (1.2, 72)]
    kids = [art("wipe_star", frames=f + 1, scale=s * 0.4, rotation=r) for f, (s, r) in enumerate(tints)]
    return {"frames": 7, "children": kids}


def root():
    kids = [
        # 1 preloader
        art("preloader_bg", frames=1),
        clip("LoadBar", name="loadbar", x=320, y=560, frames=1),
        text(300, 50, 32, OUTLINE, name="Loader_txt", x=490, y=612, frames=1),
        # 2 title
        art("title_bg", frames=2),
        clip("TitlePanel", name="bt_mc", x=640, y=328, frames=2),
        clip("EL_75126_3102_13", name="play_btn", x=640, y=470, frames=2),
        clip("EL_58470_3228_11", name="more_btn", x=640, y=600, frames=2),
        marker("detectMcC", 2),
        clip("TranslationBox_14", name="lang_box", x=110, y=710, frames=2),
        # 3 room choice
        art("choice_bg", frames=3),
        clip("元件576_65", name="元件576_65", frames=3),
        clip("元件575_38", name="元件575_38", frames=3),
        clip("TranslationBox_14", name="lang_box", x=640 - flags.PICKER_X, y=717, frames=3),
        # 4 and 5 share the room picture
        clip("RoomPicture", name="save_mc", x=640, y=384, frames=[4, 5]),
        # palette holders wait below the screen; pages open over the bottom, under the tabs
        *[clip(f"PaletteHolder{k}", name=f"wp_mc{k}", y=900, frames=4) for k in range(1, 9)],
        *[clip(f"TabBar{k}", name=f"wp{k}", y=52, frames=4) for k in range(1, 9)],
        clip("show复制_1000", name="show_btn", x=1139, y=172, frames=4),
        clip("reset复制_1001", name="reset_btn", x=1139, y=262, frames=4),
        # drawn for the title screen; here the width of Show and Reset
        clip("EL_58470_3228_11", name="more_btn", x=1139, y=352, scale=0.8, frames=4),
        marker("detectMcA", 4),
        # 5 show screen
        # in the ceiling band, where the tab bar stood, clear of the player's room
        clip("ClickRoomSuggestion", name="click_mc1", x=96, y=62, frames=5),
        clip("ClickStar", name="click_mc2", x=1070, y=60, frames=5),
        clip("ClickStar", name="click_mc3", x=978, y=60, frames=5),
        clip("元件462_1038", name="btn_mc", x=640, y=690, frames=5),
        clip("元件171_1041", name="save_holder", x=1053, y=690, frames=5),
        marker("detect2Mc", 5),
        # 6 and 7 pass through; the replay curtain closes over the title art
        art("title_bg", frames=[6, 7]),
        # on top everywhere after the preloader
        clip("MusicToggle", name="music_mc", x=1210, y=70, frames=[2, 7]),
        # the room choice's curtain is decoration only: the pointer passes through it
        clip("RoomChoiceCurtain", name="aaa_mc", frames=[3, 4], mouseEnabled=False, mouseChildren=False),
        clip("元件185_22", name="zc_mc", frames=4),
        clip("元件293_1037", name="aa_mc", frames=5),
        clip("元件185副本_32", name="zc_mc1", frames=7),
    ]
    return {"frames": 7, "labels": {"start": 2, "aaa": 3, "nullFrame": 6, "nullFrame1": 7},
            "children": kids}


FLAGS = ["en_us", "da", "de", "en_uk", "es", "es_ar", "es_mx", "fr", "it", "pl", "hu", "nl", "nb", "br",
         "pt", "ru", "sv", "fi", "tr", "ms", "zh", "ja", "ko", "ar", "th", "hi", "cs", "gg"]


def flag_clip():
    """One frame per language, labelled with its flag label, plus "gg" for any other."""
    return {"frames": len(FLAGS), "labels": {f: i + 1 for i, f in enumerate(FLAGS)},
            "children": [art(f"flag_{f}", frames=i + 1) for i, f in enumerate(FLAGS)]}


def picker_symbols():
    # The closed and open looks, centred under the list; the name field sits where the
    # picker's script puts it (y 0) and spans from the flag to the separator. While the
    # list is open a strip between it and the pill keeps the pointer over the picker.
    f = flags
    pill_y = f.PICKER_Y - f.PICKER_H / 2
    combo = {"frames": 2, "children": [
        art("picker_closed", x=f.PICKER_X, y=f.PICKER_Y, frames=1),
        art("picker_open", x=f.PICKER_X, y=f.PICKER_Y, frames=2),
        {"rect": [f.PICKER_X - f.PICKER_W / 2, f.LIST_BOTTOM, f.PICKER_W, pill_y - f.LIST_BOTTOM],
         "fillAlpha": 0, "name": "bridge", "frames": 2},
        clip("LocFlag", name="flag", x=f.PICKER_FLAG_X,
             y=f.PICKER_Y - f.H * f.PICKER_FLAG_SCALE / 2, scale=f.PICKER_FLAG_SCALE),
        {"text": {"width": f.PICKER_NAME_W, "height": f.PICKER_NAME_H, "size": 20, "bold": True,
                  "color": "#3E4A6B", "align": "center"}, "name": "txt", "x": f.PICKER_NAME_X,
         "y": 0},
    ]}
    # One cell of the list: the flag and the name centred on the cell's middle line (small
    # letters sit just below a field's middle, so the field stands 1 higher), the hit area
    # the whole cell.
    mid = f.ROW_TOP + f.ROW_H / 2
    name_h = f.ROW_H - 2
    button = {"frames": 2, "children": [
        art("langbtn_normal", y=f.ROW_TOP, frames=1),
        art("langbtn_over", y=f.ROW_TOP, frames=2),
        clip("LocFlag", name="flag", x=f.ROW_FLAG_X, y=mid - f.H * f.ROW_FLAG_SCALE / 2,
             scale=f.ROW_FLAG_SCALE),
        {"text": {"width": f.ROW_NAME_W, "height": name_h, "size": 12, "bold": True,
                  "color": "#3E4A6B", "align": "center"}, "name": "txt", "x": f.ROW_NAME_X,
         "y": mid - 1 - name_h / 2},
        clip("HitArea", name="msk", y=f.ROW_TOP),
    ]}
    return {
        "LocFlag": flag_clip(),
        "LocComboBoxMc": combo,
        "LocBtnMc": button,
        "HitArea": {"children": [{"rect": [0, 0, f.ROW_W, f.ROW_H]}]},
        "TranslationBox_14": {"children": [art("flag_gg", x=-24, y=-16)]},
    }


# The item toolbar's buttons in their row, left to right; the row stands below the toolbar's
# origin so that it clears the decoration it belongs to.
TOOL_BUTTONS = ["zuo_mc", "you_mc", "zoomIn", "zoomOut", "flipClip", "moveClipToTop",
                "moveClipToFront", "moveClipToBack", "moveClipToBottom", "removeClip"]
TOOL_STEP, TOOL_ROW_Y = 60, 200


def item_toolbar():
    x0 = -TOOL_STEP * (len(TOOL_BUTTONS) - 1) / 2
    kids = [art("toolbar_strip", y=TOOL_ROW_Y)]
    out = {}
    for i, name in enumerate(TOOL_BUTTONS):
        out[f"ToolButton_{name}"] = {"children": [art(f"tool_{name}")]}
        kids.append(clip(f"ToolButton_{name}", name=name, x=x0 + i * TOOL_STEP, y=TOOL_ROW_Y))
    out["ctrlClass"] = {"children": kids}
    return out


def symbols():
    s = {
        **picker_symbols(),
        "GameRoot": root(),
        "LoadBar": {"children": [art("loadbar_frame"), art("loadbar_fill", name="bar", x=8, y=8)]},
        "TitlePanel": {"children": [art("title_logo", y=-150),
                                     {"text": dict(TITLE, text="Nestorine"), "name": "title_txt",
                                      "x": -220, "y": -130}]},
        "MusicToggle": {"frames": 2, "children": [art("music_on", frames=1), art("music_off", frames=2)]},
        # shown by code after Reset and Remove, never placed on a frame
        "UndoButton": {"children": [art("undo_btn")]},
        "EL_75126_3102_13": label_button("btn_play", 280, 70, 46),
        "EL_58470_3228_11": label_button("btn_more", 250, 58, 30),
        "show复制_1000": label_button("btn_label_green", 200, 56, 30),
        "reset复制_1001": label_button("btn_label_pink", 200, 56, 30),
        "replay_1039": label_button("btn_label_orange", 200, 56, 30),
        "print_1040": label_button("btn_label_blue", 200, 56, 30),
        "save_1042": label_button("btn_label_pink", 200, 56, 30),
        "元件576_65": room_group(1),
        "元件575_38": room_group(5),
        "RoomChoiceCurtain": room_choice_curtain(),
        "RoomPicture": {"children": [clip(make_catalogue.ROOM_VIEW[k], name=f"person_mc{k}", visible=(k == 1))
                                     for k in range(1, 9)]},
        "ClickStar": click_star(),
        # frame k shows room k's card: the show screen suggests another room
        "ClickRoomSuggestion": {"frames": 7, "children": [
            art(f"room_thumb_{k}", frames=k, scale=0.44, rotation=-6) for k in range(1, 8)]},
        "元件462_1038": {"children": [
            art("show_bar"),
            clip("replay_1039", name="replay_btn", x=-412, y=0),
            clip("print_1040", name="print_btn", x=-137, y=0),
            clip("EL_58470_3228_11", name="more_btn", x=138, y=0, scale=0.8),
        ]},
        "元件171_1041": {"children": [clip("save_1042", name="save_btn")]},
        "元件185_22": curtain_close(23),
        "元件185副本_32": curtain_close(19),
        "元件293_1037": curtain_close(17),
    }
    s.update(item_toolbar())
    for k in range(1, 9):
        s[f"RoomCard{k}"] = {"children": [art(f"room_thumb_{k}")]}
    return s


# Each file of assets/symbols and what builds it; the library loads every file there.
FILES = {
    "screens.json": symbols,
    "catalogue.json": make_catalogue.symbols,
    "shell.json": shell_screens.symbols,
    "promo.json": promo_symbols.symbols,
    "motion.json": motion_symbols.symbols,
}


def main(argv=None):
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description="Writes the scene data (assets/symbols/*.json).")
    ap.add_argument("--out", default=os.path.join(here, "..", "assets", "symbols"),
                    help="output folder (default: assets/symbols)")
    args = ap.parse_args(argv)
    os.makedirs(args.out, exist_ok=True)
    for name, build in FILES.items():
        with open(os.path.join(args.out, name), "w", encoding="utf-8") as f:
            json.dump(build(), f, ensure_ascii=False, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
