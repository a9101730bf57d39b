"""Scene data of the shell: the loading screens before an interstitial, the rating
prompt's dialog and the leave and resume dialog (assets/symbols/shell.json, written by make_screens.py). Art comes from
tools/artgen/shell.py."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "artgen"))
import shell  # noqa: E402  (the art's geometry)

OUTLINE = "#5B4636"


def art(drawing, **kw):
    return {"art": drawing, **kw}


def text(w, h, size, color, **kw):
    return {"text": {"width": w, "height": h, "size": size, "bold": True, "color": color,
                     "align": "center"}, **kw}


def loading_screen(background):
    # Background art, then the bar and the two texts: the interstitial's cover hides
    # the clips and texts but leaves the drawn background.
    return {"frames": 1, "children": [
        art(background),
        text(600, 64, 44, OUTLINE, name="loading_txt", x=340, y=468),
        {"clip": "LoadBar", "name": "loadbar", "x": 320, "y": 548},
        text(600, 52, 30, OUTLINE, name="wait_txt", x=340, y=618),
    ]}


def choice(skin, w, h, size, field="txt"):
    return {"frames": 1, "children": [art(skin), text(w, h, size, "#FFFFFF", name=field, x=-w / 2, y=-h / 2)]}


def rating_dialog():
    return {"frames": 1, "children": [
        {"rect": [0, 0, 1280, 768], "color": "#2B1D14", "fillAlpha": 0.55, "name": "dim"},
        art("rating_panel", x=640, y=384),
        text(520, 64, 38, "#FFFFFF", name="title_txt", x=380, y=198),
        text(600, 120, 28, OUTLINE, name="message_txt", x=340, y=290),
        {"clip": "RatingChoiceRate", "name": "rate_btn", "x": 640, "y": 462},
        {"clip": "RatingChoiceLater", "name": "later_btn", "x": 488, "y": 560},
        {"clip": "RatingChoiceNever", "name": "never_btn", "x": 792, "y": 560},
    ]}


def leave_form():
    # The question over the ribbon, Yes and No between it and the promotion banner's band.
    return {"frames": 1, "children": [
        art("leave_panel"),
        text(520, 130, 40, "#FFFFFF", name="leave_txt", x=374, y=72),
        {"clip": "leaveui_yesbutton_1050", "name": "leaveui_yes", "x": 470, "y": 330},
        {"clip": "leaveui_nobutton_1052", "name": "leaveui_no", "x": 799, "y": 330},
    ]}


def resume_form():
    return {"frames": 1, "children": [
        art("resume_panel"),
        text(520, 130, 40, "#FFFFFF", name="resume_txt", x=374, y=72),
        {"clip": "ResumePlayBadge", "name": "leaveui_yes", "x": 634, "y": 334},
    ]}


def privacy_panel():
    # Drawn around its centre over the whole 1280 x 768 stage. The policy text scrolls
    # between the back and the bands, which hide it above and below its window.
    band_mid = (-384 + shell.HEADER_BOTTOM) / 2
    title = {"text": {"width": 600, "height": 36, "size": 24, "bold": True, "color": "#FFFFFF",
                      "align": "center", "text": "Privacy Policy"}, "name": "title_txt",
             "x": -300, "y": band_mid - 19}  # capitals on the band's middle line
    policy = {"text": {"width": 820, "height": 600, "size": 20, "color": OUTLINE,
                       "align": "left"}, "name": "txt", "x": -450, "y": -340}
    return {"frames": 1, "children": [
        {"rect": [-640, -384, 1280, 768], "color": "#2B1D14", "fillAlpha": 0.55, "name": "dim"},
        art("privacy_back"),
        policy,
        art("privacy_bands"),
        title,
        {"clip": "PrivacyThumb", "name": "btnScroll", "x": 440, "y": -260},
        {"clip": "PrivacyClose", "name": "btnClose",
         "x": shell.PW / 2 - shell.CLOSE_R - 10, "y": shell.HEADER_BOTTOM},
    ]}


# The adult check: hold the padlock until the ring is full. Ring frame 1 is the bare
# track, frame k + 1 the ring filled k of its steps.
GATE_RING_STEPS = 24


def parental_gate():
    return {"frames": 1, "children": [
        {"clip": "GateDim", "name": "dim"},
        art("gate_panel", x=640, y=384),
        {"clip": "GateRing", "name": "ring", "x": 640, "y": 400},
        {"clip": "GateHold", "name": "gate_hold", "x": 640, "y": 400},
        {"clip": "GateClose", "name": "gate_close", "x": 880, "y": 190},
    ]}


def symbols():
    return {
        "ParentalGateMc": parental_gate(),
        "GateDim": {"frames": 1, "children": [
            {"rect": [0, 0, 1280, 768], "color": "#2B1D14", "fillAlpha": 0.55}]},
        "GateRing": {"frames": GATE_RING_STEPS + 1, "children": [
            art(f"gate_ring_{k:02d}", frames=k + 1) for k in range(GATE_RING_STEPS + 1)]},
        "GateHold": {"frames": 1, "children": [art("gate_hold")]},
        "GateClose": {"frames": 1, "children": [art("gate_close")]},
        "LoadingMc": loading_screen("loading_bg"),
        "LoadingMc2": loading_screen("loading_bg2"),
        "LoadingMc3": loading_screen("loading_bg3"),
        "RatingDialogMc": rating_dialog(),
        "RatingChoiceRate": choice("btn_label_green", 200, 56, 30),
        "RatingChoiceLater": choice("btn_label_blue", 200, 56, 26),
        "RatingChoiceNever": choice("btn_label_pink", 200, 56, 26),
        "LeaveUi": {"frames": 1, "children": [
            {"clip": "leave_ui_1051", "name": "leave_ui"},
            {"clip": "resume_ui_1049", "name": "resume_ui"},
        ]},
        "leave_ui_1051": leave_form(),
        "resume_ui_1049": resume_form(),
        "leaveui_yesbutton_1050": choice("btn_label_green", 200, 60, 34, "yes_txt"),
        "leaveui_nobutton_1052": choice("btn_label_pink", 200, 60, 34, "no_txt"),
        "ResumePlayBadge": {"frames": 1, "children": [art("resume_play")]},
        "PrivacyPolicy": privacy_panel(),
        "PrivacyThumb": {"frames": 1, "children": [art("privacy_thumb")]},
        "PrivacyClose": {"frames": 1, "children": [art("privacy_close")]},
    }
